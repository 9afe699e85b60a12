/*
 * Builds the difficulty screen and handles its taps. init raises the game manager's unlocked
 * difficulty from the progress store and lays out three buttons that start hidden and disabled. It
 * enables those up to the unlocked level, checks the difficulty table and subscribes to the two
 * points notifications before the intro plays. A difficulty tap stores the choice and its furthest
 * level, then replaces the scene with the main screen. The score tap only starts a request; its
 * answer comes back later as a notification that shows the points or a failure text, which fade in
 * and out.
 */
#include "DifficultScene.h"

#include <string>

#include "AnalysisDifficultXML.h"
#include "DamagedFileNotice.h"
#include "DownLoadManager.h"
#include "GameManager.h"
#include "LabelFit.h"
#include "MainScene.h"
#include "NetNotifications.h"
#include "ProgressStore.h"

USING_NS_CC;

namespace {
const char* const kFailureText = "获取游戏积分失败，请检测网络";
// The points label is drawn at three times its atlas size, so its width limit is divided by this
// before fitting.
const float kScoreScale = 3.0f;
// The widest text the points box holds: its dark well (480 of the picture's 520 pixels, shown
// at scale 2.2) less a margin of 24 on each side. The points and the failure notice keep their
// size when they fit and shrink when they do not.
const float kScoreTextWidth = 480 * 2.2f - 2 * 24;

// Puts one image button at scale 2 inside its own menu at `at`; the same picture serves as normal
// and selected. Buttons the screen never disables get null for `disabled`.
CCMenuItemImage* addButton(CCLayer* layer, const char* normal, const char* disabled, SEL_MenuHandler handler,
                           const CCPoint& at) {
    CCMenuItemImage* item = CCMenuItemImage::create(normal, normal, disabled, layer, handler);
    item->setScale(2.0f);
    CCMenu* menu = CCMenu::create(item, NULL);
    menu->setPosition(at);
    layer->addChild(menu);
    return item;
}
}  // namespace

DifficultScene::DifficultScene()
    : m_scoreBackground(NULL),
      m_scoreLabel(NULL),
      m_failureLabel(NULL),
      m_difficultyButton1(NULL),
      m_difficultyButton2(NULL),
      m_difficultyButton3(NULL) {}

// The observers added in init are removed together with the layer, so the notification center no
// longer holds this object once it is gone.
DifficultScene::~DifficultScene() {
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    center->removeObserver(this, NetNotifications::kGetIntegral);
    center->removeObserver(this, NetNotifications::kNoGetIntegral);
}

CCScene* DifficultScene::scene() {
    CCScene* scene = CCScene::create();
    DifficultScene* layer = DifficultScene::create();
    if (layer) scene->addChild(layer);
    return scene;
}

bool DifficultScene::init() {
    if (!CCLayer::init()) return false;

    GameManager* gm = GameManager::sharedGameManager();
    ProgressStore* store = ProgressStore::sharedProgressStore();
    // Only ever raised here: a lower value left by an earlier screen stays.
    if (store->isDifficultyOpen(2)) {
        gm->setUnlockedDifficulty(2);
        // Difficulty 3 is only looked at once 2 is open, so an open 3 with a closed 2 unlocks
        // nothing here.
        if (store->isDifficultyOpen(3)) gm->setUnlockedDifficulty(3);
    }

    CCSprite* background = CCSprite::create("UI/chooseDifficult/bg.png");
    background->setPosition(ccp(960, 640));
    background->setScale(2.0f);
    addChild(background);

    m_difficultyButton1 = addButton(this, "UI/chooseDifficult/1.png", NULL,
                                    menu_selector(DifficultScene::onDifficulty1), ccp(300, 200));
    // Stays transparent until playButtonsIntro fades it in.
    m_difficultyButton1->setOpacity(0);

    m_difficultyButton2 = addButton(this, "UI/chooseDifficult/2.png", "UI/chooseDifficult/a2.png",
                                    menu_selector(DifficultScene::onDifficulty2), ccp(940, 330));
    m_difficultyButton2->setOpacity(0);
    m_difficultyButton2->setEnabled(false);

    m_difficultyButton3 = addButton(this, "UI/chooseDifficult/3.png", "UI/chooseDifficult/a3.png",
                                    menu_selector(DifficultScene::onDifficulty3), ccp(1550, 250));
    m_difficultyButton3->setOpacity(0);
    m_difficultyButton3->setEnabled(false);

    addButton(this, "UI/chooseDifficult/score.png", NULL, menu_selector(DifficultScene::onScore), ccp(200, 1130));

    // An unlocked value of 3 enables both upper buttons; any value other than 2 or 3 leaves only
    // difficulty 1 pressable.
    if (gm->getUnlockedDifficulty() == 3) {
        m_difficultyButton3->setEnabled(true);
        m_difficultyButton2->setEnabled(true);
    } else if (gm->getUnlockedDifficulty() == 2) {
        m_difficultyButton2->setEnabled(true);
    }

    // Without its rows no battle can start: a damaged or empty table is named on screen now,
    // in the open sky between the title and the buttons.
    if (!AnalysisDifficultXML::create("conf/Difficult.xml") || !gm->getDifficultByLevel(1)) {
        DamagedFileNotice::show(this, "conf/Difficult.xml", 620, 50);
    }

    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    // These stay subscribed for the layer's whole life, because onScore only starts the request
    // and its answer arrives later as one of these two notifications.
    center->addObserver(this, callfuncO_selector(DifficultScene::onIntegralReceived), NetNotifications::kGetIntegral,
                        NULL);
    center->addObserver(this, callfuncO_selector(DifficultScene::onIntegralFailed), NetNotifications::kNoGetIntegral,
                        NULL);

    playButtonsIntro();
    gm->purgeUnusedCaches();
    return true;
}

CCMenuItem* DifficultScene::getDifficultyButton(int difficulty) const {
    switch (difficulty) {
        case 1: return m_difficultyButton1;
        case 2: return m_difficultyButton2;
        case 3: return m_difficultyButton3;
        default: return NULL;
    }
}

void DifficultScene::playButtonsIntro() {
    const float delays[] = {0.15f, 0.35f, 0.55f};
    // The buttons appear 0.2 seconds apart: each waits its delay, grows to 2.2 while fading in
    // over 0.1 seconds, then settles back to its base scale of 2.
    for (int i = 0; i < 3; ++i) {
        CCMenuItem* button = getDifficultyButton(i + 1);
        button->runAction(CCSequence::create(
            CCDelayTime::create(delays[i]),
            CCSpawn::create(CCScaleTo::create(0.1f, 2.2f), CCFadeIn::create(0.1f), NULL),
            CCScaleTo::create(0.1f, 2.0f), NULL));
    }
}

void DifficultScene::chooseDifficulty(int difficulty) {
    GameManager* gm = GameManager::sharedGameManager();
    gm->playSelectEffect();
    gm->setDifficulty(difficulty);
    // The unlocked little level comes from the progress of the chosen difficulty and is set before
    // MainScene is built.
    gm->setUnlockedLittleLevel(ProgressStore::sharedProgressStore()->furthestLevel(difficulty));
    CCDirector::sharedDirector()->replaceScene(MainScene::scene());
}

void DifficultScene::onDifficulty1(CCObject*) { chooseDifficulty(1); }
void DifficultScene::onDifficulty2(CCObject*) { chooseDifficulty(2); }
void DifficultScene::onDifficulty3(CCObject*) { chooseDifficulty(3); }

void DifficultScene::onScore(CCObject*) {
    GameManager::sharedGameManager()->playSelectEffect();
    DownLoadManager* manager = DownLoadManager::sharedDownLoadManager();
    manager->createGetIntegral();
    manager->startGetIntegral();
}

void DifficultScene::onIntegralReceived(CCObject*) {
    // A second answer removes the earlier box and points, so they are not stacked on top of each
    // other.
    if (m_scoreLabel) {
        if (m_scoreBackground) m_scoreBackground->removeFromParent();
        m_scoreLabel->removeFromParent();
        m_scoreBackground = NULL;
        m_scoreLabel = NULL;
    }
    m_scoreBackground = CCSprite::create("UI/chooseDifficult/scoreBG.png");
    m_scoreBackground->setScale(2.2f);
    m_scoreBackground->setPosition(ccp(960, 760));
    addChild(m_scoreBackground);
    m_scoreBackground->setOpacity(0);

    std::string points = std::to_string(GameManager::sharedGameManager()->getIntegral());
    // The atlas has cells of 27 by 33 pixels, the first one standing for '0'.
    m_scoreLabel = CCLabelAtlas::create("0", "UI/toolBar/UINumber.png", 27, 33, '0');
    m_scoreLabel->setString(points.c_str());
    // The label is fitted at its own scale against 1008 / 3 = 336, then multiplied by 3. If
    // fitting leaves a scale of 0.8, the label ends at 2.4 and spans at most 1008 units.
    fitLabelWidth(m_scoreLabel, kScoreTextWidth / kScoreScale);
    m_scoreLabel->setScale(m_scoreLabel->getScale() * kScoreScale);
    m_scoreLabel->setColor(ccc3(255, 255, 0));
    m_scoreLabel->setAnchorPoint(ccp(0.5f, 0.5f));
    m_scoreLabel->setPosition(ccp(960, 650));
    addChild(m_scoreLabel);
    m_scoreLabel->setOpacity(0);
    fadeScore();
}

void DifficultScene::fadeScore() {
    m_scoreLabel->runAction(
        CCSequence::create(CCFadeIn::create(1.0f), CCDelayTime::create(2.0f), CCFadeOut::create(1.0f), NULL));
    // The box fades in 0.2 seconds sooner and waits 0.2 seconds longer than the points, so both
    // start fading out at 3 seconds and are gone at 4.
    m_scoreBackground->runAction(
        CCSequence::create(CCFadeIn::create(0.8f), CCDelayTime::create(2.2f), CCFadeOut::create(1.0f), NULL));
}

void DifficultScene::onIntegralFailed(CCObject*) {
    // The points would be drawn under the failure text: take the label away at once.
    if (m_scoreLabel) {
        m_scoreLabel->removeFromParent();
        m_scoreLabel = NULL;
    }
    m_failureLabel = CCLabelTTF::create(kFailureText, "Thonburi", 70);
    m_failureLabel->setPosition(ccp(960, 650));
    fitLabelWidth(m_failureLabel, kScoreTextWidth);
    addChild(m_failureLabel);
    fadeFailure();
}

void DifficultScene::fadeFailure() {
    // Same timing as the points label: fully visible after 1 second, held for 2, gone at 4.
    m_failureLabel->runAction(
        CCSequence::create(CCFadeIn::create(1.0f), CCDelayTime::create(2.0f), CCFadeOut::create(1.0f), NULL));
}
