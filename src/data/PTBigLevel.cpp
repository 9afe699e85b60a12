/*
 * Holds a chapter: its name and picture strings, owned one reference each, and a retained array of
 * its little levels in the order they were added. init sets the defaults, and addLittleLevel
 * refuses a second level with an ID already present.
 */
#include "PTBigLevel.h"

#include "PTLittleLevel.h"

USING_NS_CC;

PTBigLevel::PTBigLevel() : m_BigLevelID(0), m_BigLevelName(NULL), m_BigLevelPicName(NULL), m_littleLevels(NULL) {}

PTBigLevel::~PTBigLevel() {
    CC_SAFE_RELEASE(m_BigLevelName);
    CC_SAFE_RELEASE(m_BigLevelPicName);
    CC_SAFE_RELEASE(m_littleLevels);
}

bool PTBigLevel::init() {
    m_BigLevelID = 0;
    // new gives the one reference the destructor releases.
    m_BigLevelName = ptOwnedString(":");
    m_BigLevelPicName = ptOwnedString("1");
    m_littleLevels = CCArray::create();
    m_littleLevels->retain();
    return true;
}

int PTBigLevel::addLittleLevel(PTLittleLevel* level) {
    if (!level) return -1;
    // Returns -1 for null and 1 for a duplicate ID, which keeps the first; 0 means added.
    if (findLittleLevel(level->getLittleLevelID())) return 1;
    m_littleLevels->addObject(level);
    return 0;
}

int PTBigLevel::getLittleLevelCount() { return (int)m_littleLevels->count(); }

PTLittleLevel* PTBigLevel::getLittleLevel(int index) {
    // An index outside 0 to count - 1 returns null.
    if (index < 0 || index >= getLittleLevelCount()) return NULL;
    return static_cast<PTLittleLevel*>(m_littleLevels->objectAtIndex((unsigned int)index));
}

PTLittleLevel* PTBigLevel::findLittleLevel(int levelId) {
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_littleLevels, obj) {
        PTLittleLevel* level = static_cast<PTLittleLevel*>(obj);
        if (level->getLittleLevelID() == levelId) return level;
    }
    return NULL;
}
