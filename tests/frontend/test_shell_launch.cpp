// Launch: what the launch handler starts, and in which order, and which screen comes first.
#include <cctype>
#include <thread>

#include "FirstCGLayer.h"
#include "LogInScene.h"
#include "NetTestKit.h"
#include "ProgressStore.h"
#include "ShellTestKit.h"

USING_NS_CC;

// Checks only the shape of the key: exactly 24 characters, each a digit or a lower-case letter a
// to f, so upper-case hex letters would fail.
TEST(AnalyticsKey, IsTwentyFourLowerCaseHexDigits) {
    std::string key = AnalyticsReporter::kApplicationKey;
    ASSERT_EQ(key.size(), 24u);
    for (char c : key) EXPECT_TRUE(std::isdigit((unsigned char)c) || (c >= 'a' && c <= 'f')) << key;
}

TEST_F(ShellTest, FreshInstallStartsReporterThenFlushThenFirstIntroPage) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());

    // The launch makes exactly two reporter calls, in this order: start with the application key
    // followed by " []", then the version prompt; each call records whether the flush was already
    // scheduled when it was made.
    ASSERT_EQ(reporter.calls.size(), 2u);
    EXPECT_EQ(reporter.calls[0].what, std::string("start ") + AnalyticsReporter::kApplicationKey + " []");
    EXPECT_EQ(reporter.calls[1].what, "prompt 版本提示 | 下次提醒 | 更新");
    // The reporter comes before the flush is scheduled.
    EXPECT_FALSE(reporter.calls[0].flushScheduled);
    EXPECT_FALSE(reporter.calls[1].flushScheduled);

    CCDirector* director = CCDirector::sharedDirector();
    EXPECT_EQ(director->getOpenGLView(), CCEGLView::sharedOpenGLView());
    EXPECT_EQ(director->getWinSize().width, 1920);
    EXPECT_EQ(director->getWinSize().height, 1280);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_TRUE(GameManager::sharedGameManager()->isFirstOpen());
    EXPECT_NE(runningLayer<FirstCGLayer>(), nullptr);

    // A post from a worker thread reaches the main thread through the flush.
    nettest::Deliveries names({"shellTestWorkerPost"});
    // Joining the worker before stepping makes sure the post is queued off the main thread first;
    // two frames of 1/60 s then give the flush its chance to deliver it.
    std::thread worker([] { NotificationTransfer::sharedNotificationTransfer()->postNotification("shellTestWorkerPost", NULL); });
    worker.join();
    TestHooks::step(1.0f / 60, 2);
    EXPECT_EQ(names.names(), std::vector<std::string>{"shellTestWorkerPost"});
}

TEST_F(ShellTest, AfterTheIntroWasSeenTheLoginScreenComesFirst) {
    // The flush comes before the purge so the stored flag survives it; the launch then gets a new
    // shared instance that reads true.
    CCUserDefault::sharedUserDefault()->setBoolForKey("ISNOTFIRSTOPEN", true);
    CCUserDefault::sharedUserDefault()->flush();
    CCUserDefault::purgeSharedUserDefault();

    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_FALSE(GameManager::sharedGameManager()->isFirstOpen());
    EXPECT_NE(runningLayer<LogInScene>(), nullptr);
    EXPECT_EQ(runningLayer<FirstCGLayer>(), nullptr);
}

TEST_F(ShellTest, LaunchPreloadsTheButtonSound) {
    CocosDenshion::SimpleAudioEngine::startRecording();
    // Recording is cleared after it starts, so the count of exactly one preload covers only this
    // launch.
    CocosDenshion::SimpleAudioEngine::clearRecordedCalls();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(CocosDenshion::SimpleAudioEngine::countCalls("preloadEffect", "music/select.mp3"), 1);
    CocosDenshion::SimpleAudioEngine::stopRecording();
}

// The first intro page runs the first-run set-up of the progress store.
TEST_F(ShellTest, FirstPageCreatesTheStarDatabaseWithOnlyTheFirstLevelOpen) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ProgressStore* store = ProgressStore::sharedProgressStore();
    // Key 1001 under first argument 1 reads 4, while 1002 and 1001 under 2 read 0; these exact
    // values are what the test pins.
    EXPECT_EQ(store->readStarCount(1, 1001), 4);
    EXPECT_EQ(store->readStarCount(1, 1002), 0);
    EXPECT_EQ(store->readStarCount(2, 1001), 0);
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(ud->getIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL"), 1001);
    EXPECT_TRUE(ud->getBoolForKey("ISFIRSTOPENMAINSCENE"));
    EXPECT_TRUE(ud->getBoolForKey("ISFIRSTOPENGAMESCENE"));
    // Read with a default of false, so the check passes whether the key is absent or stored as
    // false: the first page does not mark the intro as seen.
    EXPECT_FALSE(ud->getBoolForKey("ISNOTFIRSTOPEN", false));
}
