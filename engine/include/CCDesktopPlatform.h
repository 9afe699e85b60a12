// The desktop shell: a resizable SDL window running the director at 60 frames a second.
#pragma once

#include <functional>
#include <string>

#include "CCPlatformMacros.h"

NS_CC_BEGIN

struct DesktopOptions {
    // Window size in pixels; 0 picks a size that fits the screen (3:2 landscape).
    int width = 0;
    int height = 0;
    std::string title = "Tower Defense";
    // When set, the frame number `frames` is saved to this PNG and the program ends.
    std::string screenshotPath;
    // Frames to run before ending (0: until the window is closed).
    int frames = 0;
    // Called before each frame with its number (from 1), after the window's events of that
    // frame, so that a scripted driver can inject touches and text or request a screenshot.
    // Returning false ends the loop without running that frame.
    std::function<bool(int frame)> beforeFrame;
    // When above 0, every frame runs with this frame time, back to back, instead of the
    // measured real time paced to the animation interval: a scripted driver can then play a
    // long stretch of the game in the real window in a short, repeatable run. Left at 0 by
    // the game itself.
    float fixedFrameTime = 0;
};

// Reads --screenshot PATH, --frames N and --size WxH; unknown arguments are ignored.
// Returns false (with a log line) for a malformed value.
bool ccParseDesktopArgs(int argc, char** argv, DesktopOptions& options);

// Installs the desktop loop with CCApplication::setPlatformLoop.
void ccInstallDesktopPlatform(const DesktopOptions& options = DesktopOptions());

NS_CC_END
