// Tower 117: throws a poison bottle that works as the flask of tower 116, with its own art.
#pragma once

#include "TowerBurstThrower.h"

class TowerYinYangErQiPing : public TowerBurstThrower {
  public:
    TowerYinYangErQiPing();
    CREATE_FUNC(TowerYinYangErQiPing);

  protected:
    BulletLandingBurst* createBurstBullet() override;
};
