// What the build and the upgrade buttons share: the gold icon and price under the button,
// the jump of the button into place with the price fading in, and the reset when hidden.
#pragma once

#include "engine.h"

namespace MenuPriceTag {

// Height the button jumps to.
const float kJumpHeightY = 170.0f;

// Adds the gold icon, transparent until the jump fades it in, to `item`.
cc::CCSprite* addGoldIcon(cc::CCNode* item);
// Adds the price label showing `text`, transparent until the jump fades it in, to `item`.
cc::CCLabelAtlas* addPriceLabel(cc::CCNode* item, const char* text);
// Shows `price` on the label.
void setPrice(cc::CCLabelAtlas* label, int price);
// Jumps `item` up to kJumpHeightY; `fadeInPrice` is called 0.1 s into the jump.
void jumpIn(cc::CCNode* item, cc::CCCallFunc* fadeInPrice);
// Fades the gold icon and the price in.
void fadeIn(cc::CCSprite* goldIcon, cc::CCLabelAtlas* priceLabel);
// Stops a jump still under way (it would carry the hidden button back up) and the fades,
// and puts `item` back down.
void stopJump(cc::CCNode* item, cc::CCSprite* goldIcon, cc::CCLabelAtlas* priceLabel);

}  // namespace MenuPriceTag
