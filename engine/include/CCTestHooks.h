// Hooks for headless tests: frame stepping, touch injection, log capture, tree dumps.
#pragma once

#include <string>
#include <vector>

#include "CCGeometry.h"

NS_CC_BEGIN

class CCNode;

class TestHooks {
public:
    // Runs `frames` frames of dt seconds each.
    static void step(float dt = 1.0f / 60.0f, int frames = 1);
    // Runs frames of dt until `seconds` of frame time have passed (rounded up).
    static void advance(float seconds, float dt = 1.0f / 64.0f);

    // One touch in design units (origin bottom-left, y up).
    static void touchBegan(float x, float y);
    static void touchMoved(float x, float y);
    static void touchEnded(float x, float y);
    static void touchCancelled(float x, float y);
    static void tap(float x, float y);

    static void startCapturingLog(bool echo = false);
    static void stopCapturingLog();
    static const std::vector<std::string>& capturedLog();
    static bool logContains(const std::string& needle);
    static void clearLog();

    // Ends the running scene, drains the pool and resets the director, scheduler,
    // touch dispatcher and notification centre to a clean state.
    static void resetEngine();

    // One line per node: depth, class-ish description, position, visibility, opacity.
    static std::string dumpTree(CCNode* root);
    // Visits the tree depth-first (parents before children).
    static void forEachNode(CCNode* root, void (*fn)(CCNode*, void*), void* ctx);
};

NS_CC_END
