// The desktop shell: a resizable SDL window running the director at 60 frames a second.
#pragma once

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
};

// Reads --screenshot PATH, --frames N and --size WxH; unknown arguments are ignored.
// Returns false (with a log line) for a malformed value.
bool ccParseDesktopArgs(int argc, char** argv, DesktopOptions& options);

// Installs the desktop loop with CCApplication::setPlatformLoop.
void ccInstallDesktopPlatform(const DesktopOptions& options = DesktopOptions());

NS_CC_END
