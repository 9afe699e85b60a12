// Tower 104: a picture of its level (no firing armature) that throws a bell at where its
// target stands; the bell hurts everything around its landing point.
#pragma once

#include "Tower.h"

class TowerJinGangZhuo : public Tower {
  public:
    CREATE_FUNC(TowerJinGangZhuo);

    bool init() override;
    void createDisplay() override;
    // Standard level-up, the picture of the new level (same rotation), the upgrade effect.
    void showUpgrade() override;
    void readyToAttack() override;
    AttackableInterface* findTarget() override;
    void updateAttackTimer(float dt) override;
    void attack(float dt) override;

    static int bulletSpeedForLevel(int level);
    static int splashRadiusForLevel(int level);

  private:
    void buildBody(int level);
};
