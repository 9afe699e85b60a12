// The shell of tower 112: flies to where its target stood and explodes; at the explosion's
// frame event every enemy in a circle of 200 is hurt and slowed for 3 s, every treasure in
// it hurt.
#pragma once

#include "BulletLandingBurst.h"

class BulletJinNao : public BulletLandingBurst {
  public:
    static BulletJinNao* create(int bulletType, int level);

    using Bullet::init;
    virtual bool init(int bulletType, int level);

    void hitTarget() override;

    // The slow factor of a bullet level: 0.8, 0.7, 0.5.
    static float slowFactorForLevel(int level);

  protected:
    const BurstArt& burstArt() const override;
    // A 3 s slow of the level's factor.
    BulletEffect* createAreaEffect() override;
};
