// One row of conf/TowerInBattle.xml: a tower's price, refund and upgrade factors at one level.
#pragma once

#include "engine.h"

// Holds one data row of plain numbers, all zero until set. No field is retained, so no destructor
// is needed.
class TowerLevel : public cc::CCObject {
public:
    TowerLevel()
        : m_TowerID(0),
          m_TowerType(0),
          m_TowerInBattleLV(0),
          m_TowerAttackRadius(0.0f),
          m_TowerAttackInterval(0.0f),
          m_TowerCommission(0),
          m_TowerSellCommission(0) {}
    CREATE_FUNC(TowerLevel);

    // TowerLevelManager::findTowerLevel matches rows on the tower id together with the in-battle
    // level.
    CC_SYNTHESIZE(int, m_TowerID, TowerID);
    CC_SYNTHESIZE(int, m_TowerType, TowerType);
    CC_SYNTHESIZE(int, m_TowerInBattleLV, TowerInBattleLV);
    CC_SYNTHESIZE(float, m_TowerAttackRadius, TowerAttackRadius);
    CC_SYNTHESIZE(float, m_TowerAttackInterval, TowerAttackInterval);
    CC_SYNTHESIZE(int, m_TowerCommission, TowerCommission);
    CC_SYNTHESIZE(int, m_TowerSellCommission, TowerSellCommission);

public:
    // init does nothing; the rows are filled through the setters.
    virtual bool init() { return true; }
};
