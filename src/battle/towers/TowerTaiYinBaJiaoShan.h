// Tower 114: never turns; throws a spinning fan toward its target's position.
#pragma once

#include "TowerCommonShape.h"
#include "TowerNoTurn.h"

class TowerTaiYinBaJiaoShan : public TowerNoTurn<TowerCommonShape> {
  public:
    TowerTaiYinBaJiaoShan();
    CREATE_FUNC(TowerTaiYinBaJiaoShan);

    // Throws one fan once the timer has passed the interval.
    void attack(float dt) override;

    // Flight speed of the fan of a tower level: 600, 800, 1000.
    static int fanSpeedForLevel(int level);
};
