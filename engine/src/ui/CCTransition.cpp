#include "CCTransition.h"

#include "CCCommon.h"
#include "CCDirector.h"
#include "CCTouch.h"

NS_CC_BEGIN

CCTransitionScene::CCTransitionScene()
    : m_pInScene(NULL), m_pOutScene(NULL), m_fDuration(0), m_fElapsed(0), m_bFinished(false) {}

CCTransitionScene::~CCTransitionScene() {
    CC_SAFE_RELEASE(m_pInScene);
    CC_SAFE_RELEASE(m_pOutScene);
}

CCTransitionScene* CCTransitionScene::create(float duration, CCScene* scene) {
    CCTransitionScene* t = new CCTransitionScene();
    if (t->initWithDuration(duration, scene)) {
        t->autorelease();
        return t;
    }
    delete t;
    return NULL;
}

bool CCTransitionScene::initWithDuration(float duration, CCScene* scene) {
    if (!scene) {
        CCLog("CCTransitionScene: no incoming scene");
        return false;
    }
    if (scene->isTransition()) {
        CCLog("CCTransitionScene: the incoming scene cannot be a transition");
        return false;
    }
    if (!CCScene::init()) return false;
    m_fDuration = duration > 0 ? duration : 0;
    m_pInScene = scene;
    m_pInScene->retain();
    CCScene* running = CCDirector::sharedDirector()->getRunningScene();
    if (running == scene) {
        CCLog("CCTransitionScene: the incoming scene is already running");
        return false;
    }
    if (running && running->isTransition()) {
        // A transition over a transition: the outgoing page is the one that was coming in.
        running = static_cast<CCTransitionScene*>(running)->getInScene();
    }
    m_pOutScene = running;
    CC_SAFE_RETAIN(m_pOutScene);
    return true;
}

float CCTransitionScene::getProgress() const {
    if (m_fDuration <= 0) return 1.0f;
    float p = m_fElapsed / m_fDuration;
    return p > 1.0f ? 1.0f : p;
}

void CCTransitionScene::onEnter() {
    CCScene::onEnter();
    CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(false);
    if (m_pOutScene) m_pOutScene->onExitTransitionDidStart();
    // The incoming scene enters at the start: its updates run during the transition.
    if (!m_pInScene->isRunning()) m_pInScene->onEnter();
    schedule(schedule_selector(CCTransitionScene::tick));
}

void CCTransitionScene::tick(float dt) {
    if (m_bFinished) return;
    m_fElapsed += dt;
    if (m_fElapsed >= m_fDuration) finish();
}

void CCTransitionScene::finish() {
    if (m_bFinished) return;
    m_bFinished = true;
    retain();
    unschedule(schedule_selector(CCTransitionScene::tick));
    // The outgoing scene ran until now: it exits, is cleaned up and released.
    if (m_pOutScene) {
        CCScene* out = m_pOutScene;
        m_pOutScene = NULL;
        if (out->isRunning()) out->onExit();
        out->cleanup();
        out->release();
    }
    m_pInScene->onEnterTransitionDidFinish();
    // The director swaps in the incoming scene without entering it again, releases this
    // transition and turns touch dispatch back on.
    CCDirector* director = CCDirector::sharedDirector();
    director->replaceScene(m_pInScene);
    director->setNextSceneNow();
    release();
}

void CCTransitionScene::dropScenes() {
    if (m_pOutScene) {
        CCScene* out = m_pOutScene;
        m_pOutScene = NULL;
        if (out->isRunning()) out->onExit();
        out->cleanup();
        out->release();
    }
    if (!m_bFinished && m_pInScene) {
        // Interrupted: the incoming scene never took over.
        m_bFinished = true;
        if (m_pInScene->isRunning()) m_pInScene->onExit();
        m_pInScene->cleanup();
    }
}

void CCTransitionScene::onExit() {
    CCScene::onExit();
    dropScenes();
}

void CCTransitionScene::cleanup() {
    CCScene::cleanup();
    dropScenes();
}

void CCTransitionScene::visit() {
    if (!m_bVisible) return;
    drawScenes(getProgress());
}

void CCTransitionScene::drawScenes(float /*progress*/) {
    if (m_pOutScene) m_pOutScene->visit();
    if (m_pInScene) m_pInScene->visit();
}

CCTransitionPageTurn::CCTransitionPageTurn() : m_bBack(false) {}

CCTransitionPageTurn* CCTransitionPageTurn::create(float duration, CCScene* scene, bool backwards) {
    CCTransitionPageTurn* t = new CCTransitionPageTurn();
    if (t->initWithDuration(duration, scene, backwards)) {
        t->autorelease();
        return t;
    }
    delete t;
    return NULL;
}

bool CCTransitionPageTurn::initWithDuration(float duration, CCScene* scene, bool backwards) {
    m_bBack = backwards;
    return CCTransitionScene::initWithDuration(duration, scene);
}

namespace {
// Draws a scene squeezed horizontally towards its left edge (the page's spine).
void visitFolded(CCScene* scene, float width) {
    if (!scene || width <= 0.0f) return;
    float sx = scene->getScaleX();
    float sy = scene->getScaleY();
    CCPoint anchor = scene->getAnchorPoint();
    // Fold about the left edge, vertically about the middle: a little lift in y makes
    // the fold read as a curl rather than a slide.
    scene->setAnchorPoint(ccp(0, 0.5f));
    scene->setScaleX(sx * width);
    scene->setScaleY(sy * (1.0f + 0.05f * (1.0f - width) * width * 4.0f));
    scene->visit();
    scene->setScaleX(sx);
    scene->setScaleY(sy);
    scene->setAnchorPoint(anchor);
}
}  // namespace

void CCTransitionPageTurn::drawScenes(float progress) {
    if (!m_bBack) {
        // The incoming page lies underneath; the outgoing page turns away over it.
        if (m_pInScene) m_pInScene->visit();
        visitFolded(m_pOutScene, 1.0f - progress);
    } else {
        if (m_pOutScene) m_pOutScene->visit();
        visitFolded(m_pInScene, progress);
    }
}

NS_CC_END
