// The burning wheel of tower 109: flies to where its target stood and explodes; at the
// explosion's frame event the target, if alive, takes a full hit and every other enemy in
// the circle half of one more roll. Treasures are never splashed.
#pragma once

#include "BulletLandingBurst.h"

class BulletFengHuoLun : public BulletLandingBurst {
  public:
    // No bullet type: it stays 0.
    static BulletFengHuoLun* create();
    bool init() override;

    void hitTarget() override;

  protected:
    const BurstArt& burstArt() const override;
};
