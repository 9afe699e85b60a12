// Action base classes. Concrete actions live in CCActionInterval.h / CCActionInstant.h.
#pragma once

#include "CCObject.h"

NS_CC_BEGIN

class CCNode;

enum { kCCActionTagInvalid = -1 };

class CCAction : public CCObject {
public:
    CCAction();
    ~CCAction() override;

    virtual bool isDone();
    // Called once before the first step, with the node that runs the action.
    virtual void startWithTarget(CCNode* pTarget);
    // Called when the action ends or is stopped; the target is unset afterwards.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt);
    // time in [0, 1] for finite actions.
    virtual void update(float time) override;

    CCNode* getTarget() const { return m_pTarget; }
    void setTarget(CCNode* pTarget) { m_pTarget = pTarget; }
    CCNode* getOriginalTarget() const { return m_pOriginalTarget; }
    void setOriginalTarget(CCNode* pOriginalTarget) { m_pOriginalTarget = pOriginalTarget; }
    int getTag() const { return m_nTag; }
    void setTag(int nTag) { m_nTag = nTag; }

protected:
    CCNode* m_pOriginalTarget;
    CCNode* m_pTarget;
    int m_nTag;
};

class CCFiniteTimeAction : public CCAction {
public:
    CCFiniteTimeAction() : m_fDuration(0) {}
    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }
    virtual CCFiniteTimeAction* reverse() { return NULL; }

protected:
    float m_fDuration;
};

NS_CC_END
