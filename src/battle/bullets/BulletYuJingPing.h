// The glue blob of tower 102: flies to where its target stood, hurts it and slows an enemy.
#pragma once

#include "BulletPointFlight.h"

class BulletYuJingPing : public BulletPointFlight {
  public:
    static BulletYuJingPing* create(int bulletType, int level);

    using Bullet::init;
    virtual bool init(int bulletType, int level);

    // The slow factor of a bullet level: 0.8, 0.6, 0.4.
    static float slowFactorForLevel(int level);

  protected:
    // Blast and glue marks, the damage, then the slow on an enemy.
    void hitLivingTarget() override;
};
