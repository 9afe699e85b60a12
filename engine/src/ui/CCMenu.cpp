/*
 * Provides a full-screen touch layer whose CCMenuItem children are pressed by touch. A touch that
 * begins on a visible, enabled item while the menu is waiting selects that item and starts
 * tracking. Moving the finger re-selects whichever item is under it, and ending the touch
 * unselects and activates the selected item. Cancelling, or leaving the scene mid-press, only
 * unselects. m_pSelectedItem is retained while set, and setSelectedItem is the one place that
 * swaps it.
 */
#include "CCMenu.h"

#include <cstdarg>

#include "CCCommon.h"
#include "CCDirector.h"
#include "CCScrollView.h"

NS_CC_BEGIN

CCMenu::CCMenu() : m_bEnabled(false), m_eState(kCCMenuStateWaiting), m_pSelectedItem(NULL) {}

CCMenu::~CCMenu() { CC_SAFE_RELEASE_NULL(m_pSelectedItem); }

CCMenu* CCMenu::create() { return createWithArray(NULL); }

// The variadic list must end with NULL. A null first item gives an empty array, and the items that
// follow are ignored.
CCArray* CCMenu::arrayOfItems(CCMenuItem* first, va_list rest) {
    CCArray* items = CCArray::create();
    if (first) {
        items->addObject(first);
        for (CCMenuItem* i = va_arg(rest, CCMenuItem*); i; i = va_arg(rest, CCMenuItem*)) items->addObject(i);
    }
    return items;
}

CCMenu* CCMenu::create(CCMenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    CCArray* items = arrayOfItems(item, args);
    va_end(args);
    return createWithArray(items);
}

// Supplies the NULL terminator that the variadic create requires.
CCMenu* CCMenu::createWithItem(CCMenuItem* item) { return create(item, NULL); }

CCMenu* CCMenu::createWithArray(CCArray* items) {
    CCMenu* menu = new CCMenu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return NULL;
}

bool CCMenu::init() { return initWithArray(NULL); }

bool CCMenu::initWithArray(CCArray* items) {
    if (!CCLayer::init()) return false;
    setTouchPriority(kCCMenuHandlerPriority);
    setTouchEnabled(true);
    m_bEnabled = true;
    CCSize win = CCDirector::sharedDirector()->getWinSize();
    // The menu covers the whole window, centred, with its anchor ignored for positioning.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(ccp(0.5f, 0.5f));
    setContentSize(win);
    setPosition(ccp(win.width / 2, win.height / 2));
    if (items) {
        int z = 0;
        // Objects that are not menu items are skipped. The z order counts only accepted items, so
        // [item, label, item] gives z values 0 and 1.
        for (unsigned int i = 0; i < items->count(); ++i) {
            CCMenuItem* item = dynamic_cast<CCMenuItem*>(items->objectAtIndex(i));
            if (!item) {
                CCLog("CCMenu: a non-item object in the item list was ignored");
                continue;
            }
            addChild(item, z);
            ++z;
        }
    }
    setSelectedItem(NULL);
    m_eState = kCCMenuStateWaiting;
    return true;
}

void CCMenu::registerWithTouchDispatcher() {
    // Registers as a targeted delegate at the menu's touch priority. The true argument asks the
    // dispatcher to swallow the touches this menu claims.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void CCMenu::setSelectedItem(CCMenuItem* item) {
    if (item == m_pSelectedItem) return;
    // Retains the new item before releasing the old one. NULL clears the selection.
    CC_SAFE_RETAIN(item);
    CC_SAFE_RELEASE(m_pSelectedItem);
    m_pSelectedItem = item;
}

// Refuses the touch if the menu or any ancestor is hidden, or if any ancestor scroll view does not
// show the point, so items scrolled out of view cannot be pressed.
bool CCMenu::canTakeTouchAt(const CCPoint& worldPoint) {
    if (!m_bVisible) return false;
    for (CCNode* c = m_pParent; c; c = c->getParent()) {
        if (!c->isVisible()) return false;
        CCScrollView* scroll = dynamic_cast<CCScrollView*>(c);
        if (scroll && !scroll->isWorldPointInView(worldPoint)) return false;
    }
    return true;
}

CCMenuItem* CCMenu::itemForTouch(CCTouch* touch) {
    if (!m_pChildren || m_pChildren->count() == 0) return NULL;
    CCPoint location = touch->getLocation();
    // Sorting first makes the child order match the z order, so the reverse scan below finds the
    // topmost item.
    sortAllChildren();
    // Topmost first: the reverse of the draw order.
    for (int i = (int)m_pChildren->count() - 1; i >= 0; --i) {
        CCMenuItem* item = dynamic_cast<CCMenuItem*>(m_pChildren->objectAtIndex(i));
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->containsWorldPoint(location)) return item;
    }
    return NULL;
}

bool CCMenu::ccTouchBegan(CCTouch* touch, CCEvent* /*event*/) {
    // Only one touch is tracked at a time; a new touch that begins while another is tracked is
    // refused.
    if (m_eState != kCCMenuStateWaiting || !m_bEnabled) return false;
    if (!canTakeTouchAt(touch->getLocation())) return false;
    CCMenuItem* item = itemForTouch(touch);
    if (!item) return false;
    setSelectedItem(item);
    m_eState = kCCMenuStateTrackingTouch;
    item->selected();
    return true;
}

void CCMenu::ccTouchMoved(CCTouch* touch, CCEvent* /*event*/) {
    if (m_eState != kCCMenuStateTrackingTouch) return;
    CCMenuItem* item = itemForTouch(touch);
    // Sliding off every item unselects and clears the selection, and sliding back onto an item
    // selects it again. Releasing with no selection activates nothing.
    if (item == m_pSelectedItem) return;
    if (m_pSelectedItem) m_pSelectedItem->unselected();
    setSelectedItem(item);
    if (m_pSelectedItem) m_pSelectedItem->selected();
}

void CCMenu::ccTouchEnded(CCTouch* /*touch*/, CCEvent* /*event*/) {
    if (m_eState != kCCMenuStateTrackingTouch) return;
    retain();  // the handler may remove this menu
    // Returned to waiting before activation, so a handler can start a new press.
    m_eState = kCCMenuStateWaiting;
    CCMenuItem* item = m_pSelectedItem;
    if (item) {
        item->retain();
        item->unselected();
        item->activate();
        item->release();
    }
    // The press is over: drop the selection unless the handler already started a new one.
    if (m_eState == kCCMenuStateWaiting && m_pSelectedItem == item) setSelectedItem(NULL);
    release();
}

void CCMenu::ccTouchCancelled(CCTouch* /*touch*/, CCEvent* /*event*/) {
    if (m_eState != kCCMenuStateTrackingTouch) return;
    // The selection pointer stays set here; the next press replaces it.
    if (m_pSelectedItem) m_pSelectedItem->unselected();
    m_eState = kCCMenuStateWaiting;
}

void CCMenu::onExit() {
    // Leaving the scene mid-press unselects and drops the item without activating it.
    if (m_eState == kCCMenuStateTrackingTouch) {
        if (m_pSelectedItem) {
            m_pSelectedItem->unselected();
            setSelectedItem(NULL);
        }
        m_eState = kCCMenuStateWaiting;
    }
    CCLayer::onExit();
}

NS_CC_END
