// Single-touch input: the touch, the targeted delegate mixin and the dispatcher.
#pragma once

#include <vector>

#include "CCGeometry.h"
#include "CCObject.h"

NS_CC_BEGIN

class CCTouch : public CCObject {
public:
    CCTouch() : m_nId(0) {}
    // Location in design units, origin bottom-left, y up.
    CCPoint getLocation() const { return m_point; }
    CCPoint getPreviousLocation() const { return m_prevPoint; }
    CCPoint getStartLocation() const { return m_startPoint; }
    CCPoint getDelta() const { return m_point - m_prevPoint; }
    // Location in view coordinates (origin top-left, y down, window pixels).
    CCPoint getLocationInView() const { return m_viewPoint; }
    int getID() const { return m_nId; }

    void setTouchInfo(int id, const CCPoint& designPoint, const CCPoint& viewPoint);

private:
    int m_nId;
    bool m_started = false;
    CCPoint m_point, m_prevPoint, m_startPoint, m_viewPoint;
};

class CCEvent : public CCObject {};

// Targeted (one touch at a time) delegate. A handler returning true from
// ccTouchBegan claims the touch and then receives its moved/ended/cancelled.
class CCTargetedTouchDelegate {
public:
    virtual ~CCTargetedTouchDelegate() {}
    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) { return false; }
    virtual void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) {}
    virtual void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) {}
    virtual void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) {}
};
typedef CCTargetedTouchDelegate CCTouchDelegate;

enum { kCCTouchBegan, kCCTouchMoved, kCCTouchEnded, kCCTouchCancelled };

// Delivers touches to targeted delegates in ascending priority; at equal priority the
// most recently registered comes first. Registrations made during a dispatch take
// effect after it. Registered delegates that are engine objects are retained.
class CCTouchDispatcher : public CCObject {
public:
    CCTouchDispatcher();
    ~CCTouchDispatcher() override;

    void addTargetedDelegate(CCTargetedTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches);
    void removeDelegate(CCTargetedTouchDelegate* pDelegate);
    void removeAllDelegates();
    void setPriority(int nPriority, CCTargetedTouchDelegate* pDelegate);
    bool isDispatchEvents() const { return m_bDispatchEvents; }
    void setDispatchEvents(bool b) { m_bDispatchEvents = b; }
    bool isRegistered(CCTargetedTouchDelegate* pDelegate) const;
    int delegateCount() const { return (int)m_handlers.size(); }

    void touchesBegan(CCTouch* touch);
    void touchesMoved(CCTouch* touch);
    void touchesEnded(CCTouch* touch);
    void touchesCancelled(CCTouch* touch);

private:
    struct Handler {
        CCTargetedTouchDelegate* delegate;
        CCObject* object;  // the delegate as an engine object (retained), or null
        int priority;
        bool swallows;
        unsigned long serial;  // registration order
        bool claimed;          // claimed the current touch
        bool removed;
    };
    struct Pending {
        bool add;
        CCTargetedTouchDelegate* delegate;
        int priority;
        bool swallows;
    };
    void dispatch(CCTouch* touch, int phase);
    void doAdd(CCTargetedTouchDelegate* d, int priority, bool swallows);
    void doRemove(CCTargetedTouchDelegate* d);
    void applyPending();
    void sortHandlers();

    std::vector<Handler> m_handlers;
    std::vector<Pending> m_pending;
    bool m_bLocked;
    bool m_bDispatchEvents;
    unsigned long m_serial;
};

NS_CC_END
