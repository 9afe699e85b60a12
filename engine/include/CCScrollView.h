// A scroll view: a window of viewSize onto a container node that moves by the content
// offset. Children are drawn clipped to the view rectangle, and menus inside refuse touches
// that fall outside it. Touch scrolling, paging, bouncing and zoom are not provided: the
// owning screen moves the content itself with setContentOffset.
#pragma once

#include "CCScene.h"

#ifndef USING_NS_CC_EXT
#define USING_NS_CC_EXT using namespace cc
#endif

NS_CC_BEGIN

class CCScrollView;

class CCScrollViewDelegate {
public:
    virtual ~CCScrollViewDelegate() {}
    // Called after every change of the content offset (each step of an animated one too).
    virtual void scrollViewDidScroll(CCScrollView* view) = 0;
    // Zoom is not supported; never called.
    virtual void scrollViewDidZoom(CCScrollView* view) = 0;
};

typedef enum {
    kCCScrollViewDirectionNone = -1,
    kCCScrollViewDirectionHorizontal = 0,
    kCCScrollViewDirectionVertical,
    kCCScrollViewDirectionBoth,
} CCScrollViewDirection;

class CCScrollView : public CCLayer {
public:
    CCScrollView();
    ~CCScrollView() override;
    // A 200 x 200 view onto a new empty layer.
    static CCScrollView* create();
    static CCScrollView* create(const CCSize& viewSize, CCNode* container = NULL);
    bool init() override;
    bool initWithViewSize(const CCSize& viewSize, CCNode* container = NULL);

    // The view size is also the node's content size.
    void setViewSize(const CCSize& size);
    const CCSize& getViewSize() const { return m_tViewSize; }

    // The container becomes the only content: the previous one is removed. Its origin sits
    // at the content offset (anchor ignored). Null is ignored with a log line.
    void setContainer(CCNode* container);
    CCNode* getContainer() const { return m_pContainer; }

    // The content offset is the container's position inside the view. Applied as given;
    // an animated change moves it linearly over 0.15 s.
    void setContentOffset(const CCPoint& offset, bool animated = false);
    void setContentOffsetInDuration(const CCPoint& offset, float duration);
    CCPoint getContentOffset() const;
    bool isAnimatingOffset() const { return m_bAnimating; }

    void setDirection(CCScrollViewDirection direction) { m_eDirection = direction; }
    CCScrollViewDirection getDirection() const { return m_eDirection; }
    void setDelegate(CCScrollViewDelegate* delegate) { m_pDelegate = delegate; }
    CCScrollViewDelegate* getDelegate() const { return m_pDelegate; }
    void setClippingToBounds(bool clipping) { m_bClippingToBounds = clipping; }
    bool isClippingToBounds() const { return m_bClippingToBounds; }

    // The view rectangle (0, 0, viewSize) of this node, tested in its own space.
    bool isWorldPointInView(const CCPoint& worldPoint);
    // The view rectangle in world space (bounding box when rotated).
    CCRect getViewRectInWorld();

    void visit() override;
    void cleanup() override;

protected:
    void applyOffset(const CCPoint& offset);
    void animateOffset(float dt);

    CCSize m_tViewSize;
    CCNode* m_pContainer;
    CCScrollViewDelegate* m_pDelegate;
    CCScrollViewDirection m_eDirection;
    bool m_bClippingToBounds;
    bool m_bAnimating;
    CCPoint m_animFrom, m_animTo;
    float m_fAnimDuration, m_fAnimElapsed;
};

NS_CC_END
