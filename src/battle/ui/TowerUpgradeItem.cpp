/*
 * One button of a tower's popup menu. The sale button refunds the current level's sell price. The
 * upgrade button charges the next level's price, or shows a max-level sign when the tower cannot
 * upgrade. The owning layer sets the scene, tower type and level, then calls showForTower, which
 * fills in the price and starts the per-frame update. update makes the price tag jump in once and
 * turns a greyed upgrade button on once the gold suffices. hide undoes all of this and resets the
 * timer that gates the jump-in, and both press handlers close the whole menu through the scene's
 * layers.
 */
#include "TowerUpgradeItem.h"

#include "GameManager.h"
#include "GameScene.h"
#include "MenuPriceTag.h"
#include "PTMap.h"
#include "PTMapManager.h"
#include "Tower.h"
#include "TowerLevel.h"
#include "TowerLevelManager.h"
#include "TowerUpgradeItemLayer.h"
#include "TowerUpgradeLayer.h"

USING_NS_CC;

TowerUpgradeItem::TowerUpgradeItem()
    : m_index(0), m_sell(false), m_scene(NULL), m_towerType(0), m_level(0), m_tower(NULL), m_timer(0.0f),
      m_button(NULL), m_menu(NULL), m_maxLevelSign(NULL), m_goldIcon(NULL), m_priceLabel(NULL) {}

TowerUpgradeItem* TowerUpgradeItem::create(bool isSell) {
    TowerUpgradeItem* item = new TowerUpgradeItem();
    // m_sell must be set before init, because init builds a different button from it.
    item->m_sell = isSell;
    if (item->init()) {
        item->autorelease();
        return item;
    }
    delete item;
    return NULL;
}

bool TowerUpgradeItem::init() {
    if (!CCNode::init())
        return false;
    m_timer = 0.0f;
    if (m_sell) {
        m_button = CCMenuItemImage::create("UI/towerupgrade/PicMapTUIRemove.png",
                                           "UI/towerupgrade/PicMapTUIRemove.png", this,
                                           menu_selector(TowerUpgradeItem::onSellPressed));
    } else {
        m_button = CCMenuItemImage::create(
            "UI/towerupgrade/PicMapTUIUpgrade.png", "UI/towerupgrade/PicMapTUIUpgrade.png",
            "UI/towerupgrade/PicMapTUIUpgradeA.png", this, menu_selector(TowerUpgradeItem::onUpgradePressed));
    }
    m_button->setScale(2.0f);
    m_menu = CCMenu::create(m_button, NULL);
    addChild(m_menu);
    if (!m_sell) {
        m_maxLevelSign = CCSprite::create("UI/towerupgrade/PicMapTUIUpgradeDJA.png");
        m_maxLevelSign->setScale(2.0f);
        m_maxLevelSign->setPosition(m_menu->getPosition());
        m_maxLevelSign->setVisible(false);
        addChild(m_maxLevelSign);
    }
    m_goldIcon = MenuPriceTag::addGoldIcon(this);
    m_priceLabel = MenuPriceTag::addPriceLabel(this, "1");
    return true;
}

namespace {
// Row of the level table for a tower type and level; it may be null, and every caller checks.
TowerLevel* findRow(int towerType, int level) {
    return TowerLevelManager::sharedTowerLevelManager()->findTowerLevel(towerType, level);
}
} // namespace

void TowerUpgradeItem::showForTower(Tower* t) {
    m_tower = t;
    setVisible(true);
    if (m_sell) {
        // The sale price comes from the current level's row; a missing row shows 0.
        TowerLevel* row = findRow(m_towerType, m_level);
        MenuPriceTag::setPrice(m_priceLabel, row ? row->getTowerSellCommission() : 0);
    } else if (t && t->canUpgrade()) {
        // Example: a level-2 tower shows the level-3 row's commission, say 120; with less gold
        // than that the button starts disabled and update enables it later.
        TowerLevel* row = findRow(m_towerType, m_level + 1);
        int price = row ? row->getTowerCommission() : 0;
        MenuPriceTag::setPrice(m_priceLabel, price);
        m_button->setEnabled(row && m_scene && m_scene->isGoldEnough(price));
    } else {
        m_maxLevelSign->setVisible(true);
        m_button->setVisible(false);
    }
    // Unscheduling first keeps a repeated show from scheduling the update twice.
    unscheduleUpdate();
    scheduleUpdate();
}

void TowerUpgradeItem::hide() {
    if (!m_sell) {
        m_maxLevelSign->setVisible(false);
        m_button->setVisible(true);
    }
    // Resetting the timer lets the next show play the jump-in again.
    m_timer = 0.0f;
    MenuPriceTag::stopJump(this, m_goldIcon, m_priceLabel);
    m_priceLabel->setOpacity(0);
    m_goldIcon->setOpacity(0);
    m_tower = NULL;
    unscheduleUpdate();
}

void TowerUpgradeItem::update(float dt) {
    m_timer += dt;
    // The upgrade item (index 1) jumps on its first update, and the sale item (index 2) once a
    // tenth of a second has passed. Parking the timer at 5 puts it past both windows, so each item
    // jumps once per show.
    if (m_index == 1) {
        if (m_timer > 0 && m_timer < 1) {
            jumpIn();
            m_timer = 5.0f;
        }
    } else if (m_index == 2) {
        if (m_timer > 0.1 && m_timer < 2) {
            jumpIn();
            m_timer = 5.0f;
        }
    }
    // Only while a tower below level 3 is shown: there is no row past level 3.
    if (!m_sell && !m_button->isEnabled() && m_tower && m_level < 3) {
        TowerLevel* row = findRow(m_towerType, m_level + 1);
        if (row && m_scene && m_scene->isGoldEnough(row->getTowerCommission()))
            m_button->setEnabled(true);
    }
}

void TowerUpgradeItem::jumpIn() {
    MenuPriceTag::jumpIn(this, CCCallFunc::create(this, callfunc_selector(TowerUpgradeItem::fadeInPrice)));
}

void TowerUpgradeItem::fadeInPrice() { MenuPriceTag::fadeIn(m_goldIcon, m_priceLabel); }

void TowerUpgradeItem::hideMenus() {
    if (!m_scene)
        return;
    if (m_scene->getTowerUpgradeLayer())
        m_scene->getTowerUpgradeLayer()->hide();
    if (m_scene->getTowerUpgradeItemLayer())
        m_scene->getTowerUpgradeItemLayer()->hide();
}

void TowerUpgradeItem::onSellPressed(CCObject* sender) {
    GameManager::sharedGameManager()->playSelectEffect();
    // Kept in a local, because hiding the menus clears m_tower on every item.
    Tower* tower = m_tower;
    if (!tower || !m_scene || tower->isLeaving())
        return;
    CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect("music/tower/towersell.mp3");
    TowerLevel* row = findRow(m_towerType, m_level);
    if (row) {
        m_scene->addGold(row->getTowerSellCommission());
    } else {
        CCLog("TowerUpgradeItem: no TowerInBattle row for tower %d level %d, nothing refunded", m_towerType,
              m_level);
    }
    // The tile at the tower's position is released on the level's map; a missing map skips this.
    PTMap* map = PTMapManager::sharedPTMapManager()->getMap(m_scene->getLevelId());
    if (map)
        map->releaseTile(tower->getPosition());
    tower->showRemoveEffect();
    hideMenus();
}

void TowerUpgradeItem::onUpgradePressed(CCObject* sender) {
    GameManager::sharedGameManager()->playSelectEffect();
    Tower* tower = m_tower;
    if (!tower || !m_scene || tower->isLeaving())
        return;
    // Rechecked at press time, so a tower that can no longer upgrade is not charged.
    if (!tower->canUpgrade())
        return;
    CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect("music/tower/towerupgrade.mp3");
    TowerLevel* row = findRow(m_towerType, m_level + 1);
    // Adding a negative amount takes the price; with no next-level row, no gold is taken and the
    // upgrade still shows.
    if (row)
        m_scene->addGold(-row->getTowerCommission());
    tower->showUpgrade();
    if (m_scene->getTowerUpgradeItemLayer())
        m_scene->getTowerUpgradeItemLayer()->hide();
    if (m_scene->getTowerUpgradeLayer())
        m_scene->getTowerUpgradeLayer()->hide();
    m_scene->endGuide();
}
