/*
 * Shows a container node through a fixed-size window, with the content offset being the
 * container's position inside the view. setContentOffset either jumps at once or starts an
 * animation. The animation is a scheduled animateOffset that moves the offset linearly from a
 * start point to a target. Every move, jumped or animated, goes through applyOffset, which also
 * tells the delegate. visit clips the drawing of all children to the view rectangle in world
 * space. The view keeps its own reference to the container, which must have no parent when it is
 * set.
 */
#include "CCScrollView.h"

#include "CCCommon.h"
#include "CCRenderer.h"

NS_CC_BEGIN

namespace {
// Seconds used by setContentOffset when it is asked to animate.
const float kScrollAnimationDuration = 0.15f;
}  // namespace

CCScrollView::CCScrollView()
    : m_pContainer(NULL),
      m_pDelegate(NULL),
      m_eDirection(kCCScrollViewDirectionBoth),
      m_bClippingToBounds(true),
      m_bAnimating(false),
      m_fAnimDuration(0),
      m_fAnimElapsed(0) {}

CCScrollView::~CCScrollView() { CC_SAFE_RELEASE(m_pContainer); }

// Defaults to a 200 by 200 view; initWithViewSize then supplies an empty layer as the container.
CCScrollView* CCScrollView::create() { return create(CCSize(200, 200), NULL); }

CCScrollView* CCScrollView::create(const CCSize& viewSize, CCNode* container) {
    CCScrollView* view = new CCScrollView();
    if (view->initWithViewSize(viewSize, container)) {
        view->autorelease();
        return view;
    }
    // Plain delete, since the object was never autoreleased when init fails.
    delete view;
    return NULL;
}

bool CCScrollView::init() { return initWithViewSize(CCSize(200, 200), NULL); }

bool CCScrollView::initWithViewSize(const CCSize& viewSize, CCNode* container) {
    if (!CCLayer::init()) return false;
    // A null container is replaced by an empty layer, so after a successful init the view always
    // has one.
    if (!container) container = CCLayer::create();
    setContainer(container);
    setViewSize(viewSize);
    setTouchEnabled(false);
    return true;
}

void CCScrollView::setViewSize(const CCSize& size) {
    m_tViewSize = size;
    // Content size follows the view size, so the layer's own bounds match the visible window.
    CCLayer::setContentSize(size);
}

void CCScrollView::setContainer(CCNode* container) {
    if (!container) {
        CCLog("CCScrollView::setContainer: null container ignored");
        return;
    }
    // Setting the same container again does nothing, instead of removing it and adding it back.
    if (container == m_pContainer) return;
    // A node that already has a parent is refused, because addChild below would give it a second
    // one.
    if (container->getParent()) {
        CCLog("CCScrollView::setContainer: the container already has a parent; ignored");
        return;
    }
    // Besides the child list's reference, the view holds one of its own, released when the
    // container is replaced or in the destructor.
    container->retain();
    if (m_pContainer) {
        removeChild(m_pContainer, true);
        m_pContainer->release();
    }
    m_pContainer = container;
    // A running animation is stopped, since its start and target points were taken from the old
    // container.
    m_bAnimating = false;
    unschedule(schedule_selector(CCScrollView::animateOffset));
    // With the anchor ignored and the position at the origin, the offset is the container's
    // lower-left corner; (0, 0) lines it up with the view's lower-left corner.
    m_pContainer->ignoreAnchorPointForPosition(true);
    m_pContainer->setAnchorPoint(ccp(0, 0));
    m_pContainer->setPosition(ccp(0, 0));
    addChild(m_pContainer);
}

CCPoint CCScrollView::getContentOffset() const { return m_pContainer ? m_pContainer->getPosition() : CCPointZero; }

void CCScrollView::applyOffset(const CCPoint& offset) {
    if (!m_pContainer) return;
    m_pContainer->setPosition(offset);
    // The delegate hears of every move, so it sees each animation frame as well as jumps.
    if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
}

void CCScrollView::setContentOffset(const CCPoint& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kScrollAnimationDuration);
        return;
    }
    // A jump cancels a running animation; otherwise the next frame would move the container back
    // along the old path.
    if (m_bAnimating) {
        m_bAnimating = false;
        unschedule(schedule_selector(CCScrollView::animateOffset));
    }
    applyOffset(offset);
}

void CCScrollView::setContentOffsetInDuration(const CCPoint& offset, float duration) {
    // A zero or negative duration becomes an immediate jump.
    if (duration <= 0.0f) {
        setContentOffset(offset, false);
        return;
    }
    // The animation starts from where the container is now, so a new target given mid-animation
    // continues smoothly from the current point.
    m_animFrom = getContentOffset();
    m_animTo = offset;
    m_fAnimDuration = duration;
    m_fAnimElapsed = 0;
    // Scheduled only once; a new target during a running animation just replaces the endpoints and
    // restarts the clock.
    if (!m_bAnimating) {
        m_bAnimating = true;
        schedule(schedule_selector(CCScrollView::animateOffset));
    }
}

void CCScrollView::animateOffset(float dt) {
    if (!m_bAnimating) return;
    retain();  // the delegate may remove this view
    m_fAnimElapsed += dt;
    // Fraction of the duration elapsed, clamped to 1; e.g. duration 0.15 and elapsed 0.05 give t
    // of about 0.333, placing the offset a third of the way from the start to the target.
    float t = m_fAnimElapsed >= m_fAnimDuration ? 1.0f : m_fAnimElapsed / m_fAnimDuration;
    if (t >= 1.0f) {
        m_bAnimating = false;
        // Unscheduled before the final move, so a delegate that starts a new animation from
        // scrollViewDidScroll is not cancelled right after.
        unschedule(schedule_selector(CCScrollView::animateOffset));
        applyOffset(m_animTo);
    } else {
        applyOffset(m_animFrom + (m_animTo - m_animFrom) * t);
    }
    release();
}

void CCScrollView::cleanup() {
    // With the flag cleared, any later animateOffset call returns at once.
    m_bAnimating = false;
    CCLayer::cleanup();
}

bool CCScrollView::isWorldPointInView(const CCPoint& worldPoint) {
    CCPoint local = convertToNodeSpace(worldPoint);
    // The view rectangle in the view's own space starts at its origin and has the view size.
    return CCRect(0, 0, m_tViewSize.width, m_tViewSize.height).containsPoint(local);
}

CCRect CCScrollView::getViewRectInWorld() {
    // World-space bounding box of the view rectangle, which is the region used for clipping.
    return CCRectApplyAffineTransform(CCRect(0, 0, m_tViewSize.width, m_tViewSize.height), nodeToWorldTransform());
}

void CCScrollView::visit() {
    if (!m_bVisible) return;
    // Children are drawn clipped to the view rectangle.
    bool clip = m_bClippingToBounds;
    // The clip is pushed before and popped after the whole subtree is visited, so it covers every
    // child and nothing drawn after the view.
    if (clip) CCRenderer::pushClipRect(getViewRectInWorld());
    CCLayer::visit();
    if (clip) CCRenderer::popClipRect();
}

NS_CC_END
