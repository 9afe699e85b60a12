/*
 * Builds the chapter map: four chapter buttons placed from one table, the roads, a lock over each
 * chapter beyond the furthest opened one, a full-screen overlay kept hidden at zero opacity, an
 * optional guide finger, and two clouds that slide apart. A chapter press goes through
 * pressBigLevel, which stores the id, lets showBigLevel fade in the overlay and add a
 * MainSceneNode picture, shows it and turns touches on. A touch that ends then hides the picture
 * and fades the overlay out. m_popup and the overlay's visibility together decide whether a new
 * picture may open, and the picture resets both through hideOverlay and onPopupHidden once it has
 * closed.
 */
#include "MainScene.h"

#include "DifficultScene.h"
#include "GameManager.h"
#include "MainSceneNode.h"
#include "PressNode.h"
#include "ProgressStore.h"

USING_NS_CC;

namespace {
// One chapter button: its id (1 to 4, stored at m_buttons[id - 1]), its normal and disabled
// images, its position (reused for its lock) and its press handler.
struct BigLevelButton {
    int bigLevelId;
    const char* normal;
    const char* disabled;
    float x, y;
    SEL_MenuHandler handler;
};
}  // namespace

MainScene::MainScene()
    : m_bigLevelId(0),
      m_guide(false),
      m_popup(NULL),
      m_overlay(NULL),
      m_cloudLeft(NULL),
      m_cloudRight(NULL),
      m_finger(NULL) {
    // All four slots start null; init fills each one from the button table by id.
    for (int i = 0; i < 4; ++i) m_buttons[i] = NULL;
}

MainScene::~MainScene() {}

CCScene* MainScene::scene() {
    CCScene* scene = CCScene::create();
    MainScene* layer = MainScene::create();
    if (layer) scene->addChild(layer);
    return scene;
}

bool MainScene::isBigLevelLocked(int furthestLevelId, int bigLevelId) {
    // The thousands part of a level id is its chapter. With furthest 2005, p is 2, so chapters 3
    // and 4 are locked; a p outside 1 to 3 locks nothing.
    int p = furthestLevelId / 1000;
    return p >= 1 && p <= 3 && bigLevelId > p;
}

bool MainScene::init() {
    if (!CCLayer::init()) return false;

    // The stored flag turns on the guide finger; MainSceneNode::onPicture writes it false once a
    // picture is pressed during the guide.
    m_guide = CCUserDefault::sharedUserDefault()->getBoolForKey(ProgressStore::kFirstOpenMainScene);
    m_popup = NULL;

    CCSprite* background = CCSprite::create("UI/MainScene/bg.png");
    background->setPosition(ccp(960, 640));
    background->setScale(2.0f);
    addChild(background);

    // The table lists chapter 4 before 3, which only changes the order the menus are added;
    // m_buttons stays indexed by id.
    const BigLevelButton buttons[] = {
        {1, "UI/MainScene/bigbg1.png", "UI/MainScene/bigbg1a.png", 360, 820, menu_selector(MainScene::onBigLevel1)},
        {2, "UI/MainScene/bigbg2.png", "UI/MainScene/bigbg2a.png", 1200, 960, menu_selector(MainScene::onBigLevel2)},
        {4, "UI/MainScene/bigbg4.png", "UI/MainScene/bigbg4a.png", 1680, 460, menu_selector(MainScene::onBigLevel4)},
        {3, "UI/MainScene/bigbg3.png", "UI/MainScene/bigbg3a.png", 900, 440, menu_selector(MainScene::onBigLevel3)},
    };
    for (const BigLevelButton& b : buttons) {
        // The disabled image shows once the lock pass below calls setEnabled(false).
        CCMenuItemImage* item = CCMenuItemImage::create(b.normal, b.normal, b.disabled, this, b.handler);
        item->setScale(2.0f);
        CCMenu* menu = CCMenu::create(item, NULL);
        menu->setPosition(ccp(b.x, b.y));
        addChild(menu);
        m_buttons[b.bigLevelId - 1] = item;
    }

    CCMenuItemImage* back = CCMenuItemImage::create("UI/chooseLevel/return.png", "UI/chooseLevel/return.png", this,
                                                    menu_selector(MainScene::onReturn));
    back->setPosition(ccp(800, 570));
    back->setScale(2.0f);
    addChild(CCMenu::create(back, NULL));

    const struct {
        const char* file;
        float x, y;
    } roads[] = {{"UI/MainScene/road3.png", 740, 840},
                 {"UI/MainScene/road2.png", 1300, 740},
                 {"UI/MainScene/road1.png", 1260, 340}};
    for (const auto& r : roads) {
        CCSprite* road = CCSprite::create(r.file);
        road->setScale(2.0f);
        road->setPosition(ccp(r.x, r.y));
        addChild(road);
    }

    // Locks are added after the buttons and roads, so at the same z order they draw on top of
    // them.
    int furthest = GameManager::sharedGameManager()->getUnlockedLittleLevel();
    for (const BigLevelButton& b : buttons) {
        if (!isBigLevelLocked(furthest, b.bigLevelId)) continue;
        CCSprite* lock = CCSprite::create("UI/MainScene/lock.png");
        lock->setScale(2.0f);
        lock->setPosition(ccp(b.x, b.y));
        addChild(lock);
        m_buttons[b.bigLevelId - 1]->setEnabled(false);
    }

    // Scaled to cover the whole screen and kept invisible at opacity 0, so the fade-in in
    // showBigLevel starts from transparent.
    m_overlay = CCSprite::create("UI/MainScene/bg2.png");
    m_overlay->setPosition(ccp(960, 640));
    m_overlay->setScaleX(1000);
    m_overlay->setScaleY(1500);
    addChild(m_overlay);
    m_overlay->setVisible(false);
    m_overlay->setOpacity(0);

    if (m_guide) {
        m_finger = PressNode::create();
        m_finger->setPosition(ccp(360, 820));
        addChild(m_finger);
        m_finger->playFingerAnimation();
    }

    addClouds();
    return true;
}

void MainScene::addClouds() {
    m_cloudLeft = CCSprite::create("UI/MainScene/cloud1.png");
    m_cloudRight = CCSprite::create("UI/MainScene/cloud2.png");
    m_cloudLeft->setScale(4.0f);
    m_cloudRight->setScale(4.0f);
    m_cloudLeft->setPosition(ccp(910, 590));
    m_cloudRight->setPosition(ccp(1460, 640));
    addChild(m_cloudLeft);
    addChild(m_cloudRight);
    // The clouds start over the middle of the map and move off to the left and right, uncovering
    // it.
    m_cloudLeft->runAction(CCMoveTo::create(1.5f, ccp(-1000, 640)));
    m_cloudRight->runAction(CCMoveTo::create(1.8f, ccp(2800, 640)));
}

CCMenuItem* MainScene::getBigLevelButton(int bigLevelId) const {
    // Ids outside 1 to 4 give NULL instead of reading past the array.
    if (bigLevelId < 1 || bigLevelId > 4) return NULL;
    return m_buttons[bigLevelId - 1];
}

void MainScene::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 2, true);
}

void MainScene::pressBigLevel(int bigLevelId) {
    bool firstChapter = bigLevelId == 1;
    // During the guide, a press on chapter 1 takes the finger off its button and, once the picture
    // opens, puts a new finger at (1060, 600) over the picture.
    if (firstChapter && m_guide && m_finger) {
        m_finger->removeFromParent();
        m_finger = NULL;
    }
    m_bigLevelId = bigLevelId;
    showBigLevel();
    if (m_popup) m_popup->show();
    // Touches go on so that the next touch to end closes the picture; MainSceneNode::hide turns
    // them off again.
    setTouchEnabled(true);
    if (firstChapter && m_guide) {
        m_finger = PressNode::create();
        m_finger->setPosition(ccp(1060, 600));
        addChild(m_finger);
        m_finger->playFingerAnimation();
    }
}

void MainScene::onBigLevel1(CCObject*) { pressBigLevel(1); }
void MainScene::onBigLevel2(CCObject*) { pressBigLevel(2); }
void MainScene::onBigLevel3(CCObject*) { pressBigLevel(3); }
void MainScene::onBigLevel4(CCObject*) { pressBigLevel(4); }

void MainScene::onReturn(CCObject*) {
    GameManager* gm = GameManager::sharedGameManager();
    gm->playSelectEffect();
    CCDirector::sharedDirector()->replaceScene(DifficultScene::scene());
    gm->purgeUnusedCaches();
}

void MainScene::showBigLevel() {
    // The overlay stays visible from opening until the picture's onHidden calls hideOverlay, so a
    // hidden overlay means no picture is live and any leftover pointer is dropped; while a picture
    // is open or still closing the call does nothing, so pictures cannot stack.
    if (!m_overlay->isVisible()) m_popup = NULL;
    if (m_popup || m_overlay->isVisible()) return;  // a picture is shown or still closing
    CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect("music/select.mp3");
    m_overlay->setVisible(true);
    m_overlay->runAction(CCFadeIn::create(0.2f));
    m_popup = MainSceneNode::create(m_bigLevelId);
    m_popup->setOwner(this);
    m_popup->setPosition(ccp(0, -70));
    addChild(m_popup);
}

void MainScene::hideOverlay() { m_overlay->setVisible(false); }

void MainScene::onPopupHidden(MainSceneNode* node) {
    // Only the current picture clears the pointer, so an older node cannot drop a newer one.
    if (m_popup == node) m_popup = NULL;
}

bool MainScene::ccTouchBegan(CCTouch*, CCEvent*) {
    if (m_guide && m_finger) {
        m_finger->removeFromParent();
        m_finger = NULL;
    }
    // Claiming every touch is what makes ccTouchEnded run for it.
    return true;
}

void MainScene::ccTouchMoved(CCTouch*, CCEvent*) {}

void MainScene::ccTouchEnded(CCTouch*, CCEvent*) {
    // Skips a picture that is already closing, so hide and the fade-out do not start twice.
    if (m_popup && !m_popup->isClosing()) {
        m_popup->hide();
        m_overlay->runAction(CCFadeOut::create(0.2f));
    }
}

void MainScene::ccTouchCancelled(CCTouch*, CCEvent*) {}
