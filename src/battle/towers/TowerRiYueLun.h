// Tower 116: lobs a poison flask that hurts and poisons every enemy around the burst.
#pragma once

#include "TowerBurstThrower.h"

class TowerRiYueLun : public TowerBurstThrower {
  public:
    TowerRiYueLun();
    CREATE_FUNC(TowerRiYueLun);

  protected:
    BulletLandingBurst* createBurstBullet() override;
};
