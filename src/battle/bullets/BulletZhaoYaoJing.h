// The shell of tower 107: flies to where its target stood and explodes; at the explosion's
// frame event the target, if alive, takes a full hit and every other enemy in the circle
// half of one more roll. Treasures are never splashed.
#pragma once

#include "BulletLandingBurst.h"

class BulletZhaoYaoJing : public BulletLandingBurst {
  public:
    static BulletZhaoYaoJing* create(int bulletType, int level);

    using Bullet::init;
    virtual bool init(int bulletType, int level);

    void hitTarget() override;

  protected:
    const BurstArt& burstArt() const override;
};
