// An arrow of tower 106: flies straight along its rotation and hurts the first enemy (or,
// failing that, the first treasure) its 2 x 10 box touches, then ends. No target.
#pragma once

#include "BulletStraightFlight.h"

class BulletJiuChiDingPa : public BulletStraightFlight {
  public:
    static BulletJiuChiDingPa* create(int bulletType, int level);

    // One step, then the hit test (only while on the field).
    void update(float dt) override;

    using Bullet::init;
    virtual bool init(int bulletType, int level);
};
