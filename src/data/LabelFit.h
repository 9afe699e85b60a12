// Shrink-to-fit for text shown on a plate or in a box of fixed width.
#pragma once

#include "engine.h"

// Sets the label's scale, uniformly, so that its width on screen is at most maxWidth: 1 when
// its text fits at its own size, less when it does not, never more than 1. Call it again
// after every change of the text (a shorter text goes back to scale 1). Null labels, empty
// texts and widths of 0 or less leave the scale at 1.
void fitLabelWidth(cc::CCNode* label, float maxWidth);
