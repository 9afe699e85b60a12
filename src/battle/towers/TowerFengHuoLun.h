// Tower 109: throws a burning wheel that gives the target a full hit and the enemies around it half.
#pragma once

#include "TowerBurstThrower.h"

class TowerFengHuoLun : public TowerBurstThrower {
  public:
    TowerFengHuoLun();
    CREATE_FUNC(TowerFengHuoLun);

  protected:
    BulletLandingBurst* createBurstBullet() override;
};
