/*
 * Builds the full-screen waiting layer of the account screens. init adds the transparent backdrop
 * and, for kind 1 only, a plate with a spinner, then fades the backdrop in over 0.2 s and starts
 * the spin. The layer claims every touch at menu priority, so the buttons under it stay dead until
 * its owner removes it.
 */
#include "LogInMessageLayer.h"

USING_NS_CC;

LogInMessageLayer::LogInMessageLayer() : m_kind(1), m_backdrop(nullptr), m_spinner(nullptr) {}

LogInMessageLayer* LogInMessageLayer::create(int kind) {
    LogInMessageLayer* layer = new LogInMessageLayer();
    // init reads the kind, so it is set before init runs.
    layer->setMessageKind(kind);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CCSprite* LogInMessageLayer::addBackdrop(CCNode* parent) {
    CCSprite* backdrop = CCSprite::create("UI/MainScene/bg2.png");
    // The small picture is stretched over the whole screen by its huge scale.
    backdrop->setScaleX(2000.0f);
    backdrop->setScaleY(1500.0f);
    backdrop->setPosition(ccp(960.0f, 640.0f));
    // Starts transparent so that playShowAction can fade it in.
    backdrop->setOpacity(0);
    parent->addChild(backdrop);
    return backdrop;
}

bool LogInMessageLayer::init() {
    if (!CCLayer::init()) return false;
    m_backdrop = addBackdrop(this);
    if (m_kind == 1) {
        CCSprite* plate = CCSprite::create("UI/LogIn/rotateBG.png");
        plate->setScale(2.0f);
        plate->setPosition(ccp(960.0f, 640.0f));
        addChild(plate);
        m_spinner = CCSprite::create("UI/LogIn/rotate.png");
        m_spinner->setScale(1.2f);
        m_spinner->setPosition(ccp(960.0f, 640.0f));
        addChild(m_spinner);
    }
    playShowAction();
    setTouchEnabled(true);
    return true;
}

void LogInMessageLayer::playShowAction() {
    m_backdrop->runAction(CCFadeIn::create(0.2f));
    if (m_kind == 1 && m_spinner) {
        // Half a turn to 180 degrees and back to 360, 0.5 s each, repeated until the layer goes.
        m_spinner->runAction(CCRepeatForever::create(
            CCSequence::create(CCRotateTo::create(0.5f, 180.0f), CCRotateTo::create(0.5f, 360.0f), NULL)));
    }
}

bool LogInMessageLayer::ccTouchBegan(CCTouch*, CCEvent*) { return true; }
void LogInMessageLayer::ccTouchMoved(CCTouch*, CCEvent*) {}
void LogInMessageLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

void LogInMessageLayer::registerWithTouchDispatcher() {
    // Registered as swallowing at the menu handler priority.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kCCMenuHandlerPriority, true);
}
