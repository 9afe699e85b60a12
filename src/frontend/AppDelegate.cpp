#include "AppDelegate.h"

#include "AnalyticsReporter.h"
#include "FirstCGLayer.h"
#include "GameManager.h"
#include "GameServerApi.h"
#include "LogInScene.h"
#include "NotificationTransfer.h"
#include "NullAnalyticsReporter.h"
#include "ProgressStore.h"
#include "SimpleAudioEngine.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

const char* const AppDelegate::kPromptTitle = "版本提示";
const char* const AppDelegate::kPromptCancel = "下次提醒";
const char* const AppDelegate::kPromptConfirm = "更新";

namespace {
NullAnalyticsReporter s_nullReporter;
}

AppDelegate::AppDelegate() : m_reporter(&s_nullReporter) {}

AppDelegate::~AppDelegate() {}

bool AppDelegate::applicationDidFinishLaunching() {
    CCDirector* director = CCDirector::sharedDirector();
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(1920, 1280, kResolutionShowAll);

    if (m_reporter) {
        m_reporter->start(AnalyticsReporter::kApplicationKey, "");
        m_reporter->updatePrompt(kPromptTitle, kPromptCancel, kPromptConfirm);
    }

    // Worker threads hand their outcomes to the main thread through this flush.
    NotificationTransfer::scheduleFlush();
    // The net layer's one-time set-up must run on the main thread before any request.
    if (!GameServerApi::initialise(m_serverConfigPath)) {
        CCLog("AppDelegate: the network layer could not be started; server calls will fail");
    }

    director->setAnimationInterval(1.0 / 60);

    // The first use of the shared state loads the level outline and the tower and bullet tables.
    bool introSeen = CCUserDefault::sharedUserDefault()->getBoolForKey(ProgressStore::kNotFirstOpen, false);
    GameManager* manager = GameManager::sharedGameManager();
    manager->setFirstOpen(!introSeen);
    manager->preloadSelectEffect();

    CCScene* first = NULL;
    if (manager->isFirstOpen()) {
        first = FirstCGLayer::scene();
    } else {
        first = LogInScene::scene();
    }
    if (!first) {
        CCLog("AppDelegate: the first screen could not be built");
        return false;
    }
    director->runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    CCDirector::sharedDirector()->stopAnimation();
    SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
    SimpleAudioEngine::sharedEngine()->pauseAllEffects();
    if (m_reporter) m_reporter->onBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    CCDirector::sharedDirector()->startAnimation();
    SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
    SimpleAudioEngine::sharedEngine()->resumeAllEffects();
    if (m_reporter) m_reporter->onForeground();
}
