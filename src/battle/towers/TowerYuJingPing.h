// Tower 102: throws a glue blob that hurts and slows its target.
#pragma once

#include "TowerCommonShape.h"

class TowerYuJingPing : public TowerCommonShape {
  public:
    TowerYuJingPing();
    CREATE_FUNC(TowerYuJingPing);

    // Fires one glue blob once the timer has passed the interval.
    void attack(float dt) override;
};
