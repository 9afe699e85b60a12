/*
 * Holds the in-battle and enhancement tower tables as two retained arrays filled row by row
 * through the add methods. Lookups scan an array in insertion order and return the first match.
 * The shared instance is made and initialised on first use and is never freed here. init creates
 * the arrays, so it must run before any add or lookup.
 */
#include "TowerLevelManager.h"

#include "TowerEnhanceLevel.h"
#include "TowerLevel.h"

USING_NS_CC;

static TowerLevelManager* s_sharedTowerLevelManager = NULL;

TowerLevelManager* TowerLevelManager::sharedTowerLevelManager() {
    if (!s_sharedTowerLevelManager) {
        s_sharedTowerLevelManager = new TowerLevelManager();
        // The result of init is not checked; it only ever returns true.
        s_sharedTowerLevelManager->init();
    }
    return s_sharedTowerLevelManager;
}

TowerLevelManager::TowerLevelManager() : m_towerLevels(NULL), m_towerEnhanceLevels(NULL) {}

TowerLevelManager::~TowerLevelManager() {
    CC_SAFE_RELEASE(m_towerLevels);
    CC_SAFE_RELEASE(m_towerEnhanceLevels);
}

bool TowerLevelManager::init() {
    m_towerLevels = CCArray::create();
    m_towerLevels->retain();
    m_towerEnhanceLevels = CCArray::create();
    m_towerEnhanceLevels->retain();
    return true;
}

void TowerLevelManager::addTowerLevel(TowerLevel* row) {
    // Null rows are dropped. Duplicate rows are kept, but only the first of them is ever found.
    if (row) m_towerLevels->addObject(row);
}

void TowerLevelManager::addTowerEnhanceLevel(TowerEnhanceLevel* row) {
    if (row) m_towerEnhanceLevels->addObject(row);
}

TowerLevel* TowerLevelManager::findTowerLevel(int towerId, int inBattleLv) {
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_towerLevels, obj) {
        TowerLevel* row = static_cast<TowerLevel*>(obj);
        // Both the id and the level must match; for example, tower 1011 at level 1 returns the
        // first row carrying both values.
        if (row->getTowerID() == towerId && row->getTowerInBattleLV() == inBattleLv) return row;
    }
    CCLog("TowerLevelManager: no in-battle row for tower %d level %d", towerId, inBattleLv);
    return NULL;
}

TowerEnhanceLevel* TowerLevelManager::findTowerEnhanceLevel(int towerId, int towerLv) {
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_towerEnhanceLevels, obj) {
        TowerEnhanceLevel* row = static_cast<TowerEnhanceLevel*>(obj);
        if (row->getTowerID() == towerId && row->getTowerLV() == towerLv) return row;
    }
    CCLog("TowerLevelManager: no enhancement row for tower %d level %d", towerId, towerLv);
    return NULL;
}

int TowerLevelManager::getTowerEnhanceLevelCount() { return (int)m_towerEnhanceLevels->count(); }

TowerEnhanceLevel* TowerLevelManager::getTowerEnhanceLevel(int index) {
    // An index out of range gives null instead of reaching objectAtIndex.
    if (index < 0 || index >= getTowerEnhanceLevelCount()) return NULL;
    return static_cast<TowerEnhanceLevel*>(m_towerEnhanceLevels->objectAtIndex((unsigned int)index));
}
