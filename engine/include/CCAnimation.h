// Frame animation: a list of sprite frames shown one after the other, and the action
// that plays it on a sprite.
#pragma once

#include "CCActionInterval.h"
#include "CCGeometry.h"
#include "CCObject.h"

NS_CC_BEGIN

class CCArray;
class CCSpriteFrame;
class CCTexture2D;

class CCAnimation : public CCObject {
public:
    CCAnimation();
    ~CCAnimation() override;
    static CCAnimation* create();
    // `frames` holds CCSpriteFrame objects; anything else is logged and skipped.
    static CCAnimation* createWithSpriteFrames(CCArray* frames, float delay = 0.0f);
    virtual bool init();

    void addSpriteFrame(CCSpriteFrame* pFrame);
    // The whole picture as one frame (a missing file shows the cache's placeholder).
    void addSpriteFrameWithFileName(const char* pszFileName);
    // One rectangle of a texture as a frame.
    void addSpriteFrameWithTexture(CCTexture2D* pobTexture, const CCRect& rect);

    float getDelayPerUnit() const { return m_fDelayPerUnit; }
    // A negative or NaN delay is logged and taken as 0.
    void setDelayPerUnit(float delay);
    // Frames x delay per frame.
    float getDuration() const;
    CCArray* getFrames() const { return m_pFrames; }

protected:
    float m_fDelayPerUnit;
    CCArray* m_pFrames;
};

// Shows the animation's frames on a sprite, each for the animation's delay per frame.
// The duration is fixed when the action is made. The last frame stays shown at the end.
class CCAnimate : public CCActionInterval {
public:
    CCAnimate();
    ~CCAnimate() override;
    static CCAnimate* create(CCAnimation* pAnimation);
    bool initWithAnimation(CCAnimation* pAnimation);

    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    CCAnimation* getAnimation() const { return m_pAnimation; }

protected:
    CCAnimation* m_pAnimation;
    int m_nShownFrame;
};

NS_CC_END
