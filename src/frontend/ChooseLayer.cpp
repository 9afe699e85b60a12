/*
 * Builds the tower choice screen for one level. It shows a paged strip with one icon per
 * enhancement row, a row of up to five chosen copies, the price of the last pick, and start, reset
 * and return buttons. The level's catalogue record supplies the allowed towers and the earlier
 * choice, and every select or deselect writes the base id back to it. Both kinds of icon are
 * ChooseItem nodes that call selectTower or deselectTower; m_items and m_chosen keep them
 * retained. With the guide flag set, a finger hint follows the picks, and the flag is cleared once
 * a battle starts.
 */
#include "ChooseLayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ChooseItem.h"
#include "DamagedFileNotice.h"
#include "Difficult.h"
#include "GameManager.h"
#include "GameScene.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "PressNode.h"
#include "ProgressStore.h"
#include "TowerEnhanceLevel.h"
#include "TowerLevel.h"
#include "TowerLevelManager.h"

USING_NS_CC;

namespace {
// selectTower ignores any pick once five towers are chosen.
const int kMaxChosen = 5;
// Pages run from 0 to 12, each one icon width of 370 further left.
const int kLastPage = 12;
// The price stands centred between the start button (top at y 206) and the strip's icons
// (bottom at y 335); at y 230 its digits would cover the top of the start button.
const CCPoint kPricePosition(960, 273);

// Puts one picture button at double scale in its own CCMenu on the layer; the normal picture also
// serves as the selected one.
CCMenuItemImage* addButton(CCLayer* layer, const char* normal, const char* disabled, SEL_MenuHandler handler,
                           const CCPoint& at) {
    CCMenuItemImage* item = CCMenuItemImage::create(normal, normal, disabled, layer, handler);
    item->setScale(2.0f);
    item->setPosition(at);
    layer->addChild(CCMenu::create(item, NULL));
    return item;
}
}  // namespace

ChooseLayer::ChooseLayer()
    : m_levelId(0),
      m_guide(false),
      m_items(NULL),
      m_chosen(NULL),
      m_startButton(NULL),
      m_resetButton(NULL),
      m_returnButton(NULL),
      m_scrollView(NULL),
      m_page(0),
      m_priceLabel(NULL),
      m_finger(NULL) {}

ChooseLayer::~ChooseLayer() {
    if (m_items) m_items->removeAllObjects();
    if (m_chosen) m_chosen->removeAllObjects();
    CC_SAFE_RELEASE(m_items);
    CC_SAFE_RELEASE(m_chosen);
}

// m_levelId is set before init because init reads the level record through it.
ChooseLayer* ChooseLayer::create(int levelId) {
    ChooseLayer* layer = new ChooseLayer();
    layer->m_levelId = levelId;
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return NULL;
}

// The big level id is the level id divided by 1000; for example, level 2005 is looked up under big
// level 2. The result is null when either level is missing.
PTLittleLevel* ChooseLayer::level() const {
    PTBigLevel* big = PTLevelManager::sharedPTLevelManager()->findBigLevel(m_levelId / 1000);
    return big ? big->findLittleLevel(m_levelId) : NULL;
}

bool ChooseLayer::init() {
    if (!CCLayer::init()) return false;

    // getBoolForKey gives false when the key is absent, so the guide is off by default.
    m_guide = CCUserDefault::sharedUserDefault()->getBoolForKey(ProgressStore::kFirstOpenLittleLevel2);
    m_page = 0;

    CCSprite* background = CCSprite::create("UI/ChooseTower/bg.png");
    background->setPosition(ccp(960, 640));
    background->setScale(2.0f);
    addChild(background);

    m_items = CCArray::create();
    m_items->retain();
    m_chosen = CCArray::create();
    m_chosen->retain();

    // The positions are relative to each menu, which CCMenu places at the screen centre.
    m_returnButton = addButton(this, "UI/ChooseTower/return.png", "UI/ChooseTower/return.png",
                               menu_selector(ChooseLayer::onReturn), ccp(765, -498));
    m_startButton = addButton(this, "UI/ChooseTower/start.png", "UI/ChooseTower/start2.png",
                              menu_selector(ChooseLayer::onStart), ccp(-40, -494));
    m_resetButton = addButton(this, "UI/ChooseTower/reset.png", "UI/ChooseTower/reset2.png",
                              menu_selector(ChooseLayer::onReset), ccp(-765, -498));
    m_resetButton->setEnabled(false);

    PTLittleLevel* record = level();
    // Without a record the screen still builds, but no icon becomes usable and no choice is
    // restored or saved.
    if (!record) CCLog("ChooseLayer: no level %d in the catalogue", m_levelId);

    TowerLevelManager* towers = TowerLevelManager::sharedTowerLevelManager();
    // There is one icon for each enhancement row in table order, so a tower with several rows gets
    // several icons.
    for (int i = 0; i < towers->getTowerEnhanceLevelCount(); ++i) {
        TowerEnhanceLevel* row = towers->getTowerEnhanceLevel(i);
        if (!row) continue;
        ChooseItem* item = ChooseItem::create(row->getTowerID());
        if (!item) continue;
        item->setOwner(this);
        m_items->addObject(item);
    }

    // The digits are cut from UINumber.png in 27 by 33 cells starting at the character '0', then
    // tripled in size and tinted yellow.
    m_priceLabel = CCLabelAtlas::create("0", "UI/toolBar/UINumber.png", 27, 33, '0');
    m_priceLabel->setScale(3.0f);
    m_priceLabel->setColor(ccc3(255, 255, 0));
    m_priceLabel->setAnchorPoint(ccp(0.5f, 0.5f));
    m_priceLabel->setPosition(kPricePosition);
    addChild(m_priceLabel);

    // The allowed towers first, in the level's order; then the others, greyed.
    CCArray* allowed = CCArray::create();
    if (record) {
        for (int k = 0; k < record->getTowerCanUseCount(); ++k) {
            // The record keeps base ids, and strip ids add a trailing 1; for example, 101 becomes
            // 1011.
            int towerId = record->getTowerCanUse(k) * 10 + 1;
            CCObject* obj = NULL;
            CCARRAY_FOREACH(m_items, obj) {
                ChooseItem* item = static_cast<ChooseItem*>(obj);
                // Each allowed entry enables only the first matching icon not yet taken, so a
                // repeated entry enables a second icon with the same id.
                if (item->getTowerId() == towerId && !allowed->containsObject(item)) {
                    item->setUsable(true);
                    allowed->addObject(item);
                    break;
                }
            }
        }
    }
    // The new order is built in a separate array. Emptying and refilling m_items keeps the items
    // alive because that array still holds them.
    CCArray* ordered = CCArray::create();
    CCObject* obj = NULL;
    CCARRAY_FOREACH(allowed, obj) { ordered->addObject(obj); }
    CCARRAY_FOREACH(m_items, obj) {
        if (!allowed->containsObject(obj)) ordered->addObject(obj);
    }
    m_items->removeAllObjects();
    CCARRAY_FOREACH(ordered, obj) { m_items->addObject(obj); }

    // The choice made the last time this level's tower choice was open.
    if (record) {
        // The saved ids are copied out first, because selectTower writes to the same record while
        // it runs.
        std::vector<int> previous;
        for (int i = 0; i < record->getChosenTowerCount(); ++i) previous.push_back(record->getChosenTower(i));
        // Restored picks go through selectTower, so the limit of five, the duplicate check, the
        // greying and the price apply as they do for a tap.
        for (size_t i = 0; i < previous.size(); ++i) selectTower(previous[i] * 10 + 1);
    }
    updateButtons();

    m_scrollView = CCScrollView::create();
    m_scrollView->setPosition(ccp(50, 30));
    m_scrollView->setContentOffset(ccp(0, 0), false);
    m_scrollView->setViewSize(CCSizeMake(1820, 800));

    CCLayer* strip = CCLayer::create();
    strip->setPosition(ccp(0, 0));
    for (unsigned int i = 0; i < m_items->count(); ++i) {
        ChooseItem* item = static_cast<ChooseItem*>(m_items->objectAtIndex(i));
        // Icons sit 370 apart, starting at x -785; for example, the third is at 2*370-785 = -45.
        item->setPosition(ccp(i * 370.0f - 785, -185));
        strip->addChild(item);
    }
    m_scrollView->setContainer(strip);
    m_scrollView->setTouchEnabled(false);  // this layer pages the strip itself
    m_scrollView->setDelegate(this);
    m_scrollView->setDirection(kCCScrollViewDirectionHorizontal);
    m_scrollView->setContentOffset(ccp(0, 0), false);
    addChild(m_scrollView);
    setTouchEnabled(true);

    if (m_guide) {
        // Restoring the earlier choice may already have put up a hint, so it is removed before the
        // first hint goes over the strip.
        removeFinger();
        showFinger(300, 370);
    }

    GameManager::sharedGameManager()->purgeUnusedCaches();
    return true;
}

void ChooseLayer::registerWithTouchDispatcher() {
    // The layer swallows the touches it claims, and ccTouchBegan claims every touch, so every
    // drag's start point is recorded.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kCCMenuHandlerPriority, true);
}

bool ChooseLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
    m_touchStart = touch->getLocation();
    return true;
}

void ChooseLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    float dx = touch->getLocation().x - m_touchStart.x;
    // A move of less than 10 points either way counts as a tap and does not turn the page.
    if (dx > -10 && dx < 10) return;  // a tap
    turnPage(dx);
}

void ChooseLayer::showFinger(float x, float y) {
    // Every caller first removes the shown hint or calls this only when none is shown, so m_finger
    // never loses track of a hint on screen.
    m_finger = PressNode::create();
    m_finger->setPosition(ccp(x, y));
    addChild(m_finger);
    m_finger->playFingerAnimation();
}

void ChooseLayer::removeFinger() {
    if (!m_finger) return;
    m_finger->removeFromParent();
    m_finger = NULL;
}

void ChooseLayer::selectTower(int towerId) {
    // In guide mode each pick removes the current hint. Picking 1011 puts the next hint at (650,
    // 370). For any other pick, updateButtons below may place a hint on the start button.
    if (m_guide && m_finger) removeFinger();
    if (towerId == 1011 && m_guide && !m_finger) showFinger(650, 370);

    CCObject* obj = NULL;
    // A tower that is already chosen is ignored.
    CCARRAY_FOREACH(m_chosen, obj) {
        if (static_cast<ChooseItem*>(obj)->getTowerId() == towerId) return;
    }
    if ((int)m_chosen->count() >= kMaxChosen) return;

    // The chosen copy is a separate, enabled and shrunk ChooseItem on this layer; pressing it
    // deselects the tower.
    ChooseItem* copy = ChooseItem::create(towerId);
    if (!copy) return;
    copy->setOwner(this);
    copy->setChosen(true);
    copy->setUsable(true);
    copy->shrink();
    m_chosen->addObject(copy);
    addChild(copy);

    PTLittleLevel* record = level();
    // The record keeps the base id; for example, 1011 is saved as 101.
    if (record) record->addChosenTower(towerId / 10);

    layoutChosen();

    // Every strip icon of this tower is greyed while its copy is chosen.
    CCARRAY_FOREACH(m_items, obj) {
        ChooseItem* item = static_cast<ChooseItem*>(obj);
        if (item->getTowerId() == towerId) item->setUsable(false);
    }

    // The price shown is the level-1 in-battle commission of the tower just picked, or 0 when that
    // row is missing.
    TowerLevel* row = TowerLevelManager::sharedTowerLevelManager()->findTowerLevel(towerId, 1);
    if (!row) CCLog("ChooseLayer: no price of tower %d at level 1", towerId);
    std::string price = std::to_string(row ? row->getTowerCommission() : 0);
    m_priceLabel->setString(price.c_str());

    updateButtons();
}

void ChooseLayer::deselectTower(ChooseItem* copy) {
    // Called from a copy's press, which then removes the copy, and from onReset. It re-enables the
    // strip icons, drops the id from the record and the copy from m_chosen, and resets the price
    // to 0.
    int towerId = copy->getTowerId();
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_items, obj) {
        ChooseItem* item = static_cast<ChooseItem*>(obj);
        if (item->getTowerId() == towerId) item->setUsable(true);
    }
    PTLittleLevel* record = level();
    if (record) record->removeChosenTower(towerId / 10);
    m_chosen->removeObject(copy);
    layoutChosen();
    updateButtons();
    m_priceLabel->setString("0");
}

void ChooseLayer::layoutChosen() {
    for (unsigned int i = 0; i < m_chosen->count(); ++i) {
        ChooseItem* copy = static_cast<ChooseItem*>(m_chosen->objectAtIndex(i));
        // Copies sit 264 apart from x -283 at y 378; for example, the fifth is at 4*264-283 = 773.
        copy->setPosition(ccp(i * 264.0f - 283, 378));
    }
}

void ChooseLayer::updateButtons() {
    if (m_chosen->count() > 0) {
        m_startButton->setEnabled(true);
        m_resetButton->setEnabled(true);
        // Once something is chosen, the guide hint moves to the start button, unless another hint
        // is already shown.
        if (m_guide && !m_finger) showFinger(950, 100);
    } else {
        m_startButton->setEnabled(false);
        m_resetButton->setEnabled(false);
    }
}

void ChooseLayer::turnPage(float dx) {
    // A leftward drag (negative dx) goes to the next page and a rightward one goes back. The page
    // is clamped to 0..12; for example, page 3 scrolls, animated, to offset -1110.
    m_page += dx < 0 ? 1 : -1;
    m_page = std::max(0, std::min(m_page, kLastPage));
    CCPoint offset = m_scrollView->getContentOffset();
    m_scrollView->setContentOffset(ccp(-370.0f * m_page, offset.y), true);
}

void ChooseLayer::onStart(CCObject*) {
    GameManager* gm = GameManager::sharedGameManager();
    gm->playSelectEffect();
    // A battle that cannot start on its data names the damaged file in one line on this layer,
    // above the chosen towers (the log keeps the precise fault).
    const float kNoticeY = 1190;
    const int kNoticeZ = 50;
    Difficult* difficult = gm->getDifficultByLevel(gm->getDifficulty());
    // With no row for the stored difficulty the battle is not started, and the notice names
    // conf/Difficult.xml.
    if (!difficult) {
        CCLog("ChooseLayer: no difficulty row %d; the battle is not started", gm->getDifficulty());
        DamagedFileNotice::show(this, "conf/Difficult.xml", kNoticeY, kNoticeZ);
        return;
    }
    CCScene* battle = GameScene::scene(m_levelId, difficult);
    // A null scene means the battle's data was refused, and lastRefusedFile names the file for the
    // notice.
    if (!battle) {
        CCLog("ChooseLayer: the battle of level %d cannot be set up", m_levelId);
        DamagedFileNotice::show(this, GameScene::lastRefusedFile(), kNoticeY, kNoticeZ);
        return;
    }
    CCDirector::sharedDirector()->replaceScene(battle);
    // The guide flag is cleared and flushed only after the battle scene has been handed over, so a
    // refused start keeps the guide.
    if (m_guide) {
        CCUserDefault::sharedUserDefault()->setBoolForKey(ProgressStore::kFirstOpenLittleLevel2, false);
        CCUserDefault::sharedUserDefault()->flush();
    }
}

void ChooseLayer::onReset(CCObject*) {
    GameManager::sharedGameManager()->playSelectEffect();
    // The loop walks backwards because deselectTower removes each copy from m_chosen. The retain
    // keeps the copy alive between leaving the layer and leaving the array.
    for (int i = (int)m_chosen->count() - 1; i >= 0; --i) {
        ChooseItem* copy = static_cast<ChooseItem*>(m_chosen->objectAtIndex((unsigned int)i));
        copy->retain();
        copy->removeFromParent();
        deselectTower(copy);
        copy->release();
    }
    m_resetButton->setEnabled(false);
}

void ChooseLayer::onReturn(CCObject*) {
    GameManager::sharedGameManager()->playSelectEffect();
    // Returning only removes this layer; the record keeps whatever was chosen.
    removeFromParent();
}
