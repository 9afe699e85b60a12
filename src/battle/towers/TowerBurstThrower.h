// Family base of the armature towers that throw a bursting bullet at the point where their
// target stands (towers 107, 109, 112, 116, 117): the firing armature, the arming, the
// type's speed and radius by level, the flight and the upper bullet layer.
#pragma once

#include "TowerCommonShape.h"

class BulletLandingBurst;

class TowerBurstThrower : public TowerCommonShape {
  public:
    TowerBurstThrower(const TowerArt& art, const BurstStats& stats);

    // Throws one bullet of the type once the timer has passed the interval.
    void attack(float dt) override;

    const BurstStats& getBurstStats() const { return m_stats; }

  protected:
    // A new bullet of the type for the tower's level (null when it cannot be made).
    virtual BulletLandingBurst* createBurstBullet() = 0;

    BurstStats m_stats;
};
