// Tower 105: a drum whose every beat sends an invisible shock at 1000 points a second
// that stuns an enemy.
#pragma once

#include "TowerCommonShape.h"

class TowerHuangJinSheng : public TowerCommonShape {
  public:
    TowerHuangJinSheng();
    CREATE_FUNC(TowerHuangJinSheng);

    void attack(float dt) override;
};
