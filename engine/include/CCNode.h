// Scene-graph node: children, transform, lifecycle, scheduling and actions.
#pragma once

#include <string>

#include "CCArray.h"
#include "CCGeometry.h"
#include "CCObject.h"
#include "CCTypes.h"

// Everything up to NS_CC_END is declared inside namespace cc, which this macro opens.
NS_CC_BEGIN

class CCAction;
// These types appear in this header only as pointers, so forward declarations are enough and their
// headers need not be included here.
class CCScheduler;
class CCActionManager;
class CCTouch;

// kCCNodeTagInvalid is a negative value, so it cannot be mistaken for a tag of zero or above.
enum {
    kCCNodeTagInvalid = -1,
};

// A scene-graph node that derives from CCObject, so it is reference-counted. It holds its children
// in a CCArray, and a plain back pointer to its parent. It also holds transform state, lifecycle
// and scheduling entry points, and the world transform left by the last visit().
class CCNode : public CCObject {
public:
    CCNode();
    ~CCNode() override;
    static CCNode* create();
    virtual bool init();

    // Children. Draw order is z, then order of insertion.
    virtual void addChild(CCNode* child);
    virtual void addChild(CCNode* child, int zOrder);
    virtual void addChild(CCNode* child, int zOrder, int tag);
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(CCNode* child);
    virtual void removeChild(CCNode* child, bool cleanup);
    // Unlike the single-argument removeChild, this overload cleans up by default when no flag is
    // given.
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(CCNode* child, int zOrder);
    CCNode* getChildByTag(int tag);
    // Returns the node's own array pointer, not a copy. Anything changed through it bypasses
    // insertChild and detachChild.
    CCArray* getChildren() { return m_pChildren; }
    unsigned int getChildrenCount() const;
    CCNode* getParent() const { return m_pParent; }
    // Only stores the pointer. It neither retains the parent nor adds this node to the parent's
    // children.
    virtual void setParent(CCNode* parent) { m_pParent = parent; }
    void sortAllChildren();

    // Transform properties (design units, degrees clockwise).
    virtual void setPosition(const CCPoint& pos);
    // Forwards to the virtual CCPoint overload, so a subclass that overrides setPosition also sees
    // calls made with two floats.
    void setPosition(float x, float y) { setPosition(CCPoint(x, y)); }
    virtual const CCPoint& getPosition() const { return m_obPosition; }
    // Writes through both pointers without checking them, so both must be non-null.
    void getPosition(float* x, float* y) const { *x = m_obPosition.x; *y = m_obPosition.y; }
    float getPositionX() const { return m_obPosition.x; }
    float getPositionY() const { return m_obPosition.y; }
    // Routes through the virtual setPosition and keeps the other coordinate. For example, at (10,
    // 20), setPositionX(5) sets (5, 20).
    void setPositionX(float x) { setPosition(CCPoint(x, m_obPosition.y)); }
    void setPositionY(float y) { setPosition(CCPoint(m_obPosition.x, y)); }
    virtual void setAnchorPoint(const CCPoint& anchor);
    const CCPoint& getAnchorPoint() const { return m_obAnchorPoint; }
    // Returned exactly as stored next to the normalized anchor. Nothing here recomputes it.
    const CCPoint& getAnchorPointInPoints() const { return m_obAnchorPointInPoints; }
    // Only records the flag. Any effect on placement comes from the transform code.
    virtual void ignoreAnchorPointForPosition(bool ignore) { m_bIgnoreAnchorPointForPosition = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return m_bIgnoreAnchorPointForPosition; }
    virtual void setScale(float s) { m_fScaleX = m_fScaleY = s; }
    virtual void setScale(float sx, float sy) { m_fScaleX = sx; m_fScaleY = sy; }
    // The uniform scale; asserts nothing, returns scaleX when the two differ.
    virtual float getScale() const { return m_fScaleX; }
    virtual void setScaleX(float s) { m_fScaleX = s; }
    // Changes one axis only. After setScale(2) and then setScaleY(0.5), getScaleX() is 2,
    // getScaleY() is 0.5 and getScale() is 2.
    virtual void setScaleY(float s) { m_fScaleY = s; }
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    // Stored as given with no wrapping, so 370 stays 370 rather than becoming 10.
    virtual void setRotation(float degrees) { m_fRotation = degrees; }
    float getRotation() const { return m_fRotation; }
    virtual void setSkewX(float d) { m_fSkewX = d; }
    virtual void setSkewY(float d) { m_fSkewY = d; }
    float getSkewX() const { return m_fSkewX; }
    float getSkewY() const { return m_fSkewY; }
    virtual void setContentSize(const CCSize& size);
    virtual const CCSize& getContentSize() const { return m_obContentSize; }
    virtual void setVisible(bool visible) { m_bVisible = visible; }
    virtual bool isVisible() const { return m_bVisible; }
    virtual void setZOrder(int z);
    int getZOrder() const { return m_nZOrder; }
    // Writes the field directly. It bypasses the virtual setZOrder and any override of it.
    void _setZOrder(int z) { m_nZOrder = z; }
    unsigned int getOrderOfArrival() const { return m_uOrderOfArrival; }
    void setOrderOfArrival(unsigned int o) { m_uOrderOfArrival = o; }
    virtual void setTag(int tag) { m_nTag = tag; }
    int getTag() const { return m_nTag; }
    // The untyped pointer is only stored and returned by these two accessors. The node does not
    // retain it.
    void setUserData(void* data) { m_pUserData = data; }
    void* getUserData() const { return m_pUserData; }
    void setUserObject(CCObject* obj);
    CCObject* getUserObject() const { return m_pUserObject; }

    // Opacity and colour; no cascading to children.
    virtual void setOpacity(GLubyte opacity) { m_cOpacity = opacity; }
    virtual GLubyte getOpacity() const { return m_cOpacity; }
    virtual void setColor(const ccColor3B& color) { m_tColor = color; }
    virtual const ccColor3B& getColor() const { return m_tColor; }

    // Transforms.
    virtual CCAffineTransform nodeToParentTransform();
    CCAffineTransform parentToNodeTransform();
    CCAffineTransform nodeToWorldTransform();
    CCAffineTransform worldToNodeTransform();
    CCPoint convertToNodeSpace(const CCPoint& worldPoint);
    CCPoint convertToWorldSpace(const CCPoint& nodePoint);
    CCPoint convertToNodeSpaceAR(const CCPoint& worldPoint);
    CCPoint convertToWorldSpaceAR(const CCPoint& nodePoint);
    CCPoint convertTouchToNodeSpace(CCTouch* touch);
    CCRect boundingBox();

    // Lifecycle.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    virtual void cleanup();
    bool isRunning() const { return m_bRunning; }

    // Drawing: visit() walks the tree in draw order; draw() paints this node only.
    virtual void visit();
    // The base node paints nothing. Subclasses override this to draw themselves.
    virtual void draw() {}
    // World transform of this node as computed by the current visit().
    const CCAffineTransform& getDrawTransform() const { return m_drawTransform; }

    // Scheduling.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();
    void resumeSchedulerAndActions();
    void pauseSchedulerAndActions();
    CCScheduler* getScheduler();

    // Actions.
    CCAction* runAction(CCAction* action);
    void stopAllActions();
    void stopAction(CCAction* action);
    void stopActionByTag(int tag);
    CCAction* getActionByTag(int tag);
    unsigned int numberOfRunningActions();
    CCActionManager* getActionManager();

    // Describes this node for test dumps.
    virtual std::string description() const;

protected:
    // Protected helpers that subclasses may reach. The public add/remove members are virtual and
    // can be overridden separately.
    void detachChild(CCNode* child, bool cleanup);
    void insertChild(CCNode* child, int z);

    CCPoint m_obPosition;
    CCPoint m_obAnchorPoint;
    // Kept next to the normalized m_obAnchorPoint. getAnchorPointInPoints returns it as stored.
    CCPoint m_obAnchorPointInPoints;
    CCSize m_obContentSize;
    // Two independent factors. getScale exposes only the X factor.
    float m_fScaleX, m_fScaleY;
    float m_fRotation;
    float m_fSkewX, m_fSkewY;
    bool m_bVisible;
    bool m_bIgnoreAnchorPointForPosition;
    bool m_bRunning;
    bool m_bReorderChildDirty;
    int m_nZOrder;
    // Unsigned counter used as the insertion-order tie-breaker that the draw-order rule (z, then
    // insertion) relies on.
    unsigned int m_uOrderOfArrival;
    int m_nTag;
    void* m_pUserData;
    // Typed counterpart of m_pUserData. It is set through the out-of-line setUserObject.
    CCObject* m_pUserObject;
    GLubyte m_cOpacity;
    ccColor3B m_tColor;
    // Handed out unchanged by getChildren.
    CCArray* m_pChildren;
    // Raw back pointer. setParent assigns it without retain or release.
    CCNode* m_pParent;
    // Returned by reference from getDrawTransform. Its value is whatever the most recent visit()
    // left there.
    CCAffineTransform m_drawTransform;
};

// Closes the namespace opened by NS_CC_BEGIN.
NS_CC_END
