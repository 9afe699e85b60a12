/*
 * Builds the level choice of one big level: a background picked by the big level's number, a
 * scroll view whose container holds one GuidepostNode per little level, a return button and, on
 * the first visit, a pointing finger. The scroll view takes no touches; this layer measures each
 * swipe itself and moves the container one 250-point row per swipe. Star counts come from
 * ProgressStore for the current difficulty and reach each guidepost through GameManager's star
 * count. A guidepost press opens ChooseLayer above the list.
 */
#include "LittlelevelScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ChooseLayer.h"
#include "GameManager.h"
#include "GuidepostNode.h"
#include "MainScene.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PressNode.h"
#include "ProgressStore.h"

USING_NS_CC;

LittlelevelScene::LittlelevelScene()
    : m_levelId(0),
      m_openChoose(false),
      m_guide(false),
      m_scrollView(NULL),
      m_page(0),
      m_maxPage(0),
      m_container(NULL),
      m_finger(NULL) {}

LittlelevelScene::~LittlelevelScene() {}

LittlelevelScene* LittlelevelScene::create(int levelId, bool openChoose) {
    LittlelevelScene* layer = new LittlelevelScene();
    // init reads both values, so they are set before it runs.
    layer->m_levelId = levelId;
    layer->m_openChoose = openChoose;
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return NULL;
}

CCScene* LittlelevelScene::scene(int levelId, bool openChoose) {
    CCScene* scene = CCScene::create();
    LittlelevelScene* layer = LittlelevelScene::create(levelId, openChoose);
    if (layer) scene->addChild(layer);
    return scene;
}

bool LittlelevelScene::init() {
    if (!CCLayer::init()) return false;

    // Stays true until the first guidepost press clears it in onGuidepost; while it is true a
    // finger points at the list.
    m_guide = CCUserDefault::sharedUserDefault()->getBoolForKey(ProgressStore::kFirstOpenLittleLevel1);

    // The thousands give the big level: level 3012 picks bg3.png.
    std::string file = "UI/chooseLevel/bg" + std::to_string(m_levelId / 1000) + ".png";
    CCSprite* background = CCSprite::create(file.c_str());
    background->setScale(2.0f);
    background->setAnchorPoint(ccp(0, 0.5f));
    background->setPosition(ccp(0, 640));
    addChild(background);

    m_scrollView = CCScrollView::create();
    m_scrollView->setPosition(ccp(0, 250));
    m_scrollView->setContentOffset(ccp(0, 0), false);
    m_scrollView->setViewSize(CCSizeMake(1920, 730));

    m_container = CCLayer::create();
    m_container->setAnchorPoint(ccp(0, 0.5f));
    m_container->setPosition(ccp(0, 0));
    m_container->setContentSize(background->getContentSize());

    buildGuideposts();

    m_scrollView->setContainer(m_container);
    m_scrollView->setTouchEnabled(false);  // this screen pages the list itself
    m_scrollView->setDelegate(this);
    m_scrollView->setDirection(kCCScrollViewDirectionVertical);
    m_scrollView->setContentOffset(ccp(0, 0), false);
    m_page = 0;
    addChild(m_scrollView);

    CocosDenshion::SimpleAudioEngine::sharedEngine()->playBackgroundMusic("music/bg3.mp3", true);

    CCMenuItemImage* back = CCMenuItemImage::create("UI/chooseLevel/return.png", "UI/chooseLevel/return.png", this,
                                                    menu_selector(LittlelevelScene::onReturn));
    back->setPosition(ccp(800, 570));
    back->setScale(2.0f);
    addChild(CCMenu::create(back, NULL));

    // Opened after the list's own buttons, so that it takes their touches while it is up.
    if (m_openChoose) openChooseLayer(m_levelId);

    if (m_guide) {
        // The finger is kept so that onGuidepost can remove it.
        m_finger = PressNode::create();
        m_finger->setPosition(ccp(450, 800));
        addChild(m_finger);
        m_finger->playFingerAnimation();
    }

    GameManager::sharedGameManager()->purgeUnusedCaches();
    return true;
}

void LittlelevelScene::buildGuideposts() {
    GameManager* gm = GameManager::sharedGameManager();
    // Without its big level the list stays empty and m_maxPage 0 keeps it from paging.
    PTBigLevel* big = PTLevelManager::sharedPTLevelManager()->findBigLevel(m_levelId / 1000);
    if (!big) {
        CCLog("LittlelevelScene: no big level %d", m_levelId / 1000);
        m_maxPage = 0;
        return;
    }
    int n = big->getLittleLevelCount();
    // The first two rows need no paging, and each further full row adds one page: 15 levels give 3
    // rows and pages 0 to 1, while 10 or fewer give page 0 only.
    m_maxPage = std::max(n / 5 - 2, 0);

    std::vector<int> ids;
    // Little levels are numbered from 1 after the big level's thousands: big level 3 gives 3001,
    // 3002 and on.
    for (int i = 0; i < n; ++i) ids.push_back(big->getBigLevelID() * 1000 + i + 1);
    std::vector<int> counts = ProgressStore::sharedProgressStore()->readStarCounts(gm->getDifficulty(), ids);

    for (int i = 0; i < n; ++i) {
        // GuidepostNode::init reads this count, so it is set anew before each create.
        gm->setStarCount(counts[i]);
        GuidepostNode* node = GuidepostNode::create(ids[i]);
        if (!node) continue;
        node->setOwner(this);
        // Five columns 290 apart from x 380 to 1540, and rows 250 apart going down from y 620, the
        // same step turnPage scrolls by.
        node->setPosition(ccp((i % 5) * 290 + 380, 620 - (i / 5) * 250));
        m_container->addChild(node, 5);
    }
    // The last level's count is not left behind in GameManager.
    gm->setStarCount(0);
}

void LittlelevelScene::onEnter() {
    CCLayer::onEnter();
    // Not swallowing, so the touches it records for swipes still reach other delegates.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 1, false);
}

void LittlelevelScene::onExit() {
    // Removing the delegate here matches its registration in onEnter.
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    CCLayer::onExit();
}

bool LittlelevelScene::ccTouchBegan(CCTouch* touch, CCEvent*) {
    m_touchStart = touch->getLocation();
    return true;
}

void LittlelevelScene::ccTouchMoved(CCTouch*, CCEvent*) {}

// Any vertical difference between the start and end of a touch turns a page; a touch that ends at
// the same height does nothing.
void LittlelevelScene::ccTouchEnded(CCTouch* touch, CCEvent*) { turnPage(touch->getLocation().y - m_touchStart.y); }

void LittlelevelScene::ccTouchCancelled(CCTouch*, CCEvent*) {}

void LittlelevelScene::turnPage(float dy) {
    if (dy > 0) {
        m_page = std::min(m_page + 1, m_maxPage);
    } else if (dy < 0) {
        m_page = std::max(m_page - 1, 0);
    } else {
        return;
    }
    CCPoint offset = m_scrollView->getContentOffset();
    // The offset rises by 250 per page, animated: page 2 gives an offset y of 500.
    m_scrollView->setContentOffset(ccp(offset.x, m_page * 250), true);
}

void LittlelevelScene::openChooseLayer(int levelId) {
    ChooseLayer* layer = ChooseLayer::create(levelId);
    if (layer) addChild(layer, 5);
}

void LittlelevelScene::onGuidepost(int levelId) {
    // Only the first press while the finger is up clears the guide flag and saves it, so the
    // finger does not come back on the next visit.
    if (m_guide && m_finger) {
        m_finger->removeFromParent();
        m_finger = NULL;
        CCUserDefault::sharedUserDefault()->setBoolForKey(ProgressStore::kFirstOpenLittleLevel1, false);
        CCUserDefault::sharedUserDefault()->flush();
    }
    openChooseLayer(levelId);
}

void LittlelevelScene::onReturn(CCObject*) {
    GameManager* gm = GameManager::sharedGameManager();
    gm->playSelectEffect();
    CCDirector::sharedDirector()->replaceScene(MainScene::scene());
    // The caches are purged after the new scene has been asked for.
    gm->purgeUnusedCaches();
}
