// A button menu that works inside a scroll view: it takes its touches without
// swallowing them, so the scroll view under it still receives a drag.
#pragma once

#include "CCMenu.h"
#include "engine.h"

class TouchMenu : public cc::CCMenu {
public:
    // Null-terminated list of items; the first may be null for an empty menu.
    static TouchMenu* create(cc::CCMenuItem* item, ...);

    void ccTouchEnded(cc::CCTouch* touch, cc::CCEvent* event) override;
    void registerWithTouchDispatcher() override;
};
