/*
 * A single director that owns the scheduler, the action manager and the touch dispatcher, and
 * drives frames. mainLoop measures the time since the last frame and calls stepFrame. stepFrame
 * updates the scheduler unless paused, swaps in any pending scene, calls the draw hook and drains
 * the autorelease pool. replaceScene only queues a scene, and setNextScene applies it on the next
 * frame; only the first runWithScene takes effect at once.
 */
#include "CCDirector.h"

#include "CCActionManager.h"
#include "CCCommon.h"
#include "CCEGLView.h"
#include "CCObject.h"
#include "CCScene.h"
#include "CCScheduler.h"
#include "CCTouch.h"

NS_CC_BEGIN

CCDirector* CCDirector::sharedDirector() {
    // Created on first use; purgeDirector resets its state in place rather than deleting it.
    static CCDirector* director = NULL;
    if (!director) director = new CCDirector();
    return director;
}

CCDirector::CCDirector()
    : m_pView(NULL),
      m_pRunningScene(NULL),
      m_pNextScene(NULL),
      m_pScheduler(NULL),
      m_pActionManager(NULL),
      m_pTouchDispatcher(NULL),
      m_dAnimationInterval(1.0 / 60.0),
      m_bPaused(false),
      m_bInvalid(false),
      m_bNextDeltaTimeZero(true),
      m_fDeltaTime(0.0f),
      m_uTotalFrames(0),
      m_lastTime(0.0),
      m_drawHook(NULL) {
    m_pScheduler = new CCScheduler();
    m_pActionManager = new CCActionManager();
    // The action manager is updated by the scheduler at system priority, so actions advance inside
    // scheduler updates.
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);
    m_pTouchDispatcher = new CCTouchDispatcher();
    m_pView = CCEGLView::sharedOpenGLView();
}

CCDirector::~CCDirector() {}

void CCDirector::setOpenGLView(CCEGLView* view) { m_pView = view; }

CCSize CCDirector::getWinSize() const {
    // Without a view, the size falls back to 1920x1280, the same as CCEGLView's default design
    // size.
    return m_pView ? m_pView->getDesignResolutionSize() : CCSize(1920, 1280);
}

CCPoint CCDirector::convertToGL(const CCPoint& viewPoint) const {
    return m_pView ? m_pView->viewToDesign(viewPoint) : viewPoint;
}

CCPoint CCDirector::convertToUI(const CCPoint& glPoint) const {
    return m_pView ? m_pView->designToView(glPoint) : glPoint;
}

void CCDirector::runWithScene(CCScene* scene) {
    if (!scene) return;
    if (m_pRunningScene) {
        replaceScene(scene);
        return;
    }
    // The first scene starts at once.
    scene->retain();
    m_pNextScene = scene;
    setNextScene();
}

void CCDirector::replaceScene(CCScene* scene) {
    if (!scene) return;
    scene->retain();
    // Only the latest pending scene is kept; a scene queued earlier is released without ever
    // entering.
    if (m_pNextScene) m_pNextScene->release();
    m_pNextScene = scene;
}

void CCDirector::setNextSceneNow() {
    if (m_pNextScene) setNextScene();
}

void CCDirector::setNextScene() {
    // Requires m_pNextScene to be set, because next is used without a check.
    CCScene* next = m_pNextScene;
    m_pNextScene = NULL;
    CCScene* old = m_pRunningScene;
    bool runningIsTransition = old && old->isTransition();
    bool newIsTransition = next->isTransition();

    // A transition keeps the outgoing scene running; it ends it itself.
    if (old && !newIsTransition) {
        if (!runningIsTransition) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        old->cleanup();
    }
    m_pRunningScene = next;  // holds the reference taken by replaceScene
    if (old) old->release();
    // After a transition its incoming scene is already running; any other scene enters now.
    if (!runningIsTransition || !next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    // Touch events are not dispatched while a transition scene is running.
    m_pTouchDispatcher->setDispatchEvents(!newIsTransition);
}

void CCDirector::pause() {
    if (m_bPaused) return;
    m_bPaused = true;
}

void CCDirector::resume() {
    if (!m_bPaused) return;
    m_bPaused = false;
    // The next delta is zeroed so that the time spent paused is not delivered as one long frame.
    m_bNextDeltaTimeZero = true;
}

void CCDirector::stopAnimation() { m_bInvalid = true; }

void CCDirector::startAnimation() {
    m_bInvalid = false;
    m_bNextDeltaTimeZero = true;
}

void CCDirector::stepFrame(float dt) {
    m_fDeltaTime = dt;
    // While paused, a queued scene still switches in and the draw hook still runs; only the
    // scheduler, and with it the actions, stops.
    if (!m_bPaused) m_pScheduler->update(dt);
    if (m_pNextScene) setNextScene();
    if (m_drawHook && m_pRunningScene) m_drawHook(m_pRunningScene);
    ++m_uTotalFrames;
    // Draining comes last, freeing objects autoreleased during the frame after the scene swap has
    // retained what it keeps.
    CCPoolManager::sharedPoolManager()->drain();
}

void CCDirector::mainLoop() {
    // With animation stopped, the frame only drains the pool, and startAnimation zeroes the first
    // delta afterwards.
    if (m_bInvalid) {
        CCPoolManager::sharedPoolManager()->drain();
        return;
    }
    double now = ccTimeNow();
    float dt = 0.0f;
    if (m_bNextDeltaTimeZero) {
        m_bNextDeltaTimeZero = false;
    } else {
        dt = (float)(now - m_lastTime);
        if (dt < 0) dt = 0;
    }
    m_lastTime = now;
    stepFrame(dt);
}

void CCDirector::end() {
    if (m_pNextScene) {
        m_pNextScene->release();
        m_pNextScene = NULL;
    }
    if (m_pRunningScene) {
        CCScene* old = m_pRunningScene;
        m_pRunningScene = NULL;
        // The running scene gets the full exit sequence here, even when it is a transition.
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    CCPoolManager::sharedPoolManager()->drain();
}

void CCDirector::purgeDirector() {
    end();
    m_pScheduler->unscheduleAll();
    m_pActionManager->removeAllActions();
    // The action manager is registered again because unscheduleAll removed its update.
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);
    m_pTouchDispatcher->removeAllDelegates();
    m_pTouchDispatcher->setDispatchEvents(true);
    m_bPaused = false;
    m_bInvalid = false;
    m_bNextDeltaTimeZero = true;
    m_uTotalFrames = 0;
    CCPoolManager::sharedPoolManager()->drain();
}

NS_CC_END
