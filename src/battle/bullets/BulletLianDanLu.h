// The fire burst of tower 111: invisible and very fast; on arrival it hurts its target and
// sets it on fire for 0.5 s (ticks every 0.05 / 0.04 / 0.02 s by level).
#pragma once

#include "BulletPointFlight.h"

class BulletLianDanLu : public BulletPointFlight {
  public:
    // No bullet type: it stays 0.
    static BulletLianDanLu* create();
    bool init() override;

    // The fire's tick interval of a bullet level.
    static float fireIntervalForLevel(int level);

  protected:
    // Impact, damage, then the fire (held but inert on a treasure).
    void hitLivingTarget() override;
};
