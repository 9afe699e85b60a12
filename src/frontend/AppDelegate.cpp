#include "AppDelegate.h"

#include "AnalysisCommon.h"
#include "AnalyticsReporter.h"
#include "DamagedFileNotice.h"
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
    // A win's save that was cut short may have left the progress keys behind star.db.
    ProgressStore::sharedProgressStore()->reconcileKeys();

    CCScene* first = NULL;
    // A table read at launch that is there but damaged is not used in part: the game stops on
    // a screen that names it (a missing table is only logged, and start-up goes on).
    static const char* const kLaunchTables[] = {"conf/bigLevelOutline.xml", "conf/littleLevelOutline.xml",
                                                "conf/TowerEnhance.xml", "conf/TowerInBattle.xml",
                                                "conf/Bullets.xml"};
    std::string damaged = DamagedDataFiles::firstOf(
        std::vector<std::string>(kLaunchTables, kLaunchTables + sizeof kLaunchTables / sizeof kLaunchTables[0]));
    if (!damaged.empty()) {
        CCLog("AppDelegate: %s is damaged; the game stops on the notice that names it", damaged.c_str());
        first = DamagedFileNotice::scene(damaged);
    } else if (manager->isFirstOpen()) {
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
