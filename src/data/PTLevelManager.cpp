/*
 * Keeps the single catalogue of chapters as a retained CCArray of PTBigLevel objects, created
 * together with init on the first call to sharedPTLevelManager. Chapters are appended in the order
 * addBigLevel accepts them and are read back either by list position or by id through a linear
 * scan. loadLevels hands the two file names to the XML readers, the chapter file first.
 */
#include "PTLevelManager.h"

#include "AnalysisBigLevelXML.h"
#include "AnalysisLittleLevelXML.h"
#include "PTBigLevel.h"

USING_NS_CC;

static PTLevelManager* s_sharedPTLevelManager = NULL;

PTLevelManager* PTLevelManager::sharedPTLevelManager() {
    if (!s_sharedPTLevelManager) {
        s_sharedPTLevelManager = new PTLevelManager();
        s_sharedPTLevelManager->init();
    }
    return s_sharedPTLevelManager;
}

PTLevelManager::PTLevelManager() : m_bigLevels(NULL) {}

PTLevelManager::~PTLevelManager() { CC_SAFE_RELEASE(m_bigLevels); }

bool PTLevelManager::init() {
    m_bigLevels = CCArray::create();
    m_bigLevels->retain();
    return true;
}

void PTLevelManager::loadLevels(const char* bigLevelFile, const char* littleLevelFile) {
    AnalysisBigLevelXML::create(bigLevelFile);
    AnalysisLittleLevelXML::create(littleLevelFile);
}

int PTLevelManager::addBigLevel(PTBigLevel* bigLevel) {
    if (!bigLevel) return -1;
    // Refusing a repeated id keeps ids unique, so the first match findBigLevel returns is the only
    // one.
    if (findBigLevel(bigLevel->getBigLevelID())) return 1;
    m_bigLevels->addObject(bigLevel);
    return 0;
}

int PTLevelManager::getBigLevelCount() { return (int)m_bigLevels->count(); }

PTBigLevel* PTLevelManager::getBigLevel(int index) {
    if (index < 0 || index >= getBigLevelCount()) return NULL;
    return static_cast<PTBigLevel*>(m_bigLevels->objectAtIndex((unsigned int)index));
}

PTBigLevel* PTLevelManager::findBigLevel(int bigLevelId) {
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_bigLevels, obj) {
        PTBigLevel* bigLevel = static_cast<PTBigLevel*>(obj);
        if (bigLevel->getBigLevelID() == bigLevelId) return bigLevel;
    }
    return NULL;
}
