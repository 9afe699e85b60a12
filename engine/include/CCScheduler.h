// Frame updates and interval selectors.
#pragma once

#include <climits>
#include <vector>

#include "CCObject.h"

NS_CC_BEGIN

#define kCCRepeatForever (UINT_MAX - 1)

enum { kCCPrioritySystem = INT_MIN, kCCPriorityNonSystemMin = INT_MIN + 1 };

// Order of one tick: per-frame updates with negative priority (the action manager)
// first, then the other per-frame updates in registration order, then the interval
// selectors in registration order. Targets are kept alive during their call; schedules
// added during a tick start on the next one; removed entries are never called again.
class CCScheduler : public CCObject {
public:
    CCScheduler();
    ~CCScheduler() override;

    void update(float dt) override;

    // interval 0 = every frame; repeat = extra calls after the first (kCCRepeatForever).
    void scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval, unsigned int repeat,
                          float delay, bool bPaused);
    void scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval, bool bPaused);
    void unscheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget);
    void scheduleUpdateForTarget(CCObject* pTarget, int nPriority, bool bPaused);
    void unscheduleUpdateForTarget(const CCObject* pTarget);
    void unscheduleAllForTarget(CCObject* pTarget);
    void unscheduleAll();
    void pauseTarget(CCObject* pTarget);
    void resumeTarget(CCObject* pTarget);
    bool isTargetPaused(CCObject* pTarget);
    bool isScheduled(SEL_SCHEDULE pfnSelector, CCObject* pTarget) const;
    bool isUpdateScheduled(const CCObject* pTarget) const;

private:
    struct Timer {
        CCObject* target;
        SEL_SCHEDULE selector;
        float interval;
        float elapsed;
        float delay;
        bool useDelay;
        unsigned int repeat;
        unsigned int timesExecuted;
        bool paused;
        bool removed;
    };
    struct UpdateEntry {
        CCObject* target;
        int priority;
        bool paused;
        bool removed;
    };
    void purge();

    std::vector<UpdateEntry> m_updates;
    std::vector<Timer> m_timers;
    std::vector<UpdateEntry> m_newUpdates;
    std::vector<Timer> m_newTimers;
    bool m_bInTick;
};

NS_CC_END
