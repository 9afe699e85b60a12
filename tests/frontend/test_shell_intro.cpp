// The five intro pages: their timing without taps, taps, long frames, and a quit halfway.
#include "FifthCGLayer.h"
#include "FirstCGLayer.h"
#include "ForthCGLayer.h"
#include "LogInScene.h"
#include "ProgressStore.h"
#include "SecondCGLayer.h"
#include "ShellTestKit.h"
#include "ThirdCGLayer.h"

USING_NS_CC;

namespace {
const float kDt = 1.0f / 64;

// The page on screen (during a page turn, the incoming one).
IntroPageLayer* currentPage() {
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (CCTransitionScene* t = dynamic_cast<CCTransitionScene*>(scene)) scene = t->getInScene();
    if (!scene || !scene->getChildren() || scene->getChildren()->count() == 0) return nullptr;
    return dynamic_cast<IntroPageLayer*>(scene->getChildren()->objectAtIndex(0));
}

// Steps one frame; true when the page on screen before it handed over during it.
bool stepAndCheckHandOver(float dt = kDt) {
    IntroPageLayer* page = currentPage();
    if (page) page->retain();
    TestHooks::step(dt, 1);
    bool handed = page && page->getElapsed() == 10.0f;
    if (page) page->release();
    return handed;
}
}  // namespace

class IntroTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        ASSERT_NE(runningLayer<FirstCGLayer>(), nullptr);
    }
    // Waits for a running page turn to end, then taps the page and runs the next frame.
    bool tapPage() {
        for (int i = 0; i < 200 && inTransition(); ++i) TestHooks::step(kDt, 1);
        if (inTransition()) return false;
        TestHooks::tap(960, 640);
        return stepAndCheckHandOver();
    }
};

TEST_F(IntroTest, WithoutTapsEachPageHandsOverAfterFiveSecondsCountedFromItsIncomingTurn) {
    std::vector<int> handOvers;
    for (int frame = 1; frame <= 1605; ++frame) {
        if (stepAndCheckHandOver()) handOvers.push_back(frame);
        if (frame == 1604) {
            EXPECT_EQ(runningLayer<FifthCGLayer>(), currentPage());
            EXPECT_FALSE(CCUserDefault::sharedUserDefault()->getBoolForKey("ISNOTFIRSTOPEN", false));
        }
    }
    EXPECT_EQ(handOvers, (std::vector<int>{321, 642, 963, 1284, 1605}));
    EXPECT_NE(runningLayer<LogInScene>(), nullptr);
    // Marked as seen, and flushed to the file.
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_TRUE(CCUserDefault::sharedUserDefault()->getBoolForKey("ISNOTFIRSTOPEN", false));
}

// At 1/60 s a frame the float sum of 300 frames already passes 5 s.
TEST_F(IntroTest, AtSixtyFramesASecondTheLoginScreenComesAfterFrame1500) {
    TestHooks::step(1.0f / 60, 1499);
    EXPECT_NE(runningLayer<FifthCGLayer>(), nullptr);
    TestHooks::step(1.0f / 60, 1);
    EXPECT_NE(runningLayer<LogInScene>(), nullptr);
}

TEST_F(IntroTest, PagesComeInOrderAndTheFirstFourTurnThePage) {
    TestHooks::step(kDt, 321);
    ASSERT_TRUE(inTransition());
    CCTransitionPageTurn* turn = dynamic_cast<CCTransitionPageTurn*>(CCDirector::sharedDirector()->getRunningScene());
    ASSERT_NE(turn, nullptr);
    EXPECT_FLOAT_EQ(turn->getDuration(), 1.0f);
    EXPECT_FALSE(turn->isBackwards());
    EXPECT_NE(runningLayer<SecondCGLayer>(), nullptr);
    TestHooks::step(kDt, 321);
    EXPECT_NE(runningLayer<ThirdCGLayer>(), nullptr);
    TestHooks::step(kDt, 321);
    EXPECT_NE(runningLayer<ForthCGLayer>(), nullptr);
    TestHooks::step(kDt, 321);
    EXPECT_NE(runningLayer<FifthCGLayer>(), nullptr);
    // The fifth page goes to the login screen at once, without a turn.
    TestHooks::step(kDt, 321);
    EXPECT_FALSE(inTransition());
    EXPECT_NE(runningLayer<LogInScene>(), nullptr);
}

TEST_F(IntroTest, ATapEndsThePageOnTheNextFrame) {
    TestHooks::step(kDt, 10);
    TestHooks::tap(960, 640);
    EXPECT_EQ(currentPage()->getElapsed(), 5.0f);
    EXPECT_TRUE(stepAndCheckHandOver());
    EXPECT_NE(runningLayer<SecondCGLayer>(), nullptr);
}

TEST_F(IntroTest, TapsDuringAnIncomingTurnAreNotDispatched) {
    ASSERT_TRUE(tapPage());
    ASSERT_TRUE(inTransition());
    TestHooks::step(kDt, 10);
    TestHooks::tap(960, 640);
    EXPECT_FALSE(stepAndCheckHandOver());
    EXPECT_LT(currentPage()->getElapsed(), 1.0f);
    // Once the turn has ended, a tap counts again.
    EXPECT_TRUE(tapPage());
    EXPECT_NE(runningLayer<ThirdCGLayer>(), nullptr);
}

TEST_F(IntroTest, TappingThroughAllPagesReachesTheLoginScreen) {
    for (int page = 1; page <= 5; ++page) ASSERT_TRUE(tapPage()) << "page " << page;
    EXPECT_NE(runningLayer<LogInScene>(), nullptr);
    EXPECT_TRUE(CCUserDefault::sharedUserDefault()->getBoolForKey("ISNOTFIRSTOPEN", false));
}

// A frame of 1.2 s: late in the page it jumps over the hand-over window, and the page then
// waits for a tap; early in the page it only shortens the page.
TEST_F(IntroTest, ALongFrameLateInThePageSkipsTheHandOverUntilATap) {
    TestHooks::step(kDt, 313);
    EXPECT_FALSE(stepAndCheckHandOver(1.2f));
    EXPECT_FLOAT_EQ(currentPage()->getElapsed(), 313 * kDt + 1.2f);
    for (int i = 0; i < 2000; ++i) ASSERT_FALSE(stepAndCheckHandOver()) << "frame " << i;
    EXPECT_NE(runningLayer<FirstCGLayer>(), nullptr);
    TestHooks::tap(960, 640);
    EXPECT_TRUE(stepAndCheckHandOver());
    EXPECT_NE(runningLayer<SecondCGLayer>(), nullptr);
}

TEST_F(IntroTest, ALongFrameEarlyInThePageOnlyShortensIt) {
    TestHooks::step(kDt, 100);
    EXPECT_FALSE(stepAndCheckHandOver(1.2f));
    // 1.5625 + 1.2 = 2.7625 s; 144 more frames of 1/64 pass 5 s.
    for (int i = 1; i <= 143; ++i) ASSERT_FALSE(stepAndCheckHandOver()) << "frame " << i;
    EXPECT_TRUE(stepAndCheckHandOver());
}

// A player who quits during the third page sees the intro again, and keeps what was won.
TEST_F(IntroTest, QuittingDuringPageThreeRestartsTheIntroAndKeepsTheProgress) {
    ProgressStore* store = ProgressStore::sharedProgressStore();
    ASSERT_TRUE(store->recordStars(1, 1001, 3));
    ASSERT_TRUE(store->openLevel(1, 1002));
    CCUserDefault::sharedUserDefault()->setIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL", 1002);
    CCUserDefault::sharedUserDefault()->flush();

    ASSERT_TRUE(tapPage());
    ASSERT_TRUE(tapPage());
    for (int i = 0; i < 100 && inTransition(); ++i) TestHooks::step(kDt, 1);
    ASSERT_NE(runningLayer<ThirdCGLayer>(), nullptr);

    relaunch();
    EXPECT_NE(runningLayer<FirstCGLayer>(), nullptr);
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    EXPECT_FALSE(ud->getBoolForKey("ISNOTFIRSTOPEN", false));
    EXPECT_EQ(ud->getIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL"), 1002);
    EXPECT_EQ(store->readStarCount(1, 1001), 3);
    EXPECT_EQ(store->readStarCount(1, 1002), 4);
    EXPECT_EQ(store->readStarCount(1, 1003), 0);
}
