// Tower 111: a fire burst that crosses any distance almost at once and sets the target
// on fire.
#pragma once

#include "TowerCommonShape.h"

class TowerLianDanLu : public TowerCommonShape {
  public:
    TowerLianDanLu();
    CREATE_FUNC(TowerLianDanLu);

    void attack(float dt) override;
};
