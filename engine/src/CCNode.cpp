/*
 * A scene-graph node that owns a retained child array, points to its parent, and builds its
 * transform from position, anchor, scale, rotation and skew. Before drawing, children are sorted
 * lazily by z order and then by order of arrival. visit draws the negative-z children, then the
 * node, then the rest, passing the accumulated draw transform down through a variable at file
 * scope. Enter and exit calls spread to the children and resume or pause the node's schedules and
 * actions, which live in the director's shared scheduler and action manager. A node that is not
 * running therefore schedules and runs actions paused.
 */
#include "CCNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>
#include <vector>

#include "CCAction.h"
#include "CCActionManager.h"
#include "CCCommon.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "CCTouch.h"

NS_CC_BEGIN

namespace {
// Starts at 1 and grows on every add or reorder; it breaks ties between equal z orders, so later
// arrivals are drawn later.
unsigned int s_globalOrderOfArrival = 1;
// Holds the transform of the parent being visited; visit saves and restores it around each
// subtree.
CCAffineTransform s_parentDrawTransform = CCAffineTransformIdentity;

// Keeps the children alive while calling something on each of them: the call may
// remove children or the node itself.
template <typename F>
void forEachChildSafely(CCArray* children, F fn) {
    if (!children || children->count() == 0) return;
    std::vector<CCNode*> snapshot;
    snapshot.reserve(children->count());
    for (CCObject* o : children->m_data) {
        CCNode* n = static_cast<CCNode*>(o);
        n->retain();
        snapshot.push_back(n);
    }
    // A child removed during the loop is still in the snapshot, so callers check getParent() ==
    // this to skip it.
    for (CCNode* n : snapshot) fn(n);
    for (CCNode* n : snapshot) n->release();
}
}  // namespace

CCNode::CCNode()
    : m_fScaleX(1.0f),
      m_fScaleY(1.0f),
      m_fRotation(0.0f),
      m_fSkewX(0.0f),
      m_fSkewY(0.0f),
      m_bVisible(true),
      m_bIgnoreAnchorPointForPosition(false),
      m_bRunning(false),
      m_bReorderChildDirty(false),
      m_nZOrder(0),
      m_uOrderOfArrival(0),
      m_nTag(kCCNodeTagInvalid),
      m_pUserData(NULL),
      m_pUserObject(NULL),
      m_cOpacity(255),
      m_tColor(ccWHITE),
      m_pChildren(NULL),
      m_pParent(NULL),
      m_drawTransform(CCAffineTransformIdentity) {}

// Drops the node's schedules and actions so that neither manager keeps a pointer to it. Children
// lose their parent pointer before the array releases them.
CCNode::~CCNode() {
    CCDirector* director = CCDirector::sharedDirector();
    if (director->getScheduler()) director->getScheduler()->unscheduleAllForTarget(this);
    if (director->getActionManager()) director->getActionManager()->removeAllActionsFromTarget(this);
    if (m_pChildren) {
        for (CCObject* o : m_pChildren->m_data) static_cast<CCNode*>(o)->setParent(NULL);
        m_pChildren->release();
        m_pChildren = NULL;
    }
    CC_SAFE_RELEASE(m_pUserObject);
}

CCNode* CCNode::create() {
    CCNode* n = new CCNode();
    // If init fails, the node is deleted and NULL is returned; otherwise the node is returned
    // autoreleased.
    if (n->init()) {
        n->autorelease();
        return n;
    }
    delete n;
    return NULL;
}

bool CCNode::init() { return true; }

// The shorter forms keep the child's own z order and tag.
void CCNode::addChild(CCNode* child) { addChild(child, child ? child->getZOrder() : 0, child ? child->getTag() : -1); }
void CCNode::addChild(CCNode* child, int zOrder) { addChild(child, zOrder, child ? child->getTag() : -1); }

void CCNode::addChild(CCNode* child, int zOrder, int tag) {
    if (!child) {
        CCLog("CCNode::addChild: null child ignored");
        return;
    }
    // A child that already has a parent, here or elsewhere, is ignored rather than moved.
    if (child->m_pParent) {
        CCLog("CCNode::addChild: child already has a parent; ignored");
        return;
    }
    if (!m_pChildren) {
        m_pChildren = new CCArray();
    }
    // Marks the children unsorted so the next visit sorts them again; adding to the array retains
    // the child.
    insertChild(child, zOrder);
    child->m_nTag = tag;
    child->setParent(this);
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    // A child added to a running node enters at once; otherwise it enters when this node does.
    if (m_bRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void CCNode::insertChild(CCNode* child, int z) {
    m_bReorderChildDirty = true;
    m_pChildren->addObject(child);
    child->_setZOrder(z);
}

void CCNode::removeFromParent() { removeFromParentAndCleanup(true); }

void CCNode::removeFromParentAndCleanup(bool cleanup) {
    if (m_pParent) m_pParent->removeChild(this, cleanup);
}

void CCNode::removeChild(CCNode* child) { removeChild(child, true); }

void CCNode::removeChild(CCNode* child, bool cleanup) {
    if (!m_pChildren || !child) return;
    // Only a direct child is removed; any other node is ignored.
    if (m_pChildren->containsObject(child)) detachChild(child, cleanup);
}

void CCNode::removeChildByTag(int tag, bool cleanup) {
    CCNode* child = getChildByTag(tag);
    // Only the first child with that tag is removed.
    if (child) removeChild(child, cleanup);
}

void CCNode::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void CCNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (!m_pChildren) return;
    // Iterates over a copy because detachChild removes from the array; a child whose parent
    // changed during the loop is skipped.
    std::vector<CCObject*> children = m_pChildren->m_data;
    for (CCObject* o : children) {
        CCNode* child = static_cast<CCNode*>(o);
        if (child->m_pParent == this) detachChild(child, cleanup);
    }
}

void CCNode::detachChild(CCNode* child, bool cleanup) {
    // The child is retained across the exit calls and cleanup, because removeObject may drop its
    // last reference.
    child->retain();
    // The exit calls run only when both this node and the child are running.
    if (m_bRunning && child->isRunning()) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the child's actions and schedules stay paused and resume when it is added
    // to a running node again.
    if (cleanup) child->cleanup();
    child->setParent(NULL);
    m_pChildren->removeObject(child);
    child->release();
}

// Does not check that child belongs to this node. The new order of arrival puts the child after
// its siblings that have the same z.
void CCNode::reorderChild(CCNode* child, int zOrder) {
    if (!child) return;
    m_bReorderChildDirty = true;
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    child->_setZOrder(zOrder);
}

void CCNode::setZOrder(int z) {
    // With a parent, the change goes through reorderChild so the parent sorts its children again.
    if (m_pParent) {
        m_pParent->reorderChild(this, z);
    } else {
        m_nZOrder = z;
    }
}

CCNode* CCNode::getChildByTag(int tag) {
    if (!m_pChildren) return NULL;
    for (CCObject* o : m_pChildren->m_data) {
        CCNode* n = static_cast<CCNode*>(o);
        if (n->getTag() == tag) return n;
    }
    return NULL;
}

unsigned int CCNode::getChildrenCount() const { return m_pChildren ? m_pChildren->count() : 0; }

void CCNode::sortAllChildren() {
    if (!m_bReorderChildDirty || !m_pChildren) return;
    // Stable sort by z order, then by arrival; for example, z values [1, 0, 1] with arrivals 5, 6,
    // 7 sort to the z-0 child, then arrival 5, then arrival 7.
    std::stable_sort(m_pChildren->m_data.begin(), m_pChildren->m_data.end(), [](CCObject* a, CCObject* b) {
        CCNode* na = static_cast<CCNode*>(a);
        CCNode* nb = static_cast<CCNode*>(b);
        if (na->getZOrder() != nb->getZOrder()) return na->getZOrder() < nb->getZOrder();
        return na->getOrderOfArrival() < nb->getOrderOfArrival();
    });
    m_bReorderChildDirty = false;
}

void CCNode::setPosition(const CCPoint& pos) { m_obPosition = pos; }

void CCNode::setAnchorPoint(const CCPoint& anchor) {
    m_obAnchorPoint = anchor;
    // The anchor in points comes from the content size, and setContentSize recomputes it, so
    // either one can be set first; a 100x50 size with anchor (0.5, 0.5) gives (50, 25).
    m_obAnchorPointInPoints = CCPoint(m_obContentSize.width * anchor.x, m_obContentSize.height * anchor.y);
}

void CCNode::setContentSize(const CCSize& size) {
    m_obContentSize = size;
    m_obAnchorPointInPoints = CCPoint(size.width * m_obAnchorPoint.x, size.height * m_obAnchorPoint.y);
}

void CCNode::setUserObject(CCObject* obj) {
    CC_SAFE_RETAIN(obj);
    CC_SAFE_RELEASE(m_pUserObject);
    m_pUserObject = obj;
}

CCAffineTransform CCNode::nodeToParentTransform() {
    // Scale, then rotate clockwise (degrees), then place the anchor at the position.
    // Nodes that ignore the anchor for position keep their origin at the position.
    float rad = -m_fRotation * (float)M_PI / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    float a = c * m_fScaleX, b = s * m_fScaleX;
    float cc = -s * m_fScaleY, d = c * m_fScaleY;
    if (m_fSkewX != 0.0f || m_fSkewY != 0.0f) {
        // Skew is applied before scale and rotation.
        float tx = std::tan(m_fSkewX * (float)M_PI / 180.0f);
        float ty = std::tan(m_fSkewY * (float)M_PI / 180.0f);
        CCAffineTransform skew = CCAffineTransformMake(1, ty, tx, 1, 0, 0);
        CCAffineTransform rs = CCAffineTransformMake(a, b, cc, d, 0, 0);
        CCAffineTransform t = CCAffineTransformConcat(skew, rs);
        a = t.a; b = t.b; cc = t.c; d = t.d;
    }
    float ax = m_obAnchorPointInPoints.x, ay = m_obAnchorPointInPoints.y;
    float x = m_obPosition.x, y = m_obPosition.y;
    // When the anchor is ignored, the anchor point lands at position plus anchor, which puts the
    // node's origin at the position.
    if (m_bIgnoreAnchorPointForPosition) {
        x += ax;
        y += ay;
    }
    // Shifts the translation so that the anchor point maps onto the position. For example, with no
    // rotation, scale 2, anchor (50, 25) and position (100, 100), this gives tx = 0 and ty = 50.
    x -= a * ax + cc * ay;
    y -= b * ax + d * ay;
    return CCAffineTransformMake(a, b, cc, d, x, y);
}

CCAffineTransform CCNode::parentToNodeTransform() { return CCAffineTransformInvert(nodeToParentTransform()); }

CCAffineTransform CCNode::nodeToWorldTransform() {
    CCAffineTransform t = nodeToParentTransform();
    // Ancestors' transforms are appended going outward, so the node's own transform applies first
    // and the root's last.
    for (CCNode* p = m_pParent; p; p = p->getParent()) t = CCAffineTransformConcat(t, p->nodeToParentTransform());
    return t;
}

CCAffineTransform CCNode::worldToNodeTransform() { return CCAffineTransformInvert(nodeToWorldTransform()); }

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint) {
    return CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint) {
    return CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpaceAR(const CCPoint& worldPoint) {
    // The AR variants measure from the anchor point instead of from the node's origin.
    return convertToNodeSpace(worldPoint) - m_obAnchorPointInPoints;
}

CCPoint CCNode::convertToWorldSpaceAR(const CCPoint& nodePoint) {
    return convertToWorldSpace(nodePoint + m_obAnchorPointInPoints);
}

CCPoint CCNode::convertTouchToNodeSpace(CCTouch* touch) { return convertToNodeSpace(touch->getLocation()); }

CCRect CCNode::boundingBox() {
    // The content rectangle is mapped into the parent's space, so rotation enlarges the box.
    CCRect r(0, 0, m_obContentSize.width, m_obContentSize.height);
    return CCRectApplyAffineTransform(r, nodeToParentTransform());
}

void CCNode::onEnter() {
    // Running is set before the children enter, and children already running are skipped so that
    // none enters twice.
    m_bRunning = true;
    resumeSchedulerAndActions();
    forEachChildSafely(m_pChildren, [this](CCNode* n) {
        if (n->getParent() == this && !n->isRunning()) n->onEnter();
    });
}

void CCNode::onEnterTransitionDidFinish() {
    forEachChildSafely(m_pChildren, [this](CCNode* n) {
        if (n->getParent() == this) n->onEnterTransitionDidFinish();
    });
}

void CCNode::onExitTransitionDidStart() {
    forEachChildSafely(m_pChildren, [this](CCNode* n) {
        if (n->getParent() == this) n->onExitTransitionDidStart();
    });
}

void CCNode::onExit() {
    pauseSchedulerAndActions();
    // Actions and schedules are only paused here; cleanup is what removes them.
    m_bRunning = false;
    forEachChildSafely(m_pChildren, [this](CCNode* n) {
        if (n->getParent() == this && n->isRunning()) n->onExit();
    });
}

void CCNode::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    // cleanup reaches every child in the array, without the parent check that the enter and exit
    // calls make.
    forEachChildSafely(m_pChildren, [](CCNode* n) { n->cleanup(); });
}

void CCNode::visit() {
    if (!m_bVisible) return;
    CCAffineTransform saved = s_parentDrawTransform;
    // The draw transform is the node's own transform followed by the parent's accumulated one.
    m_drawTransform = CCAffineTransformConcat(nodeToParentTransform(), saved);
    s_parentDrawTransform = m_drawTransform;
    sortAllChildren();
    size_t i = 0;
    if (m_pChildren) {
        for (; i < m_pChildren->m_data.size(); ++i) {
            CCNode* n = static_cast<CCNode*>(m_pChildren->m_data[i]);
            // The children are sorted, so the first child with z of zero or more ends the back
            // group.
            if (n->getZOrder() >= 0) break;
            n->visit();
        }
    }
    draw();
    if (m_pChildren) {
        // Continues from i, the first child whose z is zero or more.
        for (; i < m_pChildren->m_data.size(); ++i) static_cast<CCNode*>(m_pChildren->m_data[i])->visit();
    }
    s_parentDrawTransform = saved;
}

CCScheduler* CCNode::getScheduler() { return CCDirector::sharedDirector()->getScheduler(); }
CCActionManager* CCNode::getActionManager() { return CCDirector::sharedDirector()->getActionManager(); }

void CCNode::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void CCNode::scheduleUpdateWithPriority(int priority) {
    // A node that is not running schedules its update paused, and onEnter resumes it.
    getScheduler()->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void CCNode::unscheduleUpdate() { getScheduler()->unscheduleUpdateForTarget(this); }

void CCNode::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, kCCRepeatForever, 0.0f); }

void CCNode::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, kCCRepeatForever, 0.0f); }

void CCNode::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    getScheduler()->scheduleSelector(selector, this, interval, repeat, delay, !m_bRunning);
}

void CCNode::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void CCNode::unschedule(SEL_SCHEDULE selector) { getScheduler()->unscheduleSelector(selector, this); }

void CCNode::unscheduleAllSelectors() { getScheduler()->unscheduleAllForTarget(this); }

void CCNode::resumeSchedulerAndActions() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
}

void CCNode::pauseSchedulerAndActions() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
}

CCAction* CCNode::runAction(CCAction* action) {
    if (!action) return NULL;
    // Actions run on a node that is not running start paused until onEnter resumes them; a target
    // that already has actions keeps their paused state.
    getActionManager()->addAction(action, this, !m_bRunning);
    return action;
}

void CCNode::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void CCNode::stopAction(CCAction* action) { getActionManager()->removeAction(action); }
// Tags are cast to unsigned to match the manager, so a negative tag compares as its unsigned
// value.
void CCNode::stopActionByTag(int tag) { getActionManager()->removeActionByTag((unsigned int)tag, this); }
CCAction* CCNode::getActionByTag(int tag) { return getActionManager()->getActionByTag((unsigned int)tag, this); }
unsigned int CCNode::numberOfRunningActions() { return getActionManager()->numberOfRunningActionsInTarget(this); }

std::string CCNode::description() const {
    char buf[256];
    // The type name from typeid depends on the implementation, and snprintf cuts the text at 255
    // characters.
    snprintf(buf, sizeof buf, "%s tag=%d pos=(%.1f,%.1f) z=%d visible=%d opacity=%d", typeid(*this).name(), m_nTag,
             m_obPosition.x, m_obPosition.y, m_nZOrder, m_bVisible ? 1 : 0, (int)m_cOpacity);
    return buf;
}

NS_CC_END
