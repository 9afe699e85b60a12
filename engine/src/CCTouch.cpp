/*
 * Routes one touch at a time through a priority-ordered list of targeted delegates, and records
 * each touch's current, previous and start positions. Each Handler holds a delegate's priority,
 * swallow flag, registration serial and whether it claimed the current touch. It also holds a
 * retain on the delegate's CCObject. The began phase asks handlers in order whether they claim the
 * touch, and the later phases reach only claimants. While a dispatch runs, adds and removes are
 * queued in m_pending and applied in call order once the pass ends.
 */
#include "CCTouch.h"

#include <algorithm>

NS_CC_BEGIN

void CCTouch::setTouchInfo(int id, const CCPoint& designPoint, const CCPoint& viewPoint) {
    m_nId = id;
    // On the first call the previous and start points both become the new point, so the first move
    // delta is zero. Later calls keep the last point as the previous one, and nothing here clears
    // m_started.
    m_prevPoint = m_started ? m_point : designPoint;
    if (!m_started) m_startPoint = designPoint;
    m_started = true;
    m_point = designPoint;
    m_viewPoint = viewPoint;
}

CCTouchDispatcher::CCTouchDispatcher() : m_bLocked(false), m_bDispatchEvents(true), m_serial(0) {}

CCTouchDispatcher::~CCTouchDispatcher() { removeAllDelegates(); }

void CCTouchDispatcher::addTargetedDelegate(CCTargetedTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches) {
    if (!pDelegate) return;
    // The handler list must not change under a running pass, so the request is queued and applied
    // after it.
    if (m_bLocked) {
        m_pending.push_back(Pending{true, pDelegate, nPriority, bSwallowsTouches});
    } else {
        doAdd(pDelegate, nPriority, bSwallowsTouches);
    }
}

void CCTouchDispatcher::removeDelegate(CCTargetedTouchDelegate* pDelegate) {
    if (!pDelegate) return;
    if (m_bLocked) {
        m_pending.push_back(Pending{false, pDelegate, 0, false});
    } else {
        doRemove(pDelegate);
    }
}

void CCTouchDispatcher::removeAllDelegates() {
    std::vector<Handler> old;
    // Swapping first empties m_handlers before any release runs, so releases that call back into
    // the dispatcher see an empty list. Queued requests are dropped, not applied.
    old.swap(m_handlers);
    m_pending.clear();
    for (Handler& h : old) CC_SAFE_RELEASE(h.object);
}

// Every matching entry is changed and the list is re-sorted at once. An unknown delegate changes
// nothing.
void CCTouchDispatcher::setPriority(int nPriority, CCTargetedTouchDelegate* pDelegate) {
    for (Handler& h : m_handlers)
        if (h.delegate == pDelegate) h.priority = nPriority;
    sortHandlers();
}

bool CCTouchDispatcher::isRegistered(CCTargetedTouchDelegate* pDelegate) const {
    for (const Handler& h : m_handlers)
        if (h.delegate == pDelegate && !h.removed) return true;
    return false;
}

// A second add of a listed delegate is ignored, so it keeps its first priority and swallow flag.
void CCTouchDispatcher::doAdd(CCTargetedTouchDelegate* d, int priority, bool swallows) {
    for (const Handler& h : m_handlers)
        if (h.delegate == d) return;  // registered once
    Handler h;
    h.delegate = d;
    // This is null when the delegate is not a CCObject. Such a handler holds no retain, and the
    // safe retain and release macros skip it.
    h.object = dynamic_cast<CCObject*>(d);
    CC_SAFE_RETAIN(h.object);
    h.priority = priority;
    h.swallows = swallows;
    // The serial breaks priority ties in sortHandlers.
    h.serial = ++m_serial;
    h.claimed = false;
    h.removed = false;
    m_handlers.push_back(h);
    sortHandlers();
}

void CCTouchDispatcher::doRemove(CCTargetedTouchDelegate* d) {
    for (size_t i = 0; i < m_handlers.size(); ++i) {
        if (m_handlers[i].delegate == d) {
            CCObject* obj = m_handlers[i].object;
            m_handlers.erase(m_handlers.begin() + i);
            CC_SAFE_RELEASE(obj);
            return;
        }
    }
}

// Lower priority values run first, and among equal priorities the later registration runs first.
// Example: (0, serial 1), (-1, serial 2), (0, serial 3) sort to -1/2, 0/3, 0/1.
void CCTouchDispatcher::sortHandlers() {
    std::stable_sort(m_handlers.begin(), m_handlers.end(), [](const Handler& a, const Handler& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.serial > b.serial;  // later registration first
    });
}

// Entries apply in the order they were made. An add then a remove of one delegate leaves it out; a
// remove then an add leaves it in, with the new priority.
void CCTouchDispatcher::applyPending() {
    std::vector<Pending> pending;
    pending.swap(m_pending);
    for (const Pending& p : pending) {
        if (p.add) {
            doAdd(p.delegate, p.priority, p.swallows);
        } else {
            doRemove(p.delegate);
        }
    }
}

void CCTouchDispatcher::touchesBegan(CCTouch* touch) { dispatch(touch, kCCTouchBegan); }
void CCTouchDispatcher::touchesMoved(CCTouch* touch) { dispatch(touch, kCCTouchMoved); }
void CCTouchDispatcher::touchesEnded(CCTouch* touch) { dispatch(touch, kCCTouchEnded); }
void CCTouchDispatcher::touchesCancelled(CCTouch* touch) { dispatch(touch, kCCTouchCancelled); }

void CCTouchDispatcher::dispatch(CCTouch* touch, int phase) {
    // A dispatch started from inside a delegate call finds m_bLocked set and is dropped. So is
    // every touch while m_bDispatchEvents is false.
    if (!m_bDispatchEvents || !touch || m_bLocked) return;
    m_bLocked = true;
    touch->retain();
    CCEvent event;

    // Snapshot: the handler list cannot change during the pass (changes are pending),
    // and every delegate object is retained so a handler may release its owner.
    if (phase == kCCTouchBegan) {
        // Each new touch starts with no claimants.
        for (Handler& lh : m_handlers) lh.claimed = false;
    }
    std::vector<Handler> snapshot = m_handlers;
    for (Handler& h : snapshot) CC_SAFE_RETAIN(h.object);

    for (size_t i = 0; i < snapshot.size(); ++i) {
        Handler& h = snapshot[i];
        // A delegate removed earlier in this pass gets no more calls.
        bool removedMeanwhile = false;
        for (const Pending& p : m_pending)
            if (!p.add && p.delegate == h.delegate) removedMeanwhile = true;
        if (removedMeanwhile) continue;
        // Claim state lives on the live entry in m_handlers so it carries over to the next phase.
        // A delegate no longer listed is skipped.
        Handler* live = NULL;
        for (Handler& lh : m_handlers)
            if (lh.delegate == h.delegate) live = &lh;
        if (!live) continue;

        if (phase == kCCTouchBegan) {
            bool claimed = h.delegate->ccTouchBegan(touch, &event);
            for (Handler& lh : m_handlers)
                if (lh.delegate == h.delegate) lh.claimed = claimed;
            // A swallowing claimant hides the whole touch from every later handler, since those
            // never get their claim set.
            if (claimed && h.swallows) break;
        } else if (live->claimed) {
            if (phase == kCCTouchMoved) {
                h.delegate->ccTouchMoved(touch, &event);
            } else if (phase == kCCTouchEnded) {
                h.delegate->ccTouchEnded(touch, &event);
            } else {
                h.delegate->ccTouchCancelled(touch, &event);
            }
            // Ended and cancelled close the touch for this delegate, while a move keeps the claim
            // for the next move.
            if (phase != kCCTouchMoved) {
                for (Handler& lh : m_handlers)
                    if (lh.delegate == h.delegate) lh.claimed = false;
            }
            // A swallowing claimant also ends this phase for later claimants.
            if (h.swallows) break;
        }
    }
    // Once the touch is over no claim is left behind, including claims of handlers the loop
    // skipped or did not reach.
    if (phase == kCCTouchEnded || phase == kCCTouchCancelled) {
        for (Handler& lh : m_handlers) lh.claimed = false;
    }

    m_bLocked = false;
    // Unlocking first lets calls made while the queue is applied act at once rather than be queued
    // with nothing left to apply them.
    applyPending();
    // The snapshot retains are dropped only after the queued removals, so a delegate removed
    // during the pass stays alive until here.
    for (Handler& h : snapshot) CC_SAFE_RELEASE(h.object);
    touch->release();
}

NS_CC_END
