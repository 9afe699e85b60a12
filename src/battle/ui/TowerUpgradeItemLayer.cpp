/*
 * Holds the sale and upgrade items side by side and shows them for one tower at a time. The caller
 * sets the scene, tower type and level first. showForTower copies them into both items before each
 * item's own showForTower reads them. Touching the shown tower again hides the pair.
 */
#include "TowerUpgradeItemLayer.h"

#include "Tower.h"
#include "TowerUpgradeItem.h"

USING_NS_CC;

TowerUpgradeItemLayer::TowerUpgradeItemLayer()
    : m_scene(NULL), m_towerType(0), m_level(0), m_tower(NULL), m_items(NULL) {}

TowerUpgradeItemLayer::~TowerUpgradeItemLayer() {
    CC_SAFE_RELEASE(m_items);
}

bool TowerUpgradeItemLayer::init() {
    if (!CCLayer::init())
        return false;
    m_items = CCArray::create();
    // Retained because CCArray::create autoreleases; the destructor releases it.
    m_items->retain();
    m_scene = NULL;
    m_towerType = 0;
    m_level = 0;
    m_tower = NULL;

    TowerUpgradeItem* sale = TowerUpgradeItem::create(true);
    sale->setPosition(ccp(95, 0));
    sale->setIndex(2);
    TowerUpgradeItem* upgrade = TowerUpgradeItem::create(false);
    upgrade->setPosition(ccp(-90, 0));
    upgrade->setIndex(1);
    addChild(sale);
    addChild(upgrade);
    // Insertion order makes index 0 the sale item and index 1 the upgrade item, which getSaleItem
    // and getUpgradeItem rely on.
    m_items->addObject(sale);
    m_items->addObject(upgrade);
    return true;
}

TowerUpgradeItem* TowerUpgradeItemLayer::getSaleItem() {
    return static_cast<TowerUpgradeItem*>(m_items->objectAtIndex(0));
}

TowerUpgradeItem* TowerUpgradeItemLayer::getUpgradeItem() {
    return static_cast<TowerUpgradeItem*>(m_items->objectAtIndex(1));
}

void TowerUpgradeItemLayer::showForTower(Tower* t) {
    if (!t)
        return;
    if (t == m_tower) {
        hide();
        return;
    }
    if (m_tower) {
        // Keep the type and level just given for the new tower.
        int type = m_towerType;
        int level = m_level;
        // Hiding the old tower first resets each item's timer, so the new prices jump in again.
        hide();
        m_towerType = type;
        m_level = level;
    }
    m_tower = t;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_items, obj) {
        TowerUpgradeItem* item = static_cast<TowerUpgradeItem*>(obj);
        item->setGameScene(m_scene);
        item->setLevel(m_level);
        item->setTowerType(m_towerType);
        item->showForTower(t);
    }
}

void TowerUpgradeItemLayer::hide() {
    if (!m_tower)
        return;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_items, obj) {
        static_cast<TowerUpgradeItem*>(obj)->hide();
    }
    m_tower = NULL;
}
