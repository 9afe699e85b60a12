/*
 * Builds the pause menu as a full-screen veil, a panel and four buttons, all transparent at first.
 * show starts staggered entrance actions, and the last of them calls onShown, which marks the menu
 * opened and pauses the director. Each button handler plays the select sound and resumes the
 * director, then leaves through close. close takes the layer off the scene and clears the scene's
 * pointer to it if that pointer still refers to this layer. m_scene must be set through
 * setGameScene before restart and return can reach the battle; without it they only resume and
 * close, and return asks for level 0.
 */
#include "PauseChooseLayer.h"

#include "GameManager.h"
#include "GameScene.h"
#include "LittlelevelScene.h"
#include "PTMap.h"
#include "UiNodes.h"

USING_NS_CC;

namespace {

const float kButtonScale = 1.5f;
const float kButtonShownScale = 1.8f;
const float kFadeTime = 0.15f;
const float kButtonFadeTime = 0.14f;
const float kButtonScaleStep = 0.07f;

// One button's entrance: after the wait, it fades in while it grows in two short steps.
CCFiniteTimeAction* buttonEntrance(float wait) {
    // Each step lasts kButtonScaleStep, so grow takes 2 × 0.07 = 0.14 s, the same as
    // kButtonFadeTime; the spawn ends when the fade and the growth both end.
    CCFiniteTimeAction* grow = CCSequence::create(CCScaleTo::create(kButtonScaleStep, kButtonShownScale),
                                                  CCScaleTo::create(kButtonScaleStep, kButtonShownScale), NULL);
    return CCSequence::create(CCDelayTime::create(wait),
                              CCSpawn::create(CCFadeIn::create(kButtonFadeTime), grow, NULL), NULL);
}

}  // namespace

PauseChooseLayer::PauseChooseLayer()
    : m_scene(NULL),
      m_background(NULL),
      m_panel(NULL),
      m_continueMenu(NULL),
      m_restartMenu(NULL),
      m_returnMenu(NULL),
      m_closeMenu(NULL),
      m_continueItem(NULL),
      m_restartItem(NULL),
      m_returnItem(NULL),
      m_closeItem(NULL),
      m_opened(false) {}

CCMenu* PauseChooseLayer::addButton(const char* picture, const CCPoint& position, SEL_MenuHandler handler,
                                    CCMenuItemImage** item) {
    // Opacity 0 keeps each button invisible until show fades it in.
    CCMenu* menu = UiNodes::addButton(this, picture, picture, kButtonScale, position, this, handler, item);
    (*item)->setOpacity(0);
    return menu;
}

bool PauseChooseLayer::init() {
    if (!CCLayer::init()) return false;

    // A dark veil over the whole screen, shown when the menu opens.
    m_background = CCSprite::create("UI/MainScene/bg2.png");
    m_background->setPosition(ccp(0, 0));
    // The veil sits at the layer's origin and is stretched by these factors so that it covers the
    // screen around that point.
    m_background->setScaleX(1000);
    m_background->setScaleY(1500);
    m_background->setVisible(false);
    m_background->setOpacity(0);
    addChild(m_background);

    m_panel = CCSprite::create("UI/toolBar/bg.png");
    m_panel->setPosition(ccp(-40, 0));
    // The panel starts at a tenth of its size; show grows it to 1.5 while it fades in over
    // kFadeTime.
    m_panel->setScale(0.1f);
    m_panel->setOpacity(0);
    addChild(m_panel);

    m_continueMenu = addButton("UI/toolBar/continue.png", ccp(0, 240),
                               menu_selector(PauseChooseLayer::onContinue), &m_continueItem);
    m_restartMenu = addButton("UI/toolBar/restart.png", ccp(0, 40), menu_selector(PauseChooseLayer::onRestart),
                              &m_restartItem);
    m_returnMenu = addButton("UI/toolBar/return.png", ccp(0, -160), menu_selector(PauseChooseLayer::onReturn),
                             &m_returnItem);
    // The close button shares onContinue, so closing the menu continues the battle.
    m_closeMenu = addButton("UI/toolBar/close.png", ccp(300, 400), menu_selector(PauseChooseLayer::onContinue),
                            &m_closeItem);

    // Enabling touches makes the layer call registerWithTouchDispatcher.
    setTouchEnabled(true);
    return true;
}

// Registered after the tool bar's menus and before its own buttons, the menu takes every
// touch that its buttons leave.
void PauseChooseLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kCCMenuHandlerPriority, true);
}

// Returning true claims every touch that reaches the layer, and the swallowing registration keeps
// that touch from the nodes below; moves and ends need no handling.
bool PauseChooseLayer::ccTouchBegan(CCTouch*, CCEvent*) { return true; }
void PauseChooseLayer::ccTouchMoved(CCTouch*, CCEvent*) {}
void PauseChooseLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

void PauseChooseLayer::show() {
    m_background->setVisible(true);
    m_background->runAction(CCFadeIn::create(kFadeTime));
    m_closeItem->runAction(CCFadeIn::create(kFadeTime));
    m_panel->runAction(CCSpawn::create(CCScaleTo::create(kFadeTime, 1.5f), CCFadeIn::create(kFadeTime), NULL));
    m_continueItem->runAction(buttonEntrance(0.15f));
    m_restartItem->runAction(buttonEntrance(0.29f));
    // Only the last entrance ends in onShown: 0.43 s wait plus 0.14 s of entrance gives the 0.57 s
    // opening. The director is paused after that, because pausing it earlier would freeze the
    // entrance actions part-way.
    m_returnItem->runAction(CCSequence::create(
        buttonEntrance(0.43f), CCCallFunc::create(this, callfunc_selector(PauseChooseLayer::onShown)), NULL));
}

void PauseChooseLayer::onShown() {
    m_opened = true;
    CCDirector::sharedDirector()->pause();
}

void PauseChooseLayer::close() {
    // Keep this object alive to the end of the button's handler.
    retain();
    autorelease();
    // The pointer is cleared only when it still names this layer, so a pause layer set on the
    // scene later is kept.
    if (m_scene && m_scene->getPauseLayer() == this) m_scene->setPauseLayer(NULL);
    removeFromParentAndCleanup(true);
}

void PauseChooseLayer::onContinue(CCObject*) {
    GameManager::sharedGameManager()->playSelectEffect();
    // The director was paused by onShown, so it is resumed before the battle is handed back.
    CCDirector::sharedDirector()->resume();
    close();
    GameManager::sharedGameManager()->purgeUnusedCaches();
}

void PauseChooseLayer::onRestart(CCObject*) {
    GameManager::sharedGameManager()->playSelectEffect();
    CCDirector::sharedDirector()->resume();
    GameScene* scene = m_scene;
    if (scene) {
        // The map is reset before the scene restarts; without a scene both are skipped and the
        // menu still closes.
        if (PTMap* map = scene->getMap()) map->reset();
        scene->restart();
    }
    close();
    GameManager::sharedGameManager()->purgeUnusedCaches();
}

void PauseChooseLayer::onReturn(CCObject*) {
    GameManager::sharedGameManager()->playSelectEffect();
    GameManager::sharedGameManager()->purgeUnusedCaches();
    // Without a scene the level id falls back to 0.
    int levelId = m_scene ? m_scene->getLevelId() : 0;
    if (PTMap* map = m_scene ? m_scene->getMap() : NULL) map->reset();
    // The battle is left: its frame update must not end it in the one frame that runs before
    // the switch (a defeat there would pause the director over the next screen).
    if (m_scene) m_scene->unscheduleUpdate();
    // replaceScene only switches scenes on the next frame, so the director is resumed afterwards
    // to let that frame run. close still finds the old scene here.
    CCDirector::sharedDirector()->replaceScene(LittlelevelScene::scene(levelId, false));
    CCDirector::sharedDirector()->resume();
    close();
}
