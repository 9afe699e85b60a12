// Tower 113: a gun that fires at once on every shot (it does not wait for its firing
// animation) a bolt at 1000 / 1500 / 2000 points a second.
#pragma once

#include "TowerCommonShape.h"

class TowerLeiGongChui : public TowerCommonShape {
  public:
    TowerLeiGongChui();
    CREATE_FUNC(TowerLeiGongChui);

    void attack(float dt) override;
};
