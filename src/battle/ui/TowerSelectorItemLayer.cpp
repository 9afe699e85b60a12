/*
 * Lays out the row of build buttons. The items are kept in a CCArray retained in init and released
 * in the destructor. buildItems needs the scene set first; it creates one item per tower chosen
 * for the scene's level and spreads the items around x 0. show and hide forward to every item and
 * are guarded by m_shown, so repeated calls do nothing. hideFrame hides the scene's build marker.
 */
#include "TowerSelectorItemLayer.h"

#include "GameScene.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "TowerSelectorItem.h"
#include "TowerSelectorLayer.h"

USING_NS_CC;

TowerSelectorItemLayer::TowerSelectorItemLayer() : m_shown(false), m_scene(NULL), m_items(NULL) {}

TowerSelectorItemLayer::~TowerSelectorItemLayer() {
    CC_SAFE_RELEASE(m_items);
}

bool TowerSelectorItemLayer::init() {
    if (!CCLayer::init())
        return false;
    m_shown = false;
    m_items = CCArray::create();
    m_items->retain();
    return true;
}

float TowerSelectorItemLayer::itemX(int i, int n) {
    // With n = 3 the offsets are -170, 0 and 170. With n = 4 they are (0−2)·170+80 = -260, then
    // -90, 80 and 250.
    int offset = (n % 2 == 0) ? 80 : 0;
    return (float)((i - n / 2) * 170 + offset);
}

void TowerSelectorItemLayer::buildItems() {
    if (!m_scene)
        return;
    int levelId = m_scene->getLevelId();
    // The level id packs both indices: 2003 selects big level 1 and little level 2, both
    // zero-based.
    PTBigLevel* big = PTLevelManager::sharedPTLevelManager()->getBigLevel(levelId / 1000 - 1);
    PTLittleLevel* little = big ? big->getLittleLevel(levelId % 1000 - 1) : NULL;
    if (!little) {
        CCLog("TowerSelectorItemLayer: level %d not found, no build buttons", levelId);
        return;
    }
    int n = little->getChosenTowerCount();
    for (int i = 0; i < n; ++i) {
        TowerSelectorItem* item = TowerSelectorItem::create(little->getChosenTower(i));
        if (!item)
            continue;
        // The index is 1-based; the item uses it to stagger its jump.
        item->setIndex(i + 1);
        item->setOwnerLayer(this);
        item->updatePrice();
        m_items->addObject(item);
        addChild(item);
    }
    // The count comes from the array, so items that failed to create leave no gap in the row.
    int count = (int)m_items->count();
    for (int i = 0; i < count; ++i) {
        CCNode* item = static_cast<CCNode*>(m_items->objectAtIndex((unsigned int)i));
        item->setPosition(ccp(item->getPositionX() + itemX(i, count), item->getPositionY()));
    }
}

void TowerSelectorItemLayer::show() {
    if (m_shown)
        return;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_items, obj) {
        static_cast<TowerSelectorItem*>(obj)->show();
    }
    // With no items the row never counts as shown, so hide does nothing.
    m_shown = m_items->count() > 0;
}

void TowerSelectorItemLayer::hide() {
    if (!m_shown)
        return;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_items, obj) {
        static_cast<TowerSelectorItem*>(obj)->hide();
    }
    m_shown = false;
}

void TowerSelectorItemLayer::hideFrame() {
    if (m_scene && m_scene->getTowerSelectorLayer())
        m_scene->getTowerSelectorLayer()->hide();
}
