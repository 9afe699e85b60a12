// Tower 115: a pistol firing like tower 113, with an invisible shot at 2000 points a
// second at every level.
#pragma once

#include "TowerCommonShape.h"

class TowerJuBaoPen : public TowerCommonShape {
  public:
    TowerJuBaoPen();
    CREATE_FUNC(TowerJuBaoPen);

    void attack(float dt) override;
};
