// The shot of tower 115: invisible in flight, it hits its target on arrival if alive.
#pragma once

#include "BulletPointFlight.h"

class BulletJuBaoPen : public BulletPointFlight {
  public:
    // No bullet type: it stays 0.
    static BulletJuBaoPen* create();
    bool init() override;

  protected:
    void hitLivingTarget() override;
};
