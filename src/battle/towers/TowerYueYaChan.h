// Tower 110: releases an electric pulse around itself that hurts and may stun everything in
// its range.
#pragma once

#include "TowerCommonShape.h"

class TowerYueYaChan : public TowerCommonShape {
  public:
    TowerYueYaChan();
    CREATE_FUNC(TowerYueYaChan);

    // Releases one pulse once the timer has passed the interval.
    void attack(float dt) override;
};
