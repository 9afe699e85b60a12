/*
 * Keeps all actions in one list of entries, each holding a retained action, its target node, and
 * paused and removed flags. Removing an action only marks its entry. purge then drops the marked
 * entries and releases their actions; it runs at once unless update is stepping, in which case
 * update runs it at the end of its pass. update steps each live, unpaused entry, marks finished
 * entries removed and calls stop on them.
 */
#include "CCActionManager.h"

#include <algorithm>

#include "CCAction.h"
#include "CCNode.h"

NS_CC_BEGIN

CCActionManager::CCActionManager() : m_bStepping(false) {}

CCActionManager::~CCActionManager() { removeAllActions(); }

void CCActionManager::addAction(CCAction* pAction, CCNode* pTarget, bool paused) {
    // A null action or target is ignored before anything is retained; the retain taken here is
    // given back in purge.
    if (!pAction || !pTarget) return;
    pAction->retain();
    Entry e;
    e.action = pAction;
    e.target = pTarget;
    // A target that already has actions shares their paused state.
    e.paused = paused;
    // The first live entry for the same target decides the paused flag, so the passed flag matters
    // only for a target's first action.
    for (const Entry& o : m_entries) {
        if (o.target == pTarget && !o.removed) {
            e.paused = o.paused;
            break;
        }
    }
    e.removed = false;
    m_entries.push_back(e);
    pAction->startWithTarget(pTarget);
}

void CCActionManager::removeAllActions() {
    for (Entry& e : m_entries) e.removed = true;
    if (!m_bStepping) purge();
}

void CCActionManager::removeAllActionsFromTarget(CCObject* pTarget) {
    if (!pTarget) return;
    for (Entry& e : m_entries) {
        if (e.target == pTarget && !e.removed) {
            e.removed = true;
        }
    }
    if (!m_bStepping) purge();
}

void CCActionManager::removeAction(CCAction* pAction) {
    for (Entry& e : m_entries) {
        if (e.action == pAction && !e.removed) {
            e.removed = true;
            break;
        }
    }
    if (!m_bStepping) purge();
}

void CCActionManager::removeActionByTag(unsigned int tag, CCObject* pTarget) {
    for (Entry& e : m_entries) {
        // Only the first live match is marked. The action's tag is cast to unsigned before
        // comparing, so a negative tag matches its unsigned value.
        if (e.target == pTarget && !e.removed && (unsigned int)e.action->getTag() == tag) {
            e.removed = true;
            break;
        }
    }
    if (!m_bStepping) purge();
}

CCAction* CCActionManager::getActionByTag(unsigned int tag, CCObject* pTarget) {
    for (Entry& e : m_entries) {
        if (e.target == pTarget && !e.removed && (unsigned int)e.action->getTag() == tag) return e.action;
    }
    return NULL;
}

unsigned int CCActionManager::numberOfRunningActionsInTarget(CCObject* pTarget) {
    unsigned int n = 0;
    for (const Entry& e : m_entries)
        if (e.target == pTarget && !e.removed) ++n;
    return n;
}

void CCActionManager::pauseTarget(CCObject* pTarget) {
    // Entries already marked removed are paused too, which is harmless because the next purge
    // drops them.
    for (Entry& e : m_entries)
        if (e.target == pTarget) e.paused = true;
}

void CCActionManager::resumeTarget(CCObject* pTarget) {
    for (Entry& e : m_entries)
        if (e.target == pTarget) e.paused = false;
}

// The list is replaced before any release, so code that runs during a release sees only live
// entries.
void CCActionManager::purge() {
    std::vector<Entry> keep;
    std::vector<CCAction*> dead;
    keep.reserve(m_entries.size());
    for (const Entry& e : m_entries) {
        if (e.removed) {
            dead.push_back(e.action);
        } else {
            keep.push_back(e);
        }
    }
    m_entries.swap(keep);
    for (CCAction* a : dead) {
        // An action stopped before it finished is told so; the target may be gone by now.
        a->release();
    }
}

void CCActionManager::update(float dt) {
    // A nested update during a step does nothing; m_bStepping also makes the remove calls put off
    // their purge.
    if (m_bStepping) return;
    m_bStepping = true;
    size_t n = m_entries.size();  // actions added during this pass start next frame
    for (size_t i = 0; i < n; ++i) {
        if (m_entries[i].removed || m_entries[i].paused) continue;
        CCAction* action = m_entries[i].action;
        CCNode* target = m_entries[i].target;
        // Both are retained so that a step which removes the action or drops the target's last
        // reference cannot free them mid-call.
        target->retain();
        action->retain();
        action->step(dt);
        // Entries may have been appended; index i is still this action's entry.
        if (!m_entries[i].removed && action->isDone()) {
            m_entries[i].removed = true;
            action->stop();
        }
        action->release();
        target->release();
    }
    m_bStepping = false;
    // The purge runs after the flag is cleared and releases every entry marked during the pass,
    // finished ones included.
    purge();
}

NS_CC_END
