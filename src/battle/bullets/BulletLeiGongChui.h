// The bolt of tower 113: flies to where its target stood and hits it there if it is alive.
#pragma once

#include "BulletPointFlight.h"

class BulletLeiGongChui : public BulletPointFlight {
  public:
    // No bullet type: it stays 0.
    static BulletLeiGongChui* create();
    bool init() override;

  protected:
    void hitLivingTarget() override;
};
