/*
 * Holds a menu item's selected and enabled flags and the listener and selector that activate()
 * calls. Hit testing uses the item's content rectangle in its own node space.
 */
#include "CCMenuItem.h"

NS_CC_BEGIN

CCMenuItem::CCMenuItem() : m_bSelected(false), m_bEnabled(true), m_pListener(NULL), m_pfnSelector(NULL) {}

CCMenuItem::~CCMenuItem() {}

CCMenuItem* CCMenuItem::create() { return create(NULL, NULL); }

CCMenuItem* CCMenuItem::create(CCObject* target, SEL_MenuHandler selector) {
    CCMenuItem* item = new CCMenuItem();
    if (item->initWithTarget(target, selector)) {
        item->autorelease();
        return item;
    }
    delete item;
    return NULL;
}

bool CCMenuItem::initWithTarget(CCObject* target, SEL_MenuHandler selector) {
    setAnchorPoint(ccp(0.5f, 0.5f));
    m_pListener = target;
    m_pfnSelector = selector;
    m_bEnabled = true;
    m_bSelected = false;
    return true;
}

// Maps the content rectangle through the node-to-parent transform, giving the item's bounds in its
// parent's space.
CCRect CCMenuItem::rect() {
    return CCRectApplyAffineTransform(CCRect(0, 0, m_obContentSize.width, m_obContentSize.height),
                                      nodeToParentTransform());
}

// Converting the point into node space takes the item's own position, scale and rotation, and
// those of its ancestors, into account.
bool CCMenuItem::containsWorldPoint(const CCPoint& worldPoint) {
    CCPoint local = convertToNodeSpace(worldPoint);
    return CCRect(0, 0, m_obContentSize.width, m_obContentSize.height).containsPoint(local);
}

void CCMenuItem::activate() {
    // A disabled item, or one without a listener or selector, does nothing.
    if (!m_bEnabled || !m_pListener || !m_pfnSelector) return;
    // The pair is copied before the call, so a handler that calls setTarget does not change this
    // call. Both objects are retained for the duration of the handler.
    CCObject* listener = m_pListener;
    SEL_MenuHandler selector = m_pfnSelector;
    retain();
    listener->retain();
    (listener->*selector)(this);
    listener->release();
    release();
}

void CCMenuItem::selected() { m_bSelected = true; }

void CCMenuItem::unselected() { m_bSelected = false; }

void CCMenuItem::setEnabled(bool enabled) { m_bEnabled = enabled; }

// The listener is stored without being retained.
void CCMenuItem::setTarget(CCObject* target, SEL_MenuHandler selector) {
    m_pListener = target;
    m_pfnSelector = selector;
}

NS_CC_END
