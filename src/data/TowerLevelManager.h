// The two tower tables, rows in file order.
#pragma once

#include "engine.h"

class TowerLevel;
class TowerEnhanceLevel;

class TowerLevelManager : public cc::CCObject {
public:
    static TowerLevelManager* sharedTowerLevelManager();
    TowerLevelManager();
    ~TowerLevelManager() override;
    virtual bool init();

    void addTowerLevel(TowerLevel* row);
    void addTowerEnhanceLevel(TowerEnhanceLevel* row);
    // First row with this id and level, in file order; null (with a log line) when none.
    TowerLevel* findTowerLevel(int towerId, int inBattleLv);
    TowerEnhanceLevel* findTowerEnhanceLevel(int towerId, int towerLv);
    int getTowerEnhanceLevelCount();
    TowerEnhanceLevel* getTowerEnhanceLevel(int index);

private:
    cc::CCArray* m_towerLevels;
    cc::CCArray* m_towerEnhanceLevels;
};
