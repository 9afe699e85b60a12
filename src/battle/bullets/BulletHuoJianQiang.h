// The stone of tower 101: armed at the start of a throw, launched at the throw's frame
// event, it lands where its target stood and hits the target if it is still alive.
#pragma once

#include "BulletPointFlight.h"

class BulletHuoJianQiang : public BulletPointFlight {
  public:
    static BulletHuoJianQiang* create(int bulletType, int level);

    using Bullet::init;
    virtual bool init(int bulletType, int level);

  protected:
    // Impact armature on the target, then the damage.
    void hitLivingTarget() override;
};
