/*
 * Implements the non-swallowing menu. create gathers the null-terminated item list as CCMenu does.
 * Touches are registered with swallowing off. At the end of a touch the selected item is fired
 * while the menu and the item stay retained.
 */
#include "TouchMenu.h"

#include <cstdarg>

USING_NS_CC;

TouchMenu* TouchMenu::create(CCMenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    CCArray* items = arrayOfItems(item, args);
    va_end(args);
    TouchMenu* menu = new TouchMenu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    menu->release();
    return NULL;
}

void TouchMenu::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

void TouchMenu::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    retain();  // the item's handler may remove this menu
    CCMenuItem* item = m_pSelectedItem;
    if (item) {
        item->retain();
        item->unselected();
        item->activate();
        item->release();
        // The handler may have selected another item, so only a selection that still points at
        // this item is cleared.
        if (m_pSelectedItem == item) setSelectedItem(NULL);
    }
    m_eState = kCCMenuStateWaiting;
    release();
}
