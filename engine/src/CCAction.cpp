/*
 * Base action that does nothing: it reports done at once, records its target on start and forgets
 * the current target on stop.
 */
#include "CCAction.h"

#include "CCNode.h"

NS_CC_BEGIN

CCAction::CCAction() : m_pOriginalTarget(NULL), m_pTarget(NULL), m_nTag(kCCActionTagInvalid) {}

CCAction::~CCAction() {}

bool CCAction::isDone() { return true; }

void CCAction::startWithTarget(CCNode* pTarget) {
    m_pOriginalTarget = m_pTarget = pTarget;
}

void CCAction::stop() { m_pTarget = NULL; }

void CCAction::step(float dt) {}

void CCAction::update(float time) {}

NS_CC_END
