/*
 * Keeps a list of sprite frames with one delay per frame (CCAnimation) and plays that list on a
 * sprite as a timed action (CCAnimate). The action's duration is the delay times the frame count,
 * read once when CCAnimate is initialised, so frames added later do not lengthen an action already
 * made. CCAnimate::update turns normalised time into a frame index and sets the sprite's display
 * frame only when that index changes. The file-name and texture variants end in addSpriteFrame,
 * the one place frames enter the list.
 */
#include "CCAnimation.h"

#include <cmath>

#include "CCArray.h"
#include "CCCommon.h"
#include "CCSprite.h"
#include "CCSpriteFrame.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"

NS_CC_BEGIN

// ---------------------------------------------------------------- CCAnimation

CCAnimation::CCAnimation() : m_fDelayPerUnit(0), m_pFrames(NULL) {}

CCAnimation::~CCAnimation() { CC_SAFE_RELEASE(m_pFrames); }

// addSpriteFrame and getDuration use m_pFrames without a null check, so an animation must pass
// through init before use, as create does here.
CCAnimation* CCAnimation::create() {
    CCAnimation* p = new CCAnimation();
    p->init();
    p->autorelease();
    return p;
}

CCAnimation* CCAnimation::createWithSpriteFrames(CCArray* frames, float delay) {
    CCAnimation* p = create();
    p->setDelayPerUnit(delay);
    if (frames) {
        for (unsigned int i = 0; i < frames->count(); ++i) {
            // Items that are not sprite frames are skipped, so the animation can hold fewer frames
            // than the input array.
            CCSpriteFrame* f = dynamic_cast<CCSpriteFrame*>(frames->objectAtIndex(i));
            if (f) {
                p->addSpriteFrame(f);
            } else {
                CCLog("CCAnimation: item %u is not a sprite frame; skipped", i);
            }
        }
    }
    return p;
}

bool CCAnimation::init() {
    // The guard makes a second init keep the existing frames instead of swapping in a new array.
    if (!m_pFrames) m_pFrames = new CCArray();
    return true;
}

void CCAnimation::addSpriteFrame(CCSpriteFrame* pFrame) {
    if (!pFrame) {
        CCLog("CCAnimation: null sprite frame not added");
        return;
    }
    m_pFrames->addObject(pFrame);
}

void CCAnimation::addSpriteFrameWithFileName(const char* pszFileName) {
    if (!pszFileName || !*pszFileName) {
        CCLog("CCAnimation: no file name given for a frame");
        return;
    }
    // The whole texture becomes one frame: the rect below spans its full content size.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(pszFileName);
    if (!texture) {
        CCLog("CCAnimation: cannot load frame picture %s", pszFileName);
        return;
    }
    const CCSize& size = texture->getContentSize();
    addSpriteFrameWithTexture(texture, CCRect(0, 0, size.width, size.height));
}

void CCAnimation::addSpriteFrameWithTexture(CCTexture2D* pobTexture, const CCRect& rect) {
    if (!pobTexture) {
        CCLog("CCAnimation: null texture given for a frame");
        return;
    }
    addSpriteFrame(CCSpriteFrame::createWithTexture(pobTexture, rect));
}

void CCAnimation::setDelayPerUnit(float delay) {
    // NaN and negative delays become 0, which gives a zero duration; positive infinity is kept.
    if (std::isnan(delay) || delay < 0) {
        CCLog("CCAnimation: invalid delay per frame %f taken as 0", (double)delay);
        delay = 0;
    }
    m_fDelayPerUnit = delay;
}

// Example: a delay of 0.1 with 5 frames gives a duration of 0.5.
float CCAnimation::getDuration() const { return m_fDelayPerUnit * (float)m_pFrames->count(); }

// ---------------------------------------------------------------- CCAnimate

CCAnimate::CCAnimate() : m_pAnimation(NULL), m_nShownFrame(-1) {}

CCAnimate::~CCAnimate() { CC_SAFE_RELEASE(m_pAnimation); }

CCAnimate* CCAnimate::create(CCAnimation* pAnimation) {
    CCAnimate* p = new CCAnimate();
    p->initWithAnimation(pAnimation);
    p->autorelease();
    return p;
}

bool CCAnimate::initWithAnimation(CCAnimation* pAnimation) {
    if (!pAnimation) CCLog("CCAnimate: no animation given; it ends at once");
    CCActionInterval::initWithDuration(pAnimation ? pAnimation->getDuration() : 0.0f);
    // Retaining before releasing keeps the animation alive when init is called again with the one
    // it already holds.
    CC_SAFE_RETAIN(pAnimation);
    CC_SAFE_RELEASE(m_pAnimation);
    m_pAnimation = pAnimation;
    return true;
}

void CCAnimate::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    // Resetting to -1 makes the first update of each run set a frame, even one equal to the last
    // frame of the previous run.
    m_nShownFrame = -1;
    if (!dynamic_cast<CCSprite*>(pTarget)) CCLog("CCAnimate: the target is not a sprite; no frame is shown");
}

void CCAnimate::update(float time) {
    CCSprite* sprite = dynamic_cast<CCSprite*>(m_pTarget);
    if (!sprite || !m_pAnimation) return;
    CCArray* frames = m_pAnimation->getFrames();
    int n = (int)frames->count();
    if (n == 0) return;
    // Frame i is shown for time in [i/n, (i+1)/n); the end shows the last frame.
    int index = (int)(time * (float)n);
    if (index < 0) index = 0;
    if (index >= n) index = n - 1;
    // Skips a redundant setDisplayFrame when the time still falls in the same frame's span.
    if (index == m_nShownFrame) return;
    m_nShownFrame = index;
    sprite->setDisplayFrame(static_cast<CCSpriteFrame*>(frames->objectAtIndex((unsigned int)index)));
}

NS_CC_END
