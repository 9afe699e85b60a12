/*
 * Instant actions finish in one step. Callback actions call a member function on a retained
 * selector target when they run, and the N form also passes the node the action runs on.
 */
#include "CCActionInstant.h"

#include "CCNode.h"

NS_CC_BEGIN

CCActionInstant::CCActionInstant() { m_fDuration = 0; }

// An instant applies its end state within one step, whatever dt is.
void CCActionInstant::step(float) { update(1.0f); }

void CCActionInstant::update(float) {}

CCCallFunc::CCCallFunc() : m_pSelectorTarget(NULL), m_pCallFunc(NULL) {}

CCCallFunc::~CCCallFunc() { CC_SAFE_RELEASE(m_pSelectorTarget); }

CCCallFunc* CCCallFunc::create(CCObject* pSelectorTarget, SEL_CallFunc selector) {
    CCCallFunc* p = new CCCallFunc();
    p->initWithTarget(pSelectorTarget);
    p->m_pCallFunc = selector;
    p->autorelease();
    return p;
}

bool CCCallFunc::initWithTarget(CCObject* pSelectorTarget) {
    setTargetCallback(pSelectorTarget);
    return true;
}

void CCCallFunc::setTargetCallback(CCObject* pSel) {
    if (pSel == m_pSelectorTarget) return;
    CC_SAFE_RETAIN(pSel);
    CC_SAFE_RELEASE(m_pSelectorTarget);
    m_pSelectorTarget = pSel;
}

void CCCallFunc::update(float) { execute(); }

void CCCallFunc::execute() {
    CCObject* target = m_pSelectorTarget;
    if (!target || !m_pCallFunc) return;
    // The action, its target and, in the N form, the node are held across the call. This way the
    // callback can stop this action or release its target without freeing either mid-call.
    retain();
    target->retain();
    (target->*m_pCallFunc)();
    target->release();
    release();
}

CCCallFuncN::CCCallFuncN() : m_pCallFuncN(NULL) {}

CCCallFuncN* CCCallFuncN::create(CCObject* pSelectorTarget, SEL_CallFuncN selector) {
    CCCallFuncN* p = new CCCallFuncN();
    p->initWithTarget(pSelectorTarget);
    p->m_pCallFuncN = selector;
    p->autorelease();
    return p;
}

void CCCallFuncN::execute() {
    CCObject* target = m_pSelectorTarget;
    if (!target || !m_pCallFuncN) return;
    CCNode* node = m_pTarget;
    retain();
    target->retain();
    if (node) node->retain();
    (target->*m_pCallFuncN)(node);
    if (node) node->release();
    target->release();
    release();
}

NS_CC_END
