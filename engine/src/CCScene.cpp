/*
 * Sets up the scene and layer nodes. Both ignore the anchor point for positioning, center their
 * anchor and size themselves to the director's window size in init. A touch-enabled layer is
 * registered as a targeted touch delegate only while it is running, so enabling touch on a layer
 * that is not on stage takes effect at its onEnter.
 */
#include "CCScene.h"

#include "CCDirector.h"

NS_CC_BEGIN

CCScene::CCScene() {
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(ccp(0.5f, 0.5f));
}

CCScene* CCScene::create() {
    CCScene* s = new CCScene();
    if (s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return NULL;
}

bool CCScene::init() {
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    return true;
}

CCLayer::CCLayer() : m_bTouchEnabled(false), m_nTouchPriority(0) {
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(ccp(0.5f, 0.5f));
}

CCLayer::~CCLayer() {}

CCLayer* CCLayer::create() {
    CCLayer* l = new CCLayer();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return NULL;
}

bool CCLayer::init() {
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    return true;
}

void CCLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_nTouchPriority, true);
}

void CCLayer::setTouchEnabled(bool enabled) {
    // Returns early when the value is unchanged, so repeated calls never register the layer twice.
    if (m_bTouchEnabled == enabled) return;
    m_bTouchEnabled = enabled;
    if (m_bRunning) {
        if (enabled) {
            registerWithTouchDispatcher();
        } else {
            CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        }
    }
}

void CCLayer::onEnter() {
    // Registering before CCNode::onEnter and removing before CCNode::onExit ties the dispatcher
    // registration to the layer's enter and exit.
    if (m_bTouchEnabled) registerWithTouchDispatcher();
    CCNode::onEnter();
}

void CCLayer::onExit() {
    if (m_bTouchEnabled) CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    CCNode::onExit();
}

NS_CC_END
