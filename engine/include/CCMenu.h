// A layer of menu items that takes presses at touch priority -128.
#pragma once

#include <cstdarg>

#include "CCMenuItem.h"
#include "CCScene.h"

NS_CC_BEGIN

typedef enum {
    kCCMenuStateWaiting,
    kCCMenuStateTrackingTouch,
} tCCMenuState;

enum {
    kCCMenuHandlerPriority = -128,
};

// A menu stands at the window centre unless placed elsewhere and keeps its origin at its
// position (the anchor is ignored), so its items are placed relative to that point.
//
// Touches: began is taken only while waiting, when the menu is enabled, the menu and every
// ancestor are visible, the touch lies inside the view rectangle of every scroll view
// among the ancestors, and a visible, enabled item contains the touch (topmost first). The
// item is shown selected while the finger is down; moving reselects the item under the
// finger (or none); ending unselects and activates the selected item; cancelling only
// unselects. The menu swallows the touches it claims.
class CCMenu : public CCLayer {
public:
    CCMenu();
    ~CCMenu() override;
    static CCMenu* create();
    // Null-terminated list of items; the first may be null for an empty menu.
    static CCMenu* create(CCMenuItem* item, ...);
    static CCMenu* createWithArray(CCArray* items);
    static CCMenu* createWithItem(CCMenuItem* item);

    bool init() override;
    virtual bool initWithArray(CCArray* items);

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    void onExit() override;

    virtual void setEnabled(bool enabled) { m_bEnabled = enabled; }
    virtual bool isEnabled() const { return m_bEnabled; }

    // For subclasses and tests: the item under the finger and the tracking state.
    CCMenuItem* getSelectedItem() const { return m_pSelectedItem; }
    tCCMenuState getState() const { return m_eState; }

    // True when the menu, all its ancestors are visible and no ancestor scroll view
    // clips the world point away.
    bool canTakeTouchAt(const CCPoint& worldPoint);

protected:
    // The items of a NULL-terminated argument list, in order (for create functions of menus).
    static CCArray* arrayOfItems(CCMenuItem* first, va_list rest);
    // The topmost visible, enabled item containing the touch, or null.
    CCMenuItem* itemForTouch(CCTouch* touch);
    // Changes the selected item (the menu keeps a reference to it while it is selected).
    void setSelectedItem(CCMenuItem* item);

    bool m_bEnabled;
    tCCMenuState m_eState;
    CCMenuItem* m_pSelectedItem;
};

NS_CC_END
