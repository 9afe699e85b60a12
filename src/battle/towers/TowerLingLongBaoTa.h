// Tower 118: a support tower that never turns and deals no damage. While an enemy is in its
// range it sends a pulse every interval that raises the attack of the towers around it.
#pragma once

#include "Tower.h"
#include "TowerNoTurn.h"

class TowerLingLongBaoTa : public TowerNoTurn<Tower> {
  public:
    CREATE_FUNC(TowerLingLongBaoTa);

    // The pagoda picture from the sun sheet; the node is not turned.
    void createDisplay() override;
    // The standard level-up (the picture stays), then the upgrade effect.
    void showUpgrade() override;
    // Sends a pulse once the timer has passed the interval.
    void attack(float dt) override;
};
