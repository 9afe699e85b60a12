// Actions that take time: moves, turns, scales, fades, delays, and the composites
// (sequence, spawn, repeat-forever, speed).
//
// Timing convention: the first step of an interval action uses elapsed 0 (it puts the
// node at the start pose), every later step adds its dt. An action of duration d run
// with a fixed dt therefore completes on step ceil(d / dt) + 1, i.e. one frame after
// start + duration. A zero-duration action completes on its first step.
//
// Durations: a negative or NaN duration is logged and taken as 0; an infinite duration
// is allowed and simply never advances (progress stays 0, never NaN).
#pragma once

#include <vector>

#include "CCAction.h"
#include "CCGeometry.h"

NS_CC_BEGIN

class CCArray;

class CCActionInterval : public CCFiniteTimeAction {
public:
    CCActionInterval();
    bool initWithDuration(float d);

    float getElapsed() const { return m_elapsed; }
    bool isDone() override;
    void startWithTarget(CCNode* pTarget) override;
    void step(float dt) override;
    // Puts the action at `seconds` since its start. Composites drive their members with
    // this (in seconds, not as a fraction) so infinite members need no division.
    virtual void updateTime(float seconds);

    // Fraction of `duration` reached at `seconds`, in [0, 1]; never NaN.
    static float progressAt(float seconds, float duration);

protected:
    float m_elapsed;
    bool m_bFirstTick;
};

class CCMoveTo : public CCActionInterval {
public:
    static CCMoveTo* create(float duration, const CCPoint& position);
    bool initWithDuration(float duration, const CCPoint& position);
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;

protected:
    CCPoint m_endPosition;
    CCPoint m_startPosition;
    CCPoint m_delta;
};

// A cubic bezier: the node's start point, two control points, the end point (all absolute).
struct ccBezierConfig {
    CCPoint endPosition;
    CCPoint controlPoint_1;
    CCPoint controlPoint_2;
};

class CCBezierTo : public CCActionInterval {
public:
    static CCBezierTo* create(float duration, const ccBezierConfig& c);
    bool initWithDuration(float duration, const ccBezierConfig& c);
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;

protected:
    ccBezierConfig m_sConfig;
    CCPoint m_startPosition;
};

// Moves to an absolute point while hopping `jumps` times with the given height.
class CCJumpTo : public CCActionInterval {
public:
    static CCJumpTo* create(float duration, const CCPoint& position, float height, unsigned int jumps);
    bool initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps);
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;

protected:
    CCPoint m_endPosition;
    CCPoint m_startPosition;
    CCPoint m_delta;
    float m_height;
    unsigned int m_nJumps;
};

// Turns to an absolute angle the short way: the start angle is reduced modulo 360
// (keeping its sign) and the difference wrapped into [-180, 180], with +-180 kept as is.
// So 180 -> 360 turns clockwise, and a following 360 -> 180 starts from 0 and again
// turns clockwise.
class CCRotateTo : public CCActionInterval {
public:
    static CCRotateTo* create(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngle);
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;

    // The short-way difference from `from` to `to` as described above.
    static float shortTurn(float from, float to, float* reducedFrom = NULL);

protected:
    float m_fDstAngle;
    float m_fStartAngle;
    float m_fDiffAngle;
};

class CCScaleTo : public CCActionInterval {
public:
    static CCScaleTo* create(float duration, float s);
    static CCScaleTo* create(float duration, float sx, float sy);
    bool initWithDuration(float duration, float s);
    bool initWithDuration(float duration, float sx, float sy);
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;

protected:
    float m_fStartScaleX, m_fStartScaleY;
    float m_fEndScaleX, m_fEndScaleY;
    float m_fDeltaX, m_fDeltaY;
};

// Opacity 0 -> 255.
class CCFadeIn : public CCActionInterval {
public:
    static CCFadeIn* create(float d);
    void update(float time) override;
};

// Opacity 255 -> 0.
class CCFadeOut : public CCActionInterval {
public:
    static CCFadeOut* create(float d);
    void update(float time) override;
};

class CCDelayTime : public CCActionInterval {
public:
    static CCDelayTime* create(float d);
    void update(float time) override;
};

// One member of a sequence or spawn and how far it has got.
struct ccActionMember {
    CCFiniteTimeAction* action;  // retained
    int state;                   // 0 not started, 1 running, 2 finished and stopped
};

// Runs its members one after the other. Instants fire on the step that reaches them,
// so a sequence holding only instants fires them all on its first step.
class CCSequence : public CCActionInterval {
public:
    CCSequence();
    ~CCSequence() override;
    // The list ends with NULL.
    static CCSequence* create(CCFiniteTimeAction* pAction1, ...)
#if defined(__GNUC__)
        __attribute__((sentinel))
#endif
        ;
    static CCSequence* createWithTwoActions(CCFiniteTimeAction* pActionOne, CCFiniteTimeAction* pActionTwo);
    static CCSequence* create(CCArray* arrayOfActions);
    bool initWithActions(const std::vector<CCFiniteTimeAction*>& actions);

    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void update(float time) override;
    void updateTime(float seconds) override;

protected:
    std::vector<ccActionMember> m_members;
};

// Runs its members together; it lasts as long as its longest member.
class CCSpawn : public CCActionInterval {
public:
    CCSpawn();
    ~CCSpawn() override;
    // The list ends with NULL.
    static CCSpawn* create(CCFiniteTimeAction* pAction1, ...)
#if defined(__GNUC__)
        __attribute__((sentinel))
#endif
        ;
    static CCSpawn* createWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2);
    static CCSpawn* create(CCArray* arrayOfActions);
    bool initWithActions(const std::vector<CCFiniteTimeAction*>& actions);

    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void update(float time) override;
    void updateTime(float seconds) override;

protected:
    std::vector<ccActionMember> m_members;
};

// Restarts its inner action whenever it ends, carrying the excess time into the next pass.
class CCRepeatForever : public CCActionInterval {
public:
    CCRepeatForever();
    ~CCRepeatForever() override;
    static CCRepeatForever* create(CCActionInterval* pAction);
    bool initWithAction(CCActionInterval* pAction);

    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() override { return false; }
    CCActionInterval* getInnerAction() const { return m_pInnerAction; }
    void setInnerAction(CCActionInterval* pAction);

protected:
    CCActionInterval* m_pInnerAction;
};

// Steps its inner action with dt x speed. A new speed applies from the next step on, so
// the remaining time changes at once; speed 0 freezes the inner action. Done when the
// inner action is done.
class CCSpeed : public CCAction {
public:
    CCSpeed();
    ~CCSpeed() override;
    static CCSpeed* create(CCActionInterval* pAction, float fSpeed);
    bool initWithAction(CCActionInterval* pAction, float fSpeed);

    float getSpeed() const { return m_fSpeed; }
    // A NaN, infinite or negative speed is logged and ignored.
    void setSpeed(float fSpeed);

    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() override;
    CCActionInterval* getInnerAction() const { return m_pInnerAction; }
    void setInnerAction(CCActionInterval* pAction);

protected:
    float m_fSpeed;
    CCActionInterval* m_pInnerAction;
};

NS_CC_END
