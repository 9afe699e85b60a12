// One level of a chapter: its outline, the towers it allows and chosen, its waves.
#pragma once

#include "DataMacros.h"

class Wave;

// Created through CREATE_FUNC, which calls init, so the three lists exist before any getter or add
// method runs.
class PTLittleLevel : public cc::CCObject {
public:
    PTLittleLevel();
    ~PTLittleLevel() override;
    CREATE_FUNC(PTLittleLevel);

    CC_SYNTHESIZE(int, m_LittleLevelID, LittleLevelID);
    CC_SYNTHESIZE(int, m_BigLevelID, BigLevelID);
    PT_SYNTHESIZE_STRING(m_LittleLevelPicName, LittleLevelPicName);
    PT_SYNTHESIZE_STRING(m_LittleLevelWaveString, LittleLevelWaveString);
    PT_SYNTHESIZE_STRING(m_LittleLevelBackGroundName, LittleLevelBackGroundName);
    PT_SYNTHESIZE_STRING(m_LittleLevelMapPicName, LittleLevelMapPicName);
    CC_SYNTHESIZE(int, m_LittlelevelMoney, LittleLevelMoney);

public:
    virtual bool init();

    // Returns 0 when the key is appended and 1 when it is already listed.
    int addTowerCanUse(int towerKey);
    int getTowerCanUseCount();
    int getTowerCanUse(int index);

    int addChosenTower(int towerKey);
    // Does nothing when the key is not among the chosen towers.
    void removeChosenTower(int towerKey);
    void removeAllChosenTowers();
    int getChosenTowerCount();
    int getChosenTower(int index);

    void addWave(Wave* wave);
    int getWaveCount();
    Wave* getWave(int index);

private:
    // Both tower lists hold CCInteger keys in insertion order, not tower objects.
    cc::CCArray* m_towersCanUse;
    cc::CCArray* m_chosenTowers;
    cc::CCArray* m_waves;
};
