/*
 * Runs per-frame update callbacks and interval selectors for targets, driven by update(dt).
 * Entries are never erased directly: unscheduling sets a removed flag, and purge erases flagged
 * entries and then merges the pending ones. While a tick runs, new entries go to m_newTimers and
 * m_newUpdates instead of the live lists, so the indexes used by the tick loops stay valid; the
 * tick's closing purge merges them. Every query and change looks at both the live and the pending
 * lists, except isTargetPaused, which reads only the live ones.
 */
#include "CCScheduler.h"

#include <algorithm>

#include "CCCommon.h"

NS_CC_BEGIN

CCScheduler::CCScheduler() : m_bInTick(false) {}

CCScheduler::~CCScheduler() {}

void CCScheduler::scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval, bool bPaused) {
    scheduleSelector(pfnSelector, pTarget, fInterval, kCCRepeatForever, 0.0f, bPaused);
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval,
                                   unsigned int repeat, float delay, bool bPaused) {
    if (!pTarget || !pfnSelector) return;
    // Rescheduling an existing selector only updates its interval.
    for (std::vector<Timer>* list : {&m_timers, &m_newTimers}) {
        for (Timer& t : *list) {
            if (t.target == pTarget && t.selector == pfnSelector && !t.removed) {
                t.interval = fInterval;
                return;
            }
        }
    }
    Timer t;
    t.target = pTarget;
    t.selector = pfnSelector;
    t.interval = fInterval;
    t.elapsed = 0.0f;
    t.delay = delay;
    // A delay of 0 or less means the first firing waits a normal interval instead.
    t.useDelay = delay > 0.0f;
    // repeat counts the extra firings after the first, so with repeat 2 the timer fires three
    // times, as traced in update.
    t.repeat = repeat;
    t.timesExecuted = 0;
    t.paused = bPaused;
    t.removed = false;
    if (m_bInTick) {
        m_newTimers.push_back(t);
    } else {
        m_timers.push_back(t);
    }
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget) {
    for (std::vector<Timer>* list : {&m_timers, &m_newTimers}) {
        for (Timer& t : *list) {
            if (t.target == pTarget && t.selector == pfnSelector) t.removed = true;
        }
    }
    // Inside a tick only the flag is set. The tick loops skip flagged entries, and the tick's own
    // purge erases them afterwards.
    if (!m_bInTick) purge();
}

void CCScheduler::scheduleUpdateForTarget(CCObject* pTarget, int nPriority, bool bPaused) {
    if (!pTarget) return;
    for (std::vector<UpdateEntry>* list : {&m_updates, &m_newUpdates}) {
        for (UpdateEntry& e : *list) {
            // A target gets at most one update entry. A second call with a different priority or
            // paused state is ignored.
            if (e.target == pTarget && !e.removed) return;  // already scheduled
        }
    }
    UpdateEntry e;
    e.target = pTarget;
    e.priority = nPriority;
    e.paused = bPaused;
    e.removed = false;
    std::vector<UpdateEntry>& list = m_bInTick ? m_newUpdates : m_updates;
    // System (negative priority) updates go first; the rest keep registration order.
    if (nPriority < 0) {
        // The entry goes before the first entry with a higher priority. For example, priorities
        // [-5, 0, 0] plus -3 become [-5, -3, 0, 0], and equal negative priorities keep
        // registration order.
        auto it = std::find_if(list.begin(), list.end(), [&](const UpdateEntry& o) { return o.priority > nPriority; });
        list.insert(it, e);
    } else {
        list.push_back(e);
    }
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* pTarget) {
    for (std::vector<UpdateEntry>* list : {&m_updates, &m_newUpdates}) {
        for (UpdateEntry& e : *list) {
            if (e.target == pTarget) e.removed = true;
        }
    }
    if (!m_bInTick) purge();
}

void CCScheduler::unscheduleAllForTarget(CCObject* pTarget) {
    if (!pTarget) return;
    for (std::vector<Timer>* list : {&m_timers, &m_newTimers}) {
        for (Timer& t : *list) {
            if (t.target == pTarget) t.removed = true;
        }
    }
    unscheduleUpdateForTarget(pTarget);
}

void CCScheduler::unscheduleAll() {
    for (std::vector<Timer>* list : {&m_timers, &m_newTimers})
        for (Timer& t : *list) t.removed = true;
    for (std::vector<UpdateEntry>* list : {&m_updates, &m_newUpdates})
        for (UpdateEntry& e : *list) e.removed = true;
    if (!m_bInTick) purge();
}

void CCScheduler::pauseTarget(CCObject* pTarget) {
    for (std::vector<Timer>* list : {&m_timers, &m_newTimers})
        for (Timer& t : *list)
            if (t.target == pTarget) t.paused = true;
    for (std::vector<UpdateEntry>* list : {&m_updates, &m_newUpdates})
        for (UpdateEntry& e : *list)
            if (e.target == pTarget) e.paused = true;
}

void CCScheduler::resumeTarget(CCObject* pTarget) {
    for (std::vector<Timer>* list : {&m_timers, &m_newTimers})
        for (Timer& t : *list)
            if (t.target == pTarget) t.paused = false;
    for (std::vector<UpdateEntry>* list : {&m_updates, &m_newUpdates})
        for (UpdateEntry& e : *list)
            if (e.target == pTarget) e.paused = false;
}

// Returns the paused flag of the first unremoved live timer for the target, or else of its first
// update entry. Entries still pending from the current tick are not consulted, and a target with
// no entries reads as not paused.
bool CCScheduler::isTargetPaused(CCObject* pTarget) {
    for (const Timer& t : m_timers)
        if (t.target == pTarget && !t.removed) return t.paused;
    for (const UpdateEntry& e : m_updates)
        if (e.target == pTarget && !e.removed) return e.paused;
    return false;
}

bool CCScheduler::isScheduled(SEL_SCHEDULE pfnSelector, CCObject* pTarget) const {
    for (const std::vector<Timer>* list : {&m_timers, &m_newTimers})
        for (const Timer& t : *list)
            if (t.target == pTarget && t.selector == pfnSelector && !t.removed) return true;
    return false;
}

bool CCScheduler::isUpdateScheduled(const CCObject* pTarget) const {
    for (const std::vector<UpdateEntry>* list : {&m_updates, &m_newUpdates})
        for (const UpdateEntry& e : *list)
            if (e.target == pTarget && !e.removed) return true;
    return false;
}

void CCScheduler::purge() {
    m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(), [](const UpdateEntry& e) { return e.removed; }),
                    m_updates.end());
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [](const Timer& t) { return t.removed; }),
                   m_timers.end());
    // Pending update entries are merged with the same priority rule as scheduleUpdateForTarget, so
    // a negative-priority target added during a tick still lands before the higher priorities.
    for (const UpdateEntry& e : m_newUpdates) {
        if (e.removed) continue;
        if (e.priority < 0) {
            auto it = std::find_if(m_updates.begin(), m_updates.end(),
                                   [&](const UpdateEntry& o) { return o.priority > e.priority; });
            m_updates.insert(it, e);
        } else {
            m_updates.push_back(e);
        }
    }
    m_newUpdates.clear();
    for (const Timer& t : m_newTimers)
        if (!t.removed) m_timers.push_back(t);
    m_newTimers.clear();
}

void CCScheduler::update(float dt) {
    if (m_bInTick) return;  // no re-entrant ticks
    m_bInTick = true;

    // Per-frame updates. Indexes stay valid: additions go to the pending lists.
    for (size_t i = 0; i < m_updates.size(); ++i) {
        if (m_updates[i].removed || m_updates[i].paused) continue;
        CCObject* target = m_updates[i].target;
        // The retain keeps the target alive for the call even if its update unschedules or
        // releases it.
        target->retain();
        target->update(dt);
        target->release();
    }

    // Interval selectors: accumulate, fire with the accumulated time, restart from 0.
    for (size_t i = 0; i < m_timers.size(); ++i) {
        if (m_timers[i].removed || m_timers[i].paused) continue;
        Timer& t0 = m_timers[i];
        // For example, interval 0.5 with dt 0.2 gives elapsed 0.2, 0.4, 0.6. The timer fires with
        // 0.6 and restarts from 0, so the extra 0.1 is not carried over.
        t0.elapsed += dt;
        // With a delay, the first firing waits for the delay alone; the interval applies only from
        // the next firing on.
        if (t0.useDelay) {
            if (t0.elapsed < t0.delay) continue;
            t0.useDelay = false;
        } else if (t0.elapsed < t0.interval) {
            continue;
        }
        float elapsed = t0.elapsed;
        t0.elapsed = 0.0f;
        unsigned int executed = ++t0.timesExecuted;
        // With repeat 2, the firings see executed values 1, 2 and 3; only at 3 is executed >
        // repeat, so the third firing is the last. kCCRepeatForever never ends.
        bool last = t0.repeat != kCCRepeatForever && executed > t0.repeat;
        // The timer is flagged before the call, so a reschedule from inside the selector does not
        // find this entry and creates a fresh pending timer.
        if (last) t0.removed = true;
        CCObject* target = t0.target;
        SEL_SCHEDULE sel = t0.selector;
        target->retain();
        (target->*sel)(elapsed);
        target->release();
    }

    m_bInTick = false;
    // Erases everything flagged during the tick and merges what was scheduled during it, ready for
    // the next frame.
    purge();
}

NS_CC_END
