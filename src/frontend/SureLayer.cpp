/*
 * Builds the start confirmation dialog: a fading backdrop, a panel and two menu buttons. It claims
 * touches so the screen beneath stays inert, and either replaces the scene with the difficulty
 * choice or removes itself.
 */
#include "SureLayer.h"

#include "DifficultScene.h"
#include "GameManager.h"
#include "LogInMessageLayer.h"

USING_NS_CC;

SureLayer::SureLayer() : m_backdrop(nullptr) {}

bool SureLayer::init() {
    if (!CCLayer::init()) return false;
    m_backdrop = LogInMessageLayer::addBackdrop(this);

    CCSprite* panel = CCSprite::create("UI/LogIn/sureBG.png");
    panel->setScale(2.0f);
    panel->setPosition(ccp(960.0f, 640.0f));
    addChild(panel);

    CCMenuItemImage* cont = CCMenuItemImage::create("UI/LogIn/continu.png", "UI/LogIn/continu.png", this,
                                                    menu_selector(SureLayer::onContinue));
    cont->setScale(2.0f);
    CCMenu* contMenu = CCMenu::create(cont, NULL);
    contMenu->setPosition(ccp(1210.0f, 350.0f));
    addChild(contMenu);

    CCMenuItemImage* back = CCMenuItemImage::create("UI/LogIn/return.png", "UI/LogIn/return.png", this,
                                                    menu_selector(SureLayer::onReturn));
    back->setScale(2.0f);
    CCMenu* backMenu = CCMenu::create(back, NULL);
    backMenu->setPosition(ccp(710.0f, 350.0f));
    addChild(backMenu);

    playShowAction();
    setTouchEnabled(true);
    return true;
}

void SureLayer::playShowAction() { m_backdrop->runAction(CCFadeIn::create(0.2f)); }

// Claiming each touch here, with swallowing set at registration, keeps it from lower-priority
// handlers beneath; moved and ended need nothing.
bool SureLayer::ccTouchBegan(CCTouch*, CCEvent*) { return true; }
void SureLayer::ccTouchMoved(CCTouch*, CCEvent*) {}
void SureLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

void SureLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kCCMenuHandlerPriority, true);
}

void SureLayer::onContinue(CCObject*) {
    GameManager::sharedGameManager()->playSelectEffect();
    CCScene* next = DifficultScene::scene();
    // The scene is replaced only when the difficulty scene was built; otherwise the dialog stays.
    if (next) CCDirector::sharedDirector()->replaceScene(next);
}

void SureLayer::onReturn(CCObject*) {
    GameManager::sharedGameManager()->playSelectEffect();
    // Removing the layer is all return needs; the backdrop, panel and buttons are its children.
    removeFromParent();
}
