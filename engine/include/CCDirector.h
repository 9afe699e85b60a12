// The director: the running scene, the frame loop and the shared services.
#pragma once

#include "CCGeometry.h"
#include "CCObject.h"

NS_CC_BEGIN

class CCScene;
class CCScheduler;
class CCActionManager;
class CCTouchDispatcher;
class CCEGLView;

// One frame (stepFrame): scheduler tick (actions first, then updates, then interval
// selectors; skipped while paused) -> pending scene switch -> draw -> drain the
// autorelease pool. Input is dispatched by the platform loop before the frame.
class CCDirector : public CCObject {
public:
    static CCDirector* sharedDirector();

    void setOpenGLView(CCEGLView* view);
    CCEGLView* getOpenGLView() const { return m_pView; }
    void setAnimationInterval(double interval) { m_dAnimationInterval = interval; }
    double getAnimationInterval() const { return m_dAnimationInterval; }
    void setDisplayStats(bool) {}

    void runWithScene(CCScene* scene);
    // Takes effect at the start of the next frame's scene switch: the old scene exits,
    // is cleaned up and released, then the new one enters.
    void replaceScene(CCScene* scene);
    CCScene* getRunningScene() const { return m_pRunningScene; }
    CCScene* getNextScene() const { return m_pNextScene; }

    void pause();
    void resume();
    bool isPaused() const { return m_bPaused; }
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return !m_bInvalid; }

    CCSize getWinSize() const;
    CCSize getVisibleSize() const { return getWinSize(); }
    CCPoint getVisibleOrigin() const { return CCPointZero; }
    // View pixel (y down) to design units (y up).
    CCPoint convertToGL(const CCPoint& viewPoint) const;
    CCPoint convertToUI(const CCPoint& glPoint) const;

    CCScheduler* getScheduler() const { return m_pScheduler; }
    CCActionManager* getActionManager() const { return m_pActionManager; }
    CCTouchDispatcher* getTouchDispatcher() const { return m_pTouchDispatcher; }

    // Runs one frame with the given frame time (dt is never clamped).
    void stepFrame(float dt);
    // Real-time frame: measures dt since the previous call. The first frame after
    // resume() or startAnimation() has dt 0.
    void mainLoop();
    float getDeltaTime() const { return m_fDeltaTime; }
    unsigned long getTotalFrames() const { return m_uTotalFrames; }

    // Hook the drawing backend installs to paint the running scene.
    typedef void (*DrawHook)(CCScene* scene);
    void setDrawHook(DrawHook hook) { m_drawHook = hook; }

    // Ends the running scene (exit, cleanup, release) and clears the services; used by
    // tests between cases and at shutdown.
    void end();
    void purgeDirector();

    // Called by a transition when it finishes: switches to the incoming scene now.
    void setNextSceneNow();

private:
    CCDirector();
    ~CCDirector() override;
    void setNextScene();

    CCEGLView* m_pView;
    CCScene* m_pRunningScene;
    CCScene* m_pNextScene;
    CCScheduler* m_pScheduler;
    CCActionManager* m_pActionManager;
    CCTouchDispatcher* m_pTouchDispatcher;
    double m_dAnimationInterval;
    bool m_bPaused;
    bool m_bInvalid;
    bool m_bNextDeltaTimeZero;
    float m_fDeltaTime;
    unsigned long m_uTotalFrames;
    double m_lastTime;
    DrawHook m_drawHook;
};

NS_CC_END
