// Small builders the battle's layers share: a scaled picture and a one-button menu, each
// added to the layer that asks for it.
#pragma once

#include "engine.h"

namespace UiNodes {

// The picture of `file` at `position`, scaled, added to `parent`.
cc::CCSprite* addPicture(cc::CCNode* parent, const char* file, const cc::CCPoint& position, float scaleX,
                         float scaleY);
// A menu at `position` holding one button (pictures `normal` and `selected`, scaled) that calls
// `handler` on `target`, added to `parent`. The button is handed back in `item` when asked for.
cc::CCMenu* addButton(cc::CCNode* parent, const char* normal, const char* selected, float scale,
                      const cc::CCPoint& position, cc::CCObject* target, cc::SEL_MenuHandler handler,
                      cc::CCMenuItemImage** item = NULL);

}  // namespace UiNodes
