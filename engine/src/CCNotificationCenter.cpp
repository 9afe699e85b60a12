/*
 * Keeps a process-wide list of observers, each holding a target, a selector, a name and an
 * optional object filter, and calls the matching selectors when a name is posted. Removal only
 * flags entries. purgeRemoved erases flagged entries, but not while any post is running, so nested
 * posts and callbacks that unsubscribe see a stable list. Each entry gets a fresh serial from
 * m_serial, and a post uses it to find the entry again after each callback.
 */
#include "CCNotificationCenter.h"

#include <algorithm>

NS_CC_BEGIN

namespace {
CCNotificationCenter* s_center = NULL;
}

// Created lazily on first use. After purgeNotificationCenter releases it, the next call makes a
// new, empty center.
CCNotificationCenter* CCNotificationCenter::sharedNotificationCenter() {
    if (!s_center) s_center = new CCNotificationCenter();
    return s_center;
}

void CCNotificationCenter::purgeNotificationCenter() {
    CC_SAFE_RELEASE_NULL(s_center);
}

void CCNotificationCenter::addObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* obj) {
    if (!target || !selector || !name) return;
    for (const Observer& o : m_observers) {
        if (!o.removed && o.target == target && o.name == name) return;  // once per target and name
    }
    // The serial is pre-incremented, so the first observer gets 1 and a re-added observer never
    // reuses an old serial that a running post may still hold.
    m_observers.push_back(Observer{target, selector, name, obj, false, ++m_serial});
}

void CCNotificationCenter::removeObserver(CCObject* target, const char* name) {
    if (!name) return;
    for (Observer& o : m_observers) {
        // Flags every matching entry, whether or not it was already flagged. If a post is in
        // progress, purgeRemoved leaves the entries in place until the outermost post ends.
        if (o.target == target && o.name == name) o.removed = true;
    }
    purgeRemoved();
}

int CCNotificationCenter::removeAllObservers(CCObject* target) {
    int n = 0;
    for (Observer& o : m_observers) {
        if (o.target == target && !o.removed) {
            o.removed = true;
            ++n;
        }
    }
    purgeRemoved();
    return n;
}

void CCNotificationCenter::purgeRemoved() {
    if (m_postDepth > 0) return;
    m_observers.erase(
        std::remove_if(m_observers.begin(), m_observers.end(), [](const Observer& o) { return o.removed; }),
        m_observers.end());
}

int CCNotificationCenter::observerCount() const {
    int n = 0;
    for (const Observer& o : m_observers)
        if (!o.removed) ++n;
    return n;
}

void CCNotificationCenter::postNotification(const char* name) { postNotification(name, NULL); }

void CCNotificationCenter::postNotification(const char* name, CCObject* object) {
    if (!name) return;
    // Walk a snapshot of serials; look each one up again before calling, so an observer
    // removed (or whose target died and removed itself) during the post is skipped.
    std::vector<unsigned long> serials;
    for (const Observer& o : m_observers) {
        // A NULL post object or a NULL observer object matches anything; otherwise both must be
        // the same pointer. Observers added during this post are not in the snapshot, so they are
        // first called by the next post.
        if (!o.removed && o.name == name && (!object || !o.object || o.object == object)) serials.push_back(o.serial);
    }
    ++m_postDepth;
    for (unsigned long serial : serials) {
        CCObject* target = NULL;
        SEL_CallFuncO sel = NULL;
        for (const Observer& o : m_observers) {
            if (o.serial == serial && !o.removed) {
                target = o.target;
                sel = o.selector;
                break;
            }
        }
        if (!target) continue;
        // The retain lasts across the call, so a target that drops its last reference inside its
        // own callback stays alive until the call returns.
        target->retain();
        (target->*sel)(object);
        target->release();
    }
    --m_postDepth;
    purgeRemoved();
}

NS_CC_END
