/*
 * Keeps bullet rows in one retained array in the order they are added. The shared instance is
 * created and initialised on the first call.
 */
#include "BulletLevelManager.h"

#include "BulletLevel.h"

USING_NS_CC;

static BulletLevelManager* s_sharedBulletLevelManager = NULL;

BulletLevelManager* BulletLevelManager::sharedBulletLevelManager() {
    if (!s_sharedBulletLevelManager) {
        s_sharedBulletLevelManager = new BulletLevelManager();
        s_sharedBulletLevelManager->init();
    }
    return s_sharedBulletLevelManager;
}

BulletLevelManager::BulletLevelManager() : m_bulletLevels(NULL) {}

BulletLevelManager::~BulletLevelManager() { CC_SAFE_RELEASE(m_bulletLevels); }

bool BulletLevelManager::init() {
    m_bulletLevels = CCArray::create();
    m_bulletLevels->retain();
    return true;
}

void BulletLevelManager::addBulletLevel(BulletLevel* row) {
    // A null row is skipped, so the count covers only real rows.
    if (row) m_bulletLevels->addObject(row);
}

int BulletLevelManager::getBulletLevelCount() { return (int)m_bulletLevels->count(); }

BulletLevel* BulletLevelManager::getBulletLevel(int index) {
    // Bounds check: with 3 rows, index 3 or -1 returns null.
    if (index < 0 || index >= getBulletLevelCount()) return NULL;
    return static_cast<BulletLevel*>(m_bulletLevels->objectAtIndex((unsigned int)index));
}
