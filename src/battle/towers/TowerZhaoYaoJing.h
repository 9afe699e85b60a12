// Tower 107: a mortar whose shell gives the target a full hit and the enemies around it half.
#pragma once

#include "TowerBurstThrower.h"

class TowerZhaoYaoJing : public TowerBurstThrower {
  public:
    TowerZhaoYaoJing();
    CREATE_FUNC(TowerZhaoYaoJing);

  protected:
    BulletLandingBurst* createBurstBullet() override;
};
