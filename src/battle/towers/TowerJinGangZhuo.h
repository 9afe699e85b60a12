// Tower 104: a picture of its level (no firing armature) that throws a bell at where its
// target stands; the bell hurts everything around its landing point.
#pragma once

#include "Tower.h"

class TowerJinGangZhuo : public Tower {
  public:
    CREATE_FUNC(TowerJinGangZhuo);

    void createDisplay() override;
    // Standard level-up, the picture of the new level (same rotation), the upgrade effect.
    void showUpgrade() override;
    void attack(float dt) override;

  private:
    void buildBody(int level);
};
