/*
 * Tracks the application as active, inactive or in the background, and turns window focus and
 * minimise events into director pause and resume and application background and foreground
 * callbacks. Moves always pass through the inactive state. From active, minimising resigns and
 * then enters the background; restoring from the background enters the foreground and then becomes
 * active.
 */
#include "CCDesktopLifecycle.h"

#include "CCApplication.h"
#include "CCDirector.h"

NS_CC_BEGIN

CCDesktopLifecycle* CCDesktopLifecycle::sharedLifecycle() {
    static CCDesktopLifecycle s_lifecycle;
    return &s_lifecycle;
}

CCDesktopLifecycle::CCDesktopLifecycle() : m_state(kActive), m_pausedByFocus(false) {}

void CCDesktopLifecycle::reset() {
    m_state = kActive;
    m_pausedByFocus = false;
}

void CCDesktopLifecycle::resign() {
    CCDirector* director = CCDirector::sharedDirector();
    // Pauses only a running director and remembers doing so. becomeActive then resumes only that
    // pause, so a game that paused itself stays paused.
    if (!director->isPaused()) {
        director->pause();
        m_pausedByFocus = true;
    }
    m_state = kInactive;
}

void CCDesktopLifecycle::becomeActive() {
    if (m_pausedByFocus) {
        m_pausedByFocus = false;
        CCDirector::sharedDirector()->resume();
    }
    m_state = kActive;
}

void CCDesktopLifecycle::enterBackground() {
    m_state = kBackground;
    if (CCApplication* app = CCApplication::sharedApplication()) app->applicationDidEnterBackground();
}

void CCDesktopLifecycle::enterForeground() {
    m_state = kInactive;
    if (CCApplication* app = CCApplication::sharedApplication()) app->applicationWillEnterForeground();
}

void CCDesktopLifecycle::focusLost() {
    if (m_state == kActive) resign();
}

void CCDesktopLifecycle::focusGained() {
    // From the background this takes two steps, ending active.
    if (m_state == kBackground) enterForeground();
    if (m_state == kInactive) becomeActive();
}

void CCDesktopLifecycle::minimised() {
    if (m_state == kActive) resign();
    if (m_state == kInactive) enterBackground();
}

void CCDesktopLifecycle::restored() {
    // Only the background state is left here, so EXPOSED or SHOWN events while active or inactive
    // change nothing.
    if (m_state != kBackground) return;
    enterForeground();
    becomeActive();
}

NS_CC_END
