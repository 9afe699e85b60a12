// Scenes and layers.
#pragma once

#include "CCNode.h"
#include "CCTouch.h"

NS_CC_BEGIN

// A scene: the root of what the director shows. Its anchor is ignored for position
// and its size is the window size.
class CCScene : public CCNode {
public:
    CCScene();
    static CCScene* create();
    bool init() override;
    // Transitions answer true; the director then keeps the outgoing scene running.
    virtual bool isTransition() const { return false; }
};

// A layer: full-window node that can receive touches as a targeted delegate.
class CCLayer : public CCNode, public CCTargetedTouchDelegate {
public:
    CCLayer();
    ~CCLayer() override;
    static CCLayer* create();
    bool init() override;

    // Registers at once when running (deferred when inside a dispatch); false unregisters.
    virtual void setTouchEnabled(bool enabled);
    virtual bool isTouchEnabled() const { return m_bTouchEnabled; }
    virtual void setTouchPriority(int priority) { m_nTouchPriority = priority; }
    int getTouchPriority() const { return m_nTouchPriority; }
    // Default: a swallowing targeted delegate at the layer's touch priority.
    virtual void registerWithTouchDispatcher();

    // Registers the layer (when touch-enabled) before its children enter.
    void onEnter() override;
    void onExit() override;

protected:
    bool m_bTouchEnabled;
    int m_nTouchPriority;
};

NS_CC_END
