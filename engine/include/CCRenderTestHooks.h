// Test hooks for drawing: headless frames, pixel probes and PNG snapshots.
#pragma once

#include <string>

#include "CCGeometry.h"
#include "CCTypes.h"

NS_CC_BEGIN

class RenderTestHooks {
public:
    // Starts offscreen drawing of the design canvas (scale 1: one pixel per design unit).
    static bool startHeadless(float scale = 1.0f);
    // Stops drawing; frames then run without painting.
    static void stopHeadless();
    // Paints the running scene now, without advancing time.
    static bool renderFrame();
    // Colour of the last frame at a design point (origin bottom-left, y up).
    static ccColor4B pixelAt(float designX, float designY);
    static bool savePNG(const std::string& path);
    // Writes w x h RGBA pixels (rows top to bottom) as a PNG file: test pictures.
    static bool writePNG(const std::string& path, int w, int h, const unsigned char* rgba);
    // Frame size in pixels.
    static int frameWidth();
    static int frameHeight();
};

NS_CC_END
