/*
 * Timed actions move, curve, jump, rotate, scale or fade a node, and composites and wrappers build
 * on them. Each action turns elapsed seconds into a fraction with progressAt and applies it in
 * update, where fraction 1 is the end state. CCSequence and CCSpawn retain their member actions
 * and drive each one by seconds since its own start, tracking per member a state of 0 (not
 * started), 1 (running) or 2 (finished). CCRepeatForever and CCSpeed wrap one retained inner
 * action and forward steps to it, restarting it or scaling its time. startWithTarget must run
 * before stepping, since start values are read from the node there.
 */
#include "CCActionInterval.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <limits>

#include "CCArray.h"
#include "CCCommon.h"
#include "CCNode.h"

NS_CC_BEGIN

namespace {

// Collects a NULL-terminated argument list; NULL entries can't appear in the middle.
std::vector<CCFiniteTimeAction*> collect(CCFiniteTimeAction* first, va_list args) {
    std::vector<CCFiniteTimeAction*> out;
    // The loop stops at the first NULL argument, so the caller's list must end with one.
    for (CCFiniteTimeAction* a = first; a; a = va_arg(args, CCFiniteTimeAction*)) out.push_back(a);
    return out;
}

std::vector<CCFiniteTimeAction*> collect(CCArray* arr, const char* who) {
    std::vector<CCFiniteTimeAction*> out;
    if (!arr) {
        CCLog("%s: no array of actions given", who);
        return out;
    }
    for (unsigned int i = 0; i < arr->count(); ++i) {
        // Items that are not finite-time actions, null ones included, are logged and skipped, so
        // the result can be shorter than the array.
        CCFiniteTimeAction* a = dynamic_cast<CCFiniteTimeAction*>(arr->objectAtIndex(i));
        if (a) {
            out.push_back(a);
        } else {
            CCLog("%s: item %u of the array is not a finite-time action; skipped", who, i);
        }
    }
    return out;
}

void retainMembers(std::vector<ccActionMember>& members, const std::vector<CCFiniteTimeAction*>& actions) {
    for (CCFiniteTimeAction* a : actions) {
        a->retain();
        // Each member holds one retain, dropped in releaseMembers, and starts in state 0.
        members.push_back(ccActionMember{a, 0});
    }
}

void releaseMembers(std::vector<ccActionMember>& members) {
    for (ccActionMember& m : members) m.action->release();
    members.clear();
}

void stopRunningMembers(std::vector<ccActionMember>& members) {
    for (ccActionMember& m : members) {
        // Only running members get stop(), because finished ones were already stopped in
        // driveMember. All go back to 0 so the composite can start over.
        if (m.state == 1) m.action->stop();
        m.state = 0;
    }
}

// Brings one member to `local` seconds since its own start, starting it first if needed
// and stopping it once it has reached its end. Instants fire once, when reached.
void driveMember(ccActionMember& m, float local, CCNode* target) {
    // A finished member is left alone, so it is stopped only once and an instant fires only once.
    if (m.state == 2) return;
    if (m.state == 0) {
        m.action->startWithTarget(target);
        m.state = 1;
    }
    // Interval members get real seconds and clamp them themselves. Other members have no time of
    // their own, so they get the end fraction.
    CCActionInterval* interval = dynamic_cast<CCActionInterval*>(m.action);
    if (interval) {
        interval->updateTime(local);
    } else {
        m.action->update(1.0f);
    }
    // A member that reaches its end gets its end state applied in the same call before it stops.
    // Example: a 1 s member driven with local 1.3 gets progress 1, then state 2. An instant of
    // duration 0 stops on its first call.
    if (local >= m.action->getDuration()) {
        m.state = 2;
        m.action->stop();
    }
}

// Seconds into an action of duration d at fraction t (for callers that use update(t)).
float secondsAt(float t, float d) {
    // Example: t 0.5 with d 3 gives 1.5 seconds. An infinite d with t in (0, 1) makes the product
    // infinite, and that is taken as 0 seconds.
    if (t <= 0) return 0;
    if (t >= 1) return d;
    float s = t * d;
    return std::isfinite(s) ? s : 0.0f;
}

}  // namespace

// ---------------------------------------------------------------- CCActionInterval

CCActionInterval::CCActionInterval() : m_elapsed(0), m_bFirstTick(true) {}

bool CCActionInterval::initWithDuration(float d) {
    // NaN and negative durations become 0. Infinity is kept, which CCRepeatForever relies on.
    if (std::isnan(d) || d < 0) {
        CCLog("action: invalid duration %f taken as 0", (double)d);
        d = 0;
    }
    m_fDuration = d;
    m_elapsed = 0;
    m_bFirstTick = true;
    return true;
}

// With an infinite duration this stays false for any finite elapsed time.
bool CCActionInterval::isDone() { return m_elapsed >= m_fDuration; }

void CCActionInterval::startWithTarget(CCNode* pTarget) {
    CCFiniteTimeAction::startWithTarget(pTarget);
    m_elapsed = 0;
    m_bFirstTick = true;
}

// The first step after a start shows the start state and ignores dt. Example: a duration of 1
// stepped by 0.5 gives elapsed 0, 0.5 and 1.0, so it is done after the third step.
void CCActionInterval::step(float dt) {
    if (m_bFirstTick) {
        m_bFirstTick = false;
        m_elapsed = 0;
    } else {
        m_elapsed += dt;
    }
    updateTime(m_elapsed);
}

void CCActionInterval::updateTime(float seconds) { update(progressAt(seconds, m_fDuration)); }

float CCActionInterval::progressAt(float seconds, float duration) {
    // A zero or NaN duration, and any seconds at or past the end, give 1, so a zero-length action
    // ends on its first update. NaN or non-positive seconds give 0. Example: 0.25 s of 2 s gives
    // 0.125.
    if (!(duration > 0) || seconds >= duration) return 1.0f;
    if (!(seconds > 0)) return 0.0f;
    float t = seconds / duration;  // finite and in (0, 1): duration > seconds > 0
    return t < 1.0f ? t : 1.0f;
}

// ---------------------------------------------------------------- CCMoveTo

CCMoveTo* CCMoveTo::create(float duration, const CCPoint& position) {
    CCMoveTo* p = new CCMoveTo();
    p->initWithDuration(duration, position);
    p->autorelease();
    return p;
}

bool CCMoveTo::initWithDuration(float duration, const CCPoint& position) {
    CCActionInterval::initWithDuration(duration);
    m_endPosition = position;
    return true;
}

void CCMoveTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    // Start and delta are read when the action starts, not when it is created, so one action can
    // run from wherever the node then is.
    m_startPosition = pTarget->getPosition();
    m_delta = CCPoint(m_endPosition.x - m_startPosition.x, m_endPosition.y - m_startPosition.y);
}

void CCMoveTo::update(float time) {
    if (!m_pTarget) return;
    if (time >= 1.0f) {
        m_pTarget->setPosition(m_endPosition);  // exactly, whatever the rounding on the way
    } else {
        m_pTarget->setPosition(
            CCPoint(m_startPosition.x + m_delta.x * time, m_startPosition.y + m_delta.y * time));
    }
}

// ---------------------------------------------------------------- CCBezierTo

CCBezierTo* CCBezierTo::create(float duration, const ccBezierConfig& c) {
    CCBezierTo* p = new CCBezierTo();
    p->initWithDuration(duration, c);
    p->autorelease();
    return p;
}

bool CCBezierTo::initWithDuration(float duration, const ccBezierConfig& c) {
    CCActionInterval::initWithDuration(duration);
    m_sConfig = c;
    return true;
}

void CCBezierTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    m_startPosition = pTarget->getPosition();
}

// This is the cubic Bernstein form: t 0 gives a and t 1 gives d. At t 0.5 the weights are 1/8,
// 3/8, 3/8 and 1/8.
static float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1.0f - t;
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}

void CCBezierTo::update(float time) {
    if (!m_pTarget) return;
    // As in CCMoveTo, the end point is set exactly rather than worked out through the formula.
    if (time >= 1.0f) {
        m_pTarget->setPosition(m_sConfig.endPosition);
        return;
    }
    float x = bezierAt(m_startPosition.x, m_sConfig.controlPoint_1.x, m_sConfig.controlPoint_2.x,
                       m_sConfig.endPosition.x, time);
    float y = bezierAt(m_startPosition.y, m_sConfig.controlPoint_1.y, m_sConfig.controlPoint_2.y,
                       m_sConfig.endPosition.y, time);
    m_pTarget->setPosition(CCPoint(x, y));
}

// ---------------------------------------------------------------- CCJumpTo

CCJumpTo* CCJumpTo::create(float duration, const CCPoint& position, float height, unsigned int jumps) {
    CCJumpTo* p = new CCJumpTo();
    p->initWithDuration(duration, position, height, jumps);
    p->autorelease();
    return p;
}

bool CCJumpTo::initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps) {
    CCActionInterval::initWithDuration(duration);
    m_endPosition = position;
    m_height = height;
    m_nJumps = jumps;
    return true;
}

void CCJumpTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    m_startPosition = pTarget->getPosition();
    m_delta = CCPoint(m_endPosition.x - m_startPosition.x, m_endPosition.y - m_startPosition.y);
}

void CCJumpTo::update(float time) {
    if (!m_pTarget) return;
    if (time >= 1.0f) {
        m_pTarget->setPosition(m_endPosition);
        return;
    }
    // Each hop is a parabola of the given height over 1/jumps of the time.
    float frac = std::fmod(time * (float)m_nJumps, 1.0f);
    float hop = m_height * 4.0f * frac * (1.0f - frac);
    m_pTarget->setPosition(
        CCPoint(m_startPosition.x + m_delta.x * time, m_startPosition.y + m_delta.y * time + hop));
}

// ---------------------------------------------------------------- CCRotateTo

CCRotateTo* CCRotateTo::create(float duration, float deltaAngle) {
    CCRotateTo* p = new CCRotateTo();
    p->initWithDuration(duration, deltaAngle);
    p->autorelease();
    return p;
}

bool CCRotateTo::initWithDuration(float duration, float deltaAngle) {
    CCActionInterval::initWithDuration(duration);
    // The given angle is used as the destination, and the turn toward it is worked out when the
    // action starts.
    m_fDstAngle = deltaAngle;
    m_fStartAngle = 0;
    m_fDiffAngle = 0;
    return true;
}

// The turn is folded into [-180, 180]. Example: from 350 to 10, start is 350 and fmod gives -340,
// which plus 360 is 20. A `from` of -370 reduces to -10.
float CCRotateTo::shortTurn(float from, float to, float* reducedFrom) {
    float start = std::fmod(from, 360.0f);  // keeps the sign of `from`
    float diff = std::fmod(to - start, 360.0f);
    if (diff > 180.0f) {
        diff -= 360.0f;
    } else if (diff < -180.0f) {
        diff += 360.0f;
    }
    if (reducedFrom) *reducedFrom = start;
    return diff;
}

void CCRotateTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    m_fDiffAngle = shortTurn(pTarget->getRotation(), m_fDstAngle, &m_fStartAngle);
}

void CCRotateTo::update(float time) {
    // There is no snap at the end: the node finishes at start plus diff, which can differ from the
    // destination by a multiple of 360. In the example above it ends at 370.
    if (m_pTarget) m_pTarget->setRotation(m_fStartAngle + m_fDiffAngle * time);
}

// ---------------------------------------------------------------- CCScaleTo

CCScaleTo* CCScaleTo::create(float duration, float s) { return create(duration, s, s); }

CCScaleTo* CCScaleTo::create(float duration, float sx, float sy) {
    CCScaleTo* p = new CCScaleTo();
    p->initWithDuration(duration, sx, sy);
    p->autorelease();
    return p;
}

bool CCScaleTo::initWithDuration(float duration, float s) { return initWithDuration(duration, s, s); }

bool CCScaleTo::initWithDuration(float duration, float sx, float sy) {
    CCActionInterval::initWithDuration(duration);
    m_fEndScaleX = sx;
    m_fEndScaleY = sy;
    // These are placeholders until startWithTarget reads the node's scale.
    m_fStartScaleX = m_fStartScaleY = 1;
    m_fDeltaX = m_fDeltaY = 0;
    return true;
}

void CCScaleTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    m_fStartScaleX = pTarget->getScaleX();
    m_fStartScaleY = pTarget->getScaleY();
    m_fDeltaX = m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fEndScaleY - m_fStartScaleY;
}

void CCScaleTo::update(float time) {
    if (!m_pTarget) return;
    if (time >= 1.0f) {
        m_pTarget->setScaleX(m_fEndScaleX);
        m_pTarget->setScaleY(m_fEndScaleY);
    } else {
        m_pTarget->setScaleX(m_fStartScaleX + m_fDeltaX * time);
        m_pTarget->setScaleY(m_fStartScaleY + m_fDeltaY * time);
    }
}

// ---------------------------------------------------------------- fades and delay

CCFadeIn* CCFadeIn::create(float d) {
    CCFadeIn* p = new CCFadeIn();
    p->initWithDuration(d);
    p->autorelease();
    return p;
}

void CCFadeIn::update(float time) {
    // The fraction is truncated to a byte, so time 0.5 gives 127 and time 1 gives 255. It starts
    // from 0 whatever the node's opacity was.
    if (m_pTarget) m_pTarget->setOpacity((GLubyte)(255.0f * time));
}

CCFadeOut* CCFadeOut::create(float d) {
    CCFadeOut* p = new CCFadeOut();
    p->initWithDuration(d);
    p->autorelease();
    return p;
}

void CCFadeOut::update(float time) {
    // Time 1 gives 0, and time 0.5 gives 127.
    if (m_pTarget) m_pTarget->setOpacity((GLubyte)(255.0f * (1.0f - time)));
}

CCDelayTime* CCDelayTime::create(float d) {
    CCDelayTime* p = new CCDelayTime();
    p->initWithDuration(d);
    p->autorelease();
    return p;
}

// A delay only takes time and does not touch the node at all.
void CCDelayTime::update(float) {}

// ---------------------------------------------------------------- CCSequence

CCSequence::CCSequence() {}

CCSequence::~CCSequence() { releaseMembers(m_members); }

CCSequence* CCSequence::create(CCFiniteTimeAction* pAction1, ...) {
    va_list args;
    va_start(args, pAction1);
    std::vector<CCFiniteTimeAction*> actions = collect(pAction1, args);
    va_end(args);
    CCSequence* p = new CCSequence();
    p->initWithActions(actions);
    p->autorelease();
    return p;
}

CCSequence* CCSequence::createWithTwoActions(CCFiniteTimeAction* pActionOne, CCFiniteTimeAction* pActionTwo) {
    std::vector<CCFiniteTimeAction*> actions;
    if (pActionOne) actions.push_back(pActionOne);
    if (pActionTwo) actions.push_back(pActionTwo);
    if (actions.size() < 2) CCLog("CCSequence: a null action was given and left out");
    CCSequence* p = new CCSequence();
    p->initWithActions(actions);
    p->autorelease();
    return p;
}

CCSequence* CCSequence::create(CCArray* arrayOfActions) {
    CCSequence* p = new CCSequence();
    p->initWithActions(collect(arrayOfActions, "CCSequence"));
    p->autorelease();
    return p;
}

bool CCSequence::initWithActions(const std::vector<CCFiniteTimeAction*>& actions) {
    if (actions.empty()) CCLog("CCSequence: no actions; it ends at once");
    float d = 0;
    // A sequence lasts the sum of its members, so an endless member makes it endless.
    for (CCFiniteTimeAction* a : actions) d += a->getDuration();
    CCActionInterval::initWithDuration(d);
    // Earlier members are released before the new ones are retained, so re-initialising replaces
    // the list.
    releaseMembers(m_members);
    retainMembers(m_members, actions);
    return true;
}

void CCSequence::startWithTarget(CCNode* pTarget) {
    // Members still running from an earlier run are stopped and all reset to state 0, so a
    // restarted sequence plays from its first member.
    stopRunningMembers(m_members);
    CCActionInterval::startWithTarget(pTarget);
}

void CCSequence::stop() {
    stopRunningMembers(m_members);
    CCActionInterval::stop();
}

// The fraction is turned back into seconds so members are driven on the sequence's own clock.
void CCSequence::update(float time) { updateTime(secondsAt(time, m_fDuration)); }

void CCSequence::updateTime(float seconds) {
    CCNode* target = m_pTarget;
    float start = 0;
    for (ccActionMember& m : m_members) {
        if (!(seconds >= start)) break;  // not reached yet (also after an endless member)
        float d = m.action->getDuration();
        // Each member gets the seconds past its own start. Example: with members of 1 s and 2 s at
        // 1.5 s, the first gets 1.5, reaches its end and stops; the second gets 0.5 and keeps
        // running. A finished member is skipped by driveMember but still advances start.
        driveMember(m, seconds - start, target);
        // A member still running holds back all later ones.
        if (m.state != 2) break;
        start += d;
    }
}

// ---------------------------------------------------------------- CCSpawn

CCSpawn::CCSpawn() {}

CCSpawn::~CCSpawn() { releaseMembers(m_members); }

CCSpawn* CCSpawn::create(CCFiniteTimeAction* pAction1, ...) {
    va_list args;
    va_start(args, pAction1);
    std::vector<CCFiniteTimeAction*> actions = collect(pAction1, args);
    va_end(args);
    CCSpawn* p = new CCSpawn();
    p->initWithActions(actions);
    p->autorelease();
    return p;
}

CCSpawn* CCSpawn::createWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2) {
    std::vector<CCFiniteTimeAction*> actions;
    if (pAction1) actions.push_back(pAction1);
    if (pAction2) actions.push_back(pAction2);
    if (actions.size() < 2) CCLog("CCSpawn: a null action was given and left out");
    CCSpawn* p = new CCSpawn();
    p->initWithActions(actions);
    p->autorelease();
    return p;
}

CCSpawn* CCSpawn::create(CCArray* arrayOfActions) {
    CCSpawn* p = new CCSpawn();
    p->initWithActions(collect(arrayOfActions, "CCSpawn"));
    p->autorelease();
    return p;
}

bool CCSpawn::initWithActions(const std::vector<CCFiniteTimeAction*>& actions) {
    if (actions.empty()) CCLog("CCSpawn: no actions; it ends at once");
    float d = 0;
    // A spawn lasts as long as its longest member.
    for (CCFiniteTimeAction* a : actions) d = std::max(d, a->getDuration());
    CCActionInterval::initWithDuration(d);
    releaseMembers(m_members);
    retainMembers(m_members, actions);
    return true;
}

void CCSpawn::startWithTarget(CCNode* pTarget) {
    stopRunningMembers(m_members);
    CCActionInterval::startWithTarget(pTarget);
    // All members start together, so their start values are read from the node at the same moment.
    for (ccActionMember& m : m_members) {
        m.action->startWithTarget(pTarget);
        m.state = 1;
    }
}

void CCSpawn::stop() {
    stopRunningMembers(m_members);
    CCActionInterval::stop();
}

void CCSpawn::update(float time) { updateTime(secondsAt(time, m_fDuration)); }

void CCSpawn::updateTime(float seconds) {
    CCNode* target = m_pTarget;
    // Every member gets the same seconds. A shorter one reaches its end, stops and is skipped
    // afterwards while the others run on.
    for (ccActionMember& m : m_members) driveMember(m, seconds, target);
}

// ---------------------------------------------------------------- CCRepeatForever

CCRepeatForever::CCRepeatForever() : m_pInnerAction(NULL) {}

CCRepeatForever::~CCRepeatForever() { CC_SAFE_RELEASE(m_pInnerAction); }

CCRepeatForever* CCRepeatForever::create(CCActionInterval* pAction) {
    CCRepeatForever* p = new CCRepeatForever();
    p->initWithAction(pAction);
    p->autorelease();
    return p;
}

bool CCRepeatForever::initWithAction(CCActionInterval* pAction) {
    if (!pAction) CCLog("CCRepeatForever: no inner action; it does nothing");
    // An infinite duration keeps isDone false, so the wrapper never finishes on its own.
    CCActionInterval::initWithDuration(std::numeric_limits<float>::infinity());
    setInnerAction(pAction);
    return true;
}

void CCRepeatForever::setInnerAction(CCActionInterval* pAction) {
    if (pAction == m_pInnerAction) return;
    CC_SAFE_RETAIN(pAction);
    CC_SAFE_RELEASE(m_pInnerAction);
    m_pInnerAction = pAction;
}

void CCRepeatForever::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (m_pInnerAction) m_pInnerAction->startWithTarget(pTarget);
}

void CCRepeatForever::stop() {
    if (m_pInnerAction) m_pInnerAction->stop();
    CCActionInterval::stop();
}

void CCRepeatForever::step(float dt) {
    CCActionInterval* inner = m_pInnerAction;
    if (!inner || !m_pTarget) return;
    // The inner action is held across the passes so it outlives any release made while it runs.
    inner->retain();
    inner->step(dt);
    // A frame far longer than the inner action could loop for long; a bounded number of
    // passes per step is plenty for any real frame.
    for (int pass = 0; pass < 64 && inner->isDone() && m_pTarget; ++pass) {
        // Example: an inner action of 1 s at elapsed 0.9 stepped by 0.3 reaches 1.2, so the excess
        // is 0.2. After the restart, step(0) uses up the first tick and step(0.2) leaves it at
        // 0.2, which keeps the loops in time.
        float excess = inner->getElapsed() - inner->getDuration();
        inner->stop();
        inner->startWithTarget(m_pTarget);
        // An inner action without length runs once per frame.
        if (!(inner->getDuration() > 0)) break;
        inner->step(0);  // the new pass starts at elapsed 0 ...
        if (excess > 0) inner->step(excess);  // ... plus what the last pass ran over
    }
    inner->release();
}

// ---------------------------------------------------------------- CCSpeed

CCSpeed::CCSpeed() : m_fSpeed(1), m_pInnerAction(NULL) {}

CCSpeed::~CCSpeed() { CC_SAFE_RELEASE(m_pInnerAction); }

CCSpeed* CCSpeed::create(CCActionInterval* pAction, float fSpeed) {
    CCSpeed* p = new CCSpeed();
    p->initWithAction(pAction, fSpeed);
    p->autorelease();
    return p;
}

bool CCSpeed::initWithAction(CCActionInterval* pAction, float fSpeed) {
    if (!pAction) CCLog("CCSpeed: no inner action; it ends at once");
    setInnerAction(pAction);
    // Setting 1 first means an invalid speed given here leaves 1 in place.
    m_fSpeed = 1;
    setSpeed(fSpeed);
    return true;
}

void CCSpeed::setSpeed(float fSpeed) {
    // NaN, infinite and negative speeds are refused. A speed of 0 is allowed and stops the inner
    // action's time from advancing.
    if (!std::isfinite(fSpeed) || fSpeed < 0) {
        CCLog("CCSpeed: invalid speed %f ignored (keeps %f)", (double)fSpeed, (double)m_fSpeed);
        return;
    }
    m_fSpeed = fSpeed;
}

void CCSpeed::setInnerAction(CCActionInterval* pAction) {
    if (pAction == m_pInnerAction) return;
    CC_SAFE_RETAIN(pAction);
    CC_SAFE_RELEASE(m_pInnerAction);
    m_pInnerAction = pAction;
}

void CCSpeed::startWithTarget(CCNode* pTarget) {
    // The wrapper keeps no time of its own, since isDone asks the inner action.
    CCAction::startWithTarget(pTarget);
    if (m_pInnerAction) m_pInnerAction->startWithTarget(pTarget);
}

void CCSpeed::stop() {
    if (m_pInnerAction) m_pInnerAction->stop();
    CCAction::stop();
}

void CCSpeed::step(float dt) {
    if (!m_pInnerAction) return;
    CCActionInterval* inner = m_pInnerAction;
    inner->retain();
    // Example: speed 2 with dt 0.016 steps the inner action by 0.032.
    inner->step(dt * m_fSpeed);
    inner->release();
}

// Without an inner action the wrapper counts as done at once.
bool CCSpeed::isDone() { return m_pInnerAction ? m_pInnerAction->isDone() : true; }

NS_CC_END
