/*
 * Builds the end-of-battle panel. create stores the result, init lays out the shade, title, star
 * slots, score and buttons, and on a win saveVictory uploads the points, adds the earned stars and
 * keeps the unlock flags the progress store returns. update counts the score up each frame. The
 * buttons use those flags through returnScene, restart the battle through the parent scene, or
 * open the next level.
 */
#include "BattleEndLayer.h"

#include <cstdio>

#include "CCArmature.h"
#include "CCLabelAtlas.h"
#include "DifficultScene.h"
#include "DownLoadManager.h"
#include "GameManager.h"
#include "GameScene.h"
#include "LabelFit.h"
#include "LittlelevelScene.h"
#include "MainScene.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "ProgressStore.h"
#include "SimpleAudioEngine.h"
#include "StarItem.h"
#include "UiNodes.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

namespace {

const float kScale = 2.0f;
// Left, raised middle and right star slots; earned star k is placed at slot k - 1, over the grey
// star.
const CCPoint kSlotPositions[3] = {ccp(-300, 300), ccp(0, 350), ccp(300, 300)};
const CCPoint kScorePosition(60, -153);
// The score frame (the 40-pixel picture at scale x 10) ends at x 200; the score starts at 60
// and keeps a margin of 16 to that end, shrinking when its digits would not.
const float kScoreMaxWidth = 200 - kScorePosition.x - 16;
const float kDigitHeight = 33;

// The big level is found by levelId / 1000, so id 2005 looks in big level 2; levelId % 1000 (here
// 5) is the place within it. Callers null-check the result.
PTBigLevel* bigLevelOf(int levelId) { return PTLevelManager::sharedPTLevelManager()->findBigLevel(levelId / 1000); }

// Whether the catalogue has the level.
bool isKnownLevel(int levelId) {
    PTBigLevel* big = bigLevelOf(levelId);
    // This is false when either the big level or the little level is missing, so callers fall back
    // to the current level.
    return big && big->findLittleLevel(levelId) != NULL;
}

}  // namespace

BattleEndLayer::BattleEndLayer()
    : m_levelId(0),
      m_win(false),
      m_openedDifficulty(false),
      m_openedBigLevel(false),
      m_openedLittleLevel(false),
      m_finishedLastLevel(false),
      m_replayedLevel(false),
      m_stars(0),
      m_points(0),
      m_shownPoints(0),
      m_scoreLabel(NULL),
      m_starEffect(NULL),
      m_returnMenu(NULL),
      m_restartMenu(NULL),
      m_nextMenu(NULL),
      m_saved(false) {
    m_starSlots[0] = m_starSlots[1] = m_starSlots[2] = NULL;
}

// The result fields are set before init, because init reads m_win and saveVictory reads the level,
// stars and points. On a failed init the layer is deleted and null returned.
BattleEndLayer* BattleEndLayer::create(bool win, int levelId, int stars, int points) {
    BattleEndLayer* layer = new BattleEndLayer();
    layer->m_win = win;
    layer->m_levelId = levelId;
    layer->m_stars = stars;
    layer->m_points = (float)points;
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return NULL;
}

CCSprite* BattleEndLayer::addPicture(const char* file, const CCPoint& position, float scaleX, float scaleY) {
    return UiNodes::addPicture(this, file, position, scaleX, scaleY);
}

CCMenu* BattleEndLayer::addButton(const char* picture, const CCPoint& position, SEL_MenuHandler handler) {
    return UiNodes::addButton(this, picture, picture, kScale, position, this, handler);
}

bool BattleEndLayer::init() {
    if (!CCLayer::init()) return false;
    m_openedDifficulty = false;
    m_openedBigLevel = false;
    m_openedLittleLevel = false;
    m_finishedLastLevel = false;
    m_replayedLevel = false;
    m_shownPoints = 0;

    // A black picture scaled 100 times at opacity 150 of 255 dims the whole battle behind the
    // panel.
    CCSprite* shade = addPicture("UI/battleEnd/black.png", ccp(0, 0), 100, 100);
    shade->setOpacity(150);
    addPicture(m_win ? "UI/battleEnd/succeed.png" : "UI/battleEnd/failure.png", ccp(0, 80), kScale, kScale);
    for (int i = 0; i < 3; ++i) {
        m_starSlots[i] = addPicture("UI/battleEnd/failurestar.png", kSlotPositions[i], kScale, kScale);
    }
    addPicture("UI/battleEnd/di.png", ccp(0, -120), 10, 9);
    addPicture("UI/battleEnd/score.png", ccp(-80, -120), kScale, kScale);
    // The atlas uses 27x33 digit cells starting at '0'. It is then set through setScoreText so the
    // scale and position rules apply from the start.
    m_scoreLabel = CCLabelAtlas::create("1", "UI/toolBar/UINumber.png", 27, 33, '0');
    m_scoreLabel->setPosition(kScorePosition);
    addChild(m_scoreLabel);
    setScoreText("1");
    scheduleUpdate();

    if (!m_win) {
        m_returnMenu = addButton("UI/battleEnd/reture.png", ccp(-130, -300), menu_selector(BattleEndLayer::onReturn));
        m_restartMenu =
            addButton("UI/battleEnd/restart.png", ccp(130, -300), menu_selector(BattleEndLayer::onRestart));
        // A defeat shows a red 0 and gets no next button, so m_nextMenu stays null.
        m_scoreLabel->setColor(ccc3(255, 0, 0));
        setScoreText("0");
        SimpleAudioEngine::sharedEngine()->playEffect("music/failure2.mp3");
    } else {
        saveVictory();
    }

    setTouchEnabled(true);
    return true;
}

void BattleEndLayer::saveVictory() {
    GameManager* gm = GameManager::sharedGameManager();
    CCLog("BattleEndLayer: level %d won with %d stars; furthest level %d", m_levelId, m_stars,
          gm->getUnlockedLittleLevel());

    // The points go to the server; nothing waits for the answer.
    gm->setUpdateIntegral((int)m_points);
    // The upload is created, then started, after its amount was set on the game manager.
    DownLoadManager::sharedDownLoadManager()->createUpdateIntegral();
    DownLoadManager::sharedDownLoadManager()->startUpdateIntegral();

    m_returnMenu = addButton("UI/battleEnd/reture.png", ccp(-220, -300), menu_selector(BattleEndLayer::onReturn));
    m_restartMenu = addButton("UI/battleEnd/restart.png", ccp(0, -300), menu_selector(BattleEndLayer::onRestart));
    m_nextMenu = addButton("UI/battleEnd/next.png", ccp(220, -300), menu_selector(BattleEndLayer::onNext));

    // Adds one StarItem per earned star, capped at three so it cannot index past the slots. For
    // example, 2 stars gives items 1 and 2 at the left and middle slots.
    for (int k = 1; k <= m_stars && k <= 3; ++k) {
        StarItem* star = StarItem::create(k);
        star->setPosition(kSlotPositions[k - 1]);
        addChild(star);
        m_starItems.push_back(star);
    }

    // The stars, then whatever the win opens (the next level, chapter or difficulty).
    ProgressStore::WinResult result = ProgressStore::sharedProgressStore()->recordWin(m_levelId, m_stars);
    m_openedLittleLevel = result.openedLittleLevel;
    m_openedBigLevel = result.openedBigLevel;
    m_openedDifficulty = result.openedDifficulty;
    m_finishedLastLevel = result.finishedLastLevel;
    m_replayedLevel = result.replayedLevel;
    m_saved = result.saved;
    if (m_openedDifficulty || m_finishedLastLevel) CCLog("---%d--", gm->getDifficulty());

    SimpleAudioEngine::sharedEngine()->playEffect("music/secceed.mp3");
}

bool BattleEndLayer::ccTouchBegan(CCTouch*, CCEvent*) { return true; }
void BattleEndLayer::ccTouchMoved(CCTouch*, CCEvent*) {}
void BattleEndLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

// Registered after every other menu of the battle and before its own buttons: it takes
// every touch its buttons do not.
void BattleEndLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kCCMenuHandlerPriority, true);
}

void BattleEndLayer::update(float dt) {
    if (!m_win) return;
    // Counts up 10 points a second; at 60 frames a second, each frame adds about 0.17.
    m_shownPoints += 10 * dt;
    // The text changes only while the count is below points + 1. For 25 points, it stops at 26
    // with 25 as the last text drawn.
    if (m_points + 1 > m_shownPoints) {
        char text[16];
        snprintf(text, sizeof(text), "%d", (int)m_shownPoints);
        setScoreText(text);
    }
}

void BattleEndLayer::setScoreText(const char* text) {
    m_scoreLabel->setString(text);
    // The width limit, 200 - 60 - 16 = 124, is passed halved (62), and whatever scale the fit
    // leaves is then doubled.
    fitLabelWidth(m_scoreLabel, kScoreMaxWidth / kScale);
    float scale = m_scoreLabel->getScale() * kScale;
    // For example, a fitted scale of 1.5 raises the label 33 × (2 - 1.5) / 2 = 8.25 above its base
    // y of -153.
    m_scoreLabel->setScale(scale);
    // A shrunk score keeps its middle on the frame's middle line.
    m_scoreLabel->setPosition(ccp(kScorePosition.x, kScorePosition.y + kDigitHeight * (kScale - scale) / 2));
}

void BattleEndLayer::showStarEffect(int index) {
    // The effect plays only for the star whose index equals the earned count, and only once, since
    // later calls return while the armature exists.
    if (index != m_stars || m_starEffect) return;
    CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
        "UI/battleEnd/AnimMapUIwinTX10.png", "UI/battleEnd/AnimMapUIwinTX10.plist",
        "UI/battleEnd/AnimMapUIwinTX1.ExportJson");
    m_starEffect = CCArmature::create("AnimMapUIwinTX1");
    m_starEffect->setPosition(ccp(0, 0));
    m_starEffect->setScale(kScale);
    m_starEffect->getAnimation()->playByIndex(0);
    addChild(m_starEffect, 2);
}

CCScene* BattleEndLayer::returnScene() const {
    PTBigLevel* big = bigLevelOf(m_levelId);
    // A defeat, or a level the catalogue does not know: back to the level's own choice.
    if (!m_win || !big || m_levelId % 1000 > big->getLittleLevelCount()) {
        return LittlelevelScene::scene(m_levelId, false);
    }
    // The next level is the id plus one, for example 2005 to 2006. When the catalogue lacks it,
    // the current level's choice is shown instead.
    int next = m_levelId + 1;
    if (m_openedLittleLevel) return LittlelevelScene::scene(isKnownLevel(next) ? next : m_levelId, false);
    if (m_openedBigLevel) return MainScene::scene();
    if (m_openedDifficulty || m_finishedLastLevel) return DifficultScene::scene();
    if (m_replayedLevel) {
        if (m_levelId % 1000 == big->getLittleLevelCount()) return MainScene::scene();
        return LittlelevelScene::scene(isKnownLevel(next) ? next : m_levelId, false);
    }
    // Nothing was opened (the win could not be recorded): stay with the level.
    return LittlelevelScene::scene(m_levelId, false);
}

void BattleEndLayer::onReturn(CCObject*) {
    GameManager::sharedGameManager()->playSelectEffect();
    // A defeat had paused the director.
    CCDirector::sharedDirector()->resume();
    CCScene* next = returnScene();
    if (PTBigLevel* big = bigLevelOf(m_levelId)) {
        if (PTLittleLevel* level = big->findLittleLevel(m_levelId)) level->removeAllChosenTowers();
    }
    CCDirector::sharedDirector()->replaceScene(next);
}

void BattleEndLayer::onRestart(CCObject*) {
    GameManager::sharedGameManager()->playSelectEffect();
    CCDirector::sharedDirector()->resume();
    // The replay removes this panel; keep it alive to the end of the handler.
    retain();
    autorelease();
    // restart is reached only when the parent is a GameScene; otherwise the button only plays the
    // sound and resumes the director.
    if (GameScene* scene = dynamic_cast<GameScene*>(getParent())) scene->restart();
}

void BattleEndLayer::onNext(CCObject* sender) {
    int next = m_levelId + 1;
    // Goes straight to the next level only after a win that opened it and when the catalogue knows
    // that level. Every other case falls to onReturn, which plays its own sound, so the sound is
    // played once.
    if (m_win && m_openedLittleLevel && isKnownLevel(next)) {
        GameManager::sharedGameManager()->playSelectEffect();
        CCDirector::sharedDirector()->replaceScene(LittlelevelScene::scene(next, true));
        return;
    }
    onReturn(sender);
}
