/*
 * Gives tests direct control of the engine: stepping frames with a fixed dt, injecting touches
 * through the director's touch dispatcher, capturing log lines, resetting engine singletons, and
 * walking or printing the node tree. All injected touches share one CCTouch object. touchBegan
 * replaces it and the other phases reuse it, so a gesture is reported as one touch with id 0.
 */
#include "CCTestHooks.h"

#include <cmath>
#include <mutex>
#include <sstream>

#include "CCActionManager.h"
#include "CCCommon.h"
#include "CCDesktopLifecycle.h"
#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCNode.h"
#include "CCNotificationCenter.h"
#include "CCScheduler.h"
#include "CCTouch.h"

NS_CC_BEGIN

namespace {
CCTouch* s_touch = NULL;
std::mutex s_logMutex;
std::vector<std::string> s_log;

// Coordinates are taken in design space and also converted to view space through the GL view; both
// are stored on the touch.
CCTouch* touchAt(float x, float y, bool fresh) {
    if (fresh || !s_touch) {
        CC_SAFE_RELEASE(s_touch);
        s_touch = new CCTouch();
    }
    CCPoint design(x, y);
    s_touch->setTouchInfo(0, design, CCEGLView::sharedOpenGLView()->designToView(design));
    return s_touch;
}
}  // namespace

void TestHooks::step(float dt, int frames) {
    for (int i = 0; i < frames; ++i) CCDirector::sharedDirector()->stepFrame(dt);
}

void TestHooks::advance(float seconds, float dt) {
    // Subtracting 1e-6 stops floating-point error from adding a frame: 1.0 / (1/60.0) can come out
    // slightly above 60, which would otherwise give 61 frames. For example, 0.1 s at dt 0.03 gives
    // ceil(3.33) = 4 frames.
    int frames = (int)std::ceil(seconds / dt - 1e-6);
    step(dt, frames);
}

void TestHooks::touchBegan(float x, float y) {
    CCDirector::sharedDirector()->getTouchDispatcher()->touchesBegan(touchAt(x, y, true));
}
void TestHooks::touchMoved(float x, float y) {
    CCDirector::sharedDirector()->getTouchDispatcher()->touchesMoved(touchAt(x, y, false));
}
void TestHooks::touchEnded(float x, float y) {
    CCDirector::sharedDirector()->getTouchDispatcher()->touchesEnded(touchAt(x, y, false));
}
void TestHooks::touchCancelled(float x, float y) {
    CCDirector::sharedDirector()->getTouchDispatcher()->touchesCancelled(touchAt(x, y, false));
}
void TestHooks::tap(float x, float y) {
    touchBegan(x, y);
    touchEnded(x, y);
}

void TestHooks::startCapturingLog(bool echo) {
    {
        std::lock_guard<std::mutex> lock(s_logMutex);
        s_log.clear();
    }
    // The sink appends under s_logMutex, so lines logged from other threads are captured too.
    CCLogSetSink([](const std::string& line) {
        std::lock_guard<std::mutex> lock(s_logMutex);
        s_log.push_back(line);
    });
    CCLogSetEcho(echo);
}

void TestHooks::stopCapturingLog() {
    CCLogSetSink(nullptr);
    // Echo is switched back on regardless of its state before capturing started.
    CCLogSetEcho(true);
}

// Returns the vector without taking the lock, so it must not be read while other threads may still
// log.
const std::vector<std::string>& TestHooks::capturedLog() { return s_log; }

bool TestHooks::logContains(const std::string& needle) {
    std::lock_guard<std::mutex> lock(s_logMutex);
    for (const std::string& l : s_log)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

void TestHooks::clearLog() {
    std::lock_guard<std::mutex> lock(s_logMutex);
    s_log.clear();
}

void TestHooks::resetEngine() {
    CC_SAFE_RELEASE_NULL(s_touch);
    CCDirector::sharedDirector()->purgeDirector();
    CCDesktopLifecycle::sharedLifecycle()->reset();
}

void TestHooks::forEachNode(CCNode* root, void (*fn)(CCNode*, void*), void* ctx) {
    if (!root) return;
    fn(root, ctx);
    CCArray* children = root->getChildren();
    if (!children) return;
    // Children are sorted before the walk, so each parent is visited first and its children follow
    // in sorted order.
    root->sortAllChildren();
    for (CCObject* o : children->m_data) forEachNode(static_cast<CCNode*>(o), fn, ctx);
}

namespace {
void dumpNode(std::ostringstream& out, CCNode* n, int depth) {
    // Each level is indented by two spaces, so a grandchild's line starts with four.
    out << std::string(depth * 2, ' ') << n->description() << "\n";
    CCArray* children = n->getChildren();
    if (!children) return;
    n->sortAllChildren();
    for (CCObject* o : children->m_data) dumpNode(out, static_cast<CCNode*>(o), depth + 1);
}
}  // namespace

std::string TestHooks::dumpTree(CCNode* root) {
    std::ostringstream out;
    if (root) dumpNode(out, root, 0);
    return out.str();
}

NS_CC_END
