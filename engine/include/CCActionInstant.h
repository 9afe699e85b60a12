// Actions that happen at once: call-backs into the game's objects.
#pragma once

#include "CCAction.h"

NS_CC_BEGIN

// An action without duration: it happens on its first step (or, inside a sequence,
// on the step that reaches it).
class CCActionInstant : public CCFiniteTimeAction {
public:
    CCActionInstant();
    bool isDone() override { return true; }
    void step(float dt) override;
    void update(float time) override;
};

// Calls a member function without arguments on its selector target. The target is
// retained as long as the action lives (and again around the call), so the call-back
// may remove and release the node that runs the action and still use its own fields.
class CCCallFunc : public CCActionInstant {
public:
    CCCallFunc();
    ~CCCallFunc() override;
    static CCCallFunc* create(CCObject* pSelectorTarget, SEL_CallFunc selector);
    virtual bool initWithTarget(CCObject* pSelectorTarget);

    virtual void execute();
    void update(float time) override;

    CCObject* getTargetCallback() const { return m_pSelectorTarget; }
    void setTargetCallback(CCObject* pSel);

protected:
    CCObject* m_pSelectorTarget;
    SEL_CallFunc m_pCallFunc;
};

// Like CCCallFunc, passing the node that runs the action.
class CCCallFuncN : public CCCallFunc {
public:
    CCCallFuncN();
    static CCCallFuncN* create(CCObject* pSelectorTarget, SEL_CallFuncN selector);
    void execute() override;

protected:
    SEL_CallFuncN m_pCallFuncN;
};

NS_CC_END
