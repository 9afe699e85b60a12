// The window's lifecycle as one state machine: active -> inactive -> background and back.
// The desktop loop feeds it the window events; tests call the same entry points headless.
// Missing steps are supplied (a minimise while active resigns first; focus gained in the
// background enters the foreground first) and duplicate events are dropped, so each handler
// runs exactly once per transition.
//
// Resigning pauses the director only when it is running, and becoming active resumes it only
// when the resign did that pause: a pause the game made itself (a pause menu, a lost battle)
// outlives a focus change. Entering the background and the foreground call the shared
// application's handlers.
#pragma once

#include "CCPlatformMacros.h"

NS_CC_BEGIN

class CCDesktopLifecycle {
public:
    enum State { kActive, kInactive, kBackground };

    static CCDesktopLifecycle* sharedLifecycle();

    // Focus lost.
    void focusLost();
    // Focus gained.
    void focusGained();
    // Minimised or hidden.
    void minimised();
    // Restored, maximised, shown or exposed: back from the background, and active again.
    void restored();

    State getState() const { return m_state; }
    bool isPausedByFocus() const { return m_pausedByFocus; }
    // Back to active, forgetting a pause made by a focus loss (tests, between cases).
    void reset();

private:
    CCDesktopLifecycle();
    void resign();
    void becomeActive();
    void enterBackground();
    void enterForeground();

    State m_state;
    bool m_pausedByFocus;
};

NS_CC_END
