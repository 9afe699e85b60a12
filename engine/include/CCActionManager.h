// Runs the actions of every node, one step per frame.
#pragma once

#include <vector>

#include "CCObject.h"

NS_CC_BEGIN

class CCAction;
class CCNode;

// The target node and the action being stepped are kept alive for the duration of
// the step, so an action's callback may remove and release its own node. Actions
// added or removed while stepping take effect safely (removed ones are not stepped
// again; added ones start on the next frame).
class CCActionManager : public CCObject {
public:
    CCActionManager();
    ~CCActionManager() override;

    void addAction(CCAction* pAction, CCNode* pTarget, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(CCObject* pTarget);
    void removeAction(CCAction* pAction);
    void removeActionByTag(unsigned int tag, CCObject* pTarget);
    CCAction* getActionByTag(unsigned int tag, CCObject* pTarget);
    unsigned int numberOfRunningActionsInTarget(CCObject* pTarget);
    void pauseTarget(CCObject* pTarget);
    void resumeTarget(CCObject* pTarget);

    void update(float dt) override;

private:
    struct Entry {
        CCAction* action;  // retained
        CCNode* target;
        bool paused;
        bool removed;
    };
    void purge();
    std::vector<Entry> m_entries;
    bool m_bStepping;
};

NS_CC_END
