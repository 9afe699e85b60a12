// Tower 112: a cannon whose shell hurts and slows every enemy within 200 points of the blast.
#pragma once

#include "TowerBurstThrower.h"

class TowerJinNao : public TowerBurstThrower {
  public:
    TowerJinNao();
    CREATE_FUNC(TowerJinNao);

  protected:
    BulletLandingBurst* createBurstBullet() override;
};
