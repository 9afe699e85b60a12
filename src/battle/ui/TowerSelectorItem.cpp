/*
 * Builds one build button from a menu item whose images are named after the tower key, plus a gold
 * icon and a price label added through MenuPriceTag. The owning TowerSelectorItemLayer sets the
 * index and owner, calls updatePrice, and later calls show and hide. show schedules update, whose
 * timer starts the jump according to the index and re-enables the button once the scene has enough
 * gold. onPressed looks up the level-1 row of tower id towerKey × 10 + 1 and takes its price. It
 * then builds on the scene's selected tile, refunds the price if the build fails, and hides the
 * row and the marker.
 */
#include "TowerSelectorItem.h"

#include <cstdio>

#include "GameManager.h"
#include "GameScene.h"
#include "MenuPriceTag.h"
#include "TowerLevel.h"
#include "TowerLevelManager.h"
#include "TowerSelectorItemLayer.h"

USING_NS_CC;

TowerSelectorItem::TowerSelectorItem()
    : m_towerKey(0), m_index(0), m_ownerLayer(NULL), m_timer(0.0f), m_button(NULL), m_menu(NULL),
      m_priceLabel(NULL), m_goldIcon(NULL) {}

TowerSelectorItem* TowerSelectorItem::create(int towerKey) {
    TowerSelectorItem* item = new TowerSelectorItem();
    item->m_towerKey = towerKey;
    if (item->init()) {
        item->autorelease();
        return item;
    }
    delete item;
    return NULL;
}

bool TowerSelectorItem::init() {
    if (!CCNode::init())
        return false;
    m_index = 0;
    m_timer = 0.0f;
    char normal[64];
    char disabled[64];
    // For tower key 3 these are texture/tower/CreateTower/31.png for normal and selected, and
    // 31a.png for disabled.
    snprintf(normal, sizeof(normal), "texture/tower/CreateTower/%d1.png", m_towerKey);
    snprintf(disabled, sizeof(disabled), "texture/tower/CreateTower/%d1a.png", m_towerKey);
    m_button =
        CCMenuItemImage::create(normal, normal, disabled, this, menu_selector(TowerSelectorItem::onPressed));
    m_button->setScale(2.0f);
    m_menu = CCMenu::create(m_button, NULL);
    addChild(m_menu);

    m_goldIcon = MenuPriceTag::addGoldIcon(this);
    m_priceLabel = MenuPriceTag::addPriceLabel(this, "");
    return true;
}

GameScene* TowerSelectorItem::scene() {
    return m_ownerLayer ? m_ownerLayer->getGameScene() : NULL;
}

int TowerSelectorItem::getPrice() {
    // The row is tower id key × 10 + 1 at level 1; key 3 looks up id 31.
    TowerLevel* row = TowerLevelManager::sharedTowerLevelManager()->findTowerLevel(m_towerKey * 10 + 1, 1);
    return row ? row->getTowerCommission() : 0;
}

void TowerSelectorItem::updatePrice() { MenuPriceTag::setPrice(m_priceLabel, getPrice()); }

void TowerSelectorItem::show() {
    setVisible(true);
    GameScene* s = scene();
    // Without a scene the button stays disabled.
    m_button->setEnabled(s && s->isGoldEnough(getPrice()));
    // update is unscheduled first, so a repeated show does not schedule it twice and the timer
    // keeps counting from its current value.
    unscheduleUpdate();
    scheduleUpdate();
    // The price stays hidden until the jump's fade brings it in.
    m_goldIcon->setOpacity(0);
    m_priceLabel->setOpacity(0);
}

void TowerSelectorItem::hide() {
    // The timer is reset so the next show times the jump from zero.
    m_timer = 0.0f;
    setVisible(false);
    MenuPriceTag::stopJump(this, m_goldIcon, m_priceLabel);
    unscheduleUpdate();
}

void TowerSelectorItem::update(float dt) {
    m_timer += dt;
    // Index 1 jumps on the first frame with a positive timer below 1 s. Index k from 2 to 5 waits
    // (k − 1) × 0.1 s; index 3, for example, jumps after 0.2 s if this happens before 2 s. Setting
    // the timer to 10 closes both windows, so each item jumps once per show. Other indices never
    // jump.
    if (m_index == 1) {
        if (m_timer > 0 && m_timer < 1) {
            jumpIn();
            m_timer = 10.0f;
        }
    } else if (m_index >= 2 && m_index <= 5) {
        if (m_timer > (m_index - 1) * 0.1 && m_timer < 2) {
            jumpIn();
            m_timer = 10.0f;
        }
    }
    // Gold is polled every frame, but only to enable the button; update never disables it again.
    if (!m_button->isEnabled()) {
        GameScene* s = scene();
        if (s && s->isGoldEnough(getPrice()))
            m_button->setEnabled(true);
    }
}

void TowerSelectorItem::jumpIn() {
    MenuPriceTag::jumpIn(this, CCCallFunc::create(this, callfunc_selector(TowerSelectorItem::fadeInPrice)));
}

void TowerSelectorItem::fadeInPrice() { MenuPriceTag::fadeIn(m_goldIcon, m_priceLabel); }

void TowerSelectorItem::onPressed(CCObject* sender) {
    GameManager::sharedGameManager()->playSelectEffect();
    GameScene* s = scene();
    if (!s)
        return;
    // The same id as getPrice, so the price charged matches the price shown.
    int towerId = m_towerKey * 10 + 1;
    TowerLevel* row = TowerLevelManager::sharedTowerLevelManager()->findTowerLevel(towerId, 1);
    if (!row) {
        CCLog("TowerSelectorItem: no TowerInBattle row for tower %d, nothing built", towerId);
        return;
    }
    int price = row->getTowerCommission();
    if (!s->isGoldEnough(price))
        return;
    CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect("music/tower/newTower.mp3");
    // The gold is taken before the build, and a result of -1 returns it.
    s->addGold(-price);
    if (s->buildTowerAtSelectedTile(row->getTowerType(), towerId) == -1) {
        CCLog("TowerSelectorItem: no tower type %d for tower %d, %d gold refunded", row->getTowerType(),
              towerId, price);
        s->addGold(price);
    }
    // The row and the marker are hidden after any press that reaches this point, refunded builds
    // included.
    if (m_ownerLayer) {
        m_ownerLayer->hide();
        m_ownerLayer->hideFrame();
    }
}
