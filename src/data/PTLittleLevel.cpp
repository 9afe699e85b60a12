/*
 * Holds one level's settings and three retained lists: tower keys the level allows, tower keys the
 * player has chosen, and the level's Wave objects. Tower keys are stored boxed as CCInteger and go
 * through the file-local helpers, which keep each key list free of duplicates. init creates the
 * lists and the placeholder strings, so it must have run before any list method is used.
 */
#include "PTLittleLevel.h"

#include "Wave.h"

USING_NS_CC;

namespace {

int indexOfKey(CCArray* keys, int towerKey) {
    for (unsigned int i = 0; i < keys->count(); ++i) {
        if (static_cast<CCInteger*>(keys->objectAtIndex(i))->getValue() == towerKey) return (int)i;
    }
    return -1;
}

// Returns 1 and leaves the list as it is when the key is already there, else appends it and
// returns 0, so each key is stored at most once.
int addKey(CCArray* keys, int towerKey) {
    if (indexOfKey(keys, towerKey) >= 0) return 1;
    keys->addObject(CCInteger::create(towerKey));
    return 0;
}

// Gives 0 for an index outside the list, the same value a stored key of 0 would give, so a caller
// that stores 0 must check the index against the count.
int keyAt(CCArray* keys, int index) {
    if (index < 0 || index >= (int)keys->count()) return 0;
    return static_cast<CCInteger*>(keys->objectAtIndex((unsigned int)index))->getValue();
}

}  // namespace

PTLittleLevel::PTLittleLevel()
    : m_LittleLevelID(0),
      m_BigLevelID(0),
      m_LittleLevelPicName(NULL),
      m_LittleLevelWaveString(NULL),
      m_LittleLevelBackGroundName(NULL),
      m_LittleLevelMapPicName(NULL),
      m_LittlelevelMoney(0),
      m_towersCanUse(NULL),
      m_chosenTowers(NULL),
      m_waves(NULL) {}

PTLittleLevel::~PTLittleLevel() {
    CC_SAFE_RELEASE(m_LittleLevelPicName);
    CC_SAFE_RELEASE(m_LittleLevelWaveString);
    CC_SAFE_RELEASE(m_LittleLevelBackGroundName);
    CC_SAFE_RELEASE(m_LittleLevelMapPicName);
    CC_SAFE_RELEASE(m_towersCanUse);
    CC_SAFE_RELEASE(m_chosenTowers);
    CC_SAFE_RELEASE(m_waves);
}

bool PTLittleLevel::init() {
    m_LittleLevelID = 0;
    m_BigLevelID = 0;
    m_LittleLevelPicName = ptOwnedString("-");
    m_LittleLevelWaveString = ptOwnedString("");
    m_LittleLevelBackGroundName = ptOwnedString("-");
    m_LittleLevelMapPicName = ptOwnedString("-");
    m_LittlelevelMoney = 0;
    m_towersCanUse = CCArray::create();
    // Each array is retained because CCArray::create returns it autoreleased; the destructor
    // releases it again.
    m_towersCanUse->retain();
    m_chosenTowers = CCArray::create();
    m_chosenTowers->retain();
    m_waves = CCArray::create();
    m_waves->retain();
    return true;
}

int PTLittleLevel::addTowerCanUse(int towerKey) { return addKey(m_towersCanUse, towerKey); }
int PTLittleLevel::getTowerCanUseCount() { return (int)m_towersCanUse->count(); }
int PTLittleLevel::getTowerCanUse(int index) { return keyAt(m_towersCanUse, index); }

int PTLittleLevel::addChosenTower(int towerKey) { return addKey(m_chosenTowers, towerKey); }

// Only the first match is removed, which is enough because addKey never stores a key twice.
void PTLittleLevel::removeChosenTower(int towerKey) {
    int index = indexOfKey(m_chosenTowers, towerKey);
    if (index >= 0) m_chosenTowers->removeObjectAtIndex((unsigned int)index);
}

void PTLittleLevel::removeAllChosenTowers() { m_chosenTowers->removeAllObjects(); }
int PTLittleLevel::getChosenTowerCount() { return (int)m_chosenTowers->count(); }
int PTLittleLevel::getChosenTower(int index) { return keyAt(m_chosenTowers, index); }

void PTLittleLevel::addWave(Wave* wave) {
    if (wave) m_waves->addObject(wave);
}

int PTLittleLevel::getWaveCount() { return (int)m_waves->count(); }

Wave* PTLittleLevel::getWave(int index) {
    if (index < 0 || index >= getWaveCount()) return NULL;
    return static_cast<Wave*>(m_waves->objectAtIndex((unsigned int)index));
}
