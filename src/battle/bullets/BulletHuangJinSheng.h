// The drum beat of tower 105: an invisible bullet that shocks its target on arrival and
// stuns an enemy for 0.5 / 0.7 / 0.9 s by level.
#pragma once

#include "BulletPointFlight.h"

class BulletHuangJinSheng : public BulletPointFlight {
  public:
    BulletHuangJinSheng();
    static BulletHuangJinSheng* create(int bulletType, int level);

    virtual float getEffectValue();
    virtual void setEffectValue(float value);
    using Bullet::init;
    virtual bool init(int bulletType, int level);

    // The stun time of a bullet level.
    static float stunDurationForLevel(int level);

  protected:
    // Electricity, the dizzy mark at the blood bar, the damage, then the stun on an enemy.
    void hitLivingTarget() override;

    float m_effectValue;
};
