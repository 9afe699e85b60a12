// The window lifecycle: focus pauses and resumes the director, minimise and restore stop and
// restart drawing and sound, and odd event orders still run each handler exactly once.
#include <chrono>
#include <thread>

#include "NetTestKit.h"
#include "ShellTestKit.h"
#include "SimpleAudioEngine.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

// Every lifecycle test starts from a finished launch, with the launch's reporter calls and sound
// calls wiped, so each count below covers only the events the test itself sends.
class LifecycleTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        reporter.calls.clear();
        SimpleAudioEngine::startRecording();
        SimpleAudioEngine::clearRecordedCalls();
    }
    void TearDown() override {
        SimpleAudioEngine::stopRecording();
        ShellTest::TearDown();
    }
    CCDesktopLifecycle* lifecycle() { return CCDesktopLifecycle::sharedLifecycle(); }
    CCDirector* director() { return CCDirector::sharedDirector(); }
    // Joining before returning guarantees the post is queued before the caller steps any frame;
    // the name pointer is captured as is, so callers pass string literals.
    static void post(const char* name) {
        std::thread worker([name] { NotificationTransfer::sharedNotificationTransfer()->postNotification(name, NULL); });
        worker.join();
    }
};

TEST_F(LifecycleTest, FocusLossPausesAndKeepsPostsQueuedUntilFocusReturns) {
    nettest::Deliveries got({"shellFirst", "shellSecond"});
    lifecycle()->focusLost();
    EXPECT_TRUE(director()->isPaused());
    post("shellFirst");
    post("shellSecond");
    // Thirty frames of 1/60 s, half a second, still deliver nothing while focus is lost: both
    // posts stay queued in the transfer.
    TestHooks::step(1.0f / 60, 30);
    EXPECT_EQ(got.count(), 0u);
    EXPECT_EQ(NotificationTransfer::sharedNotificationTransfer()->pendingCount(), 2u);

    lifecycle()->focusGained();
    EXPECT_FALSE(director()->isPaused());
    // After focus returns, two frames are enough to deliver both posts, in the order they were
    // made.
    TestHooks::step(1.0f / 60, 2);
    EXPECT_EQ(got.names(), (std::vector<std::string>{"shellFirst", "shellSecond"}));
    // Focus changes are not background changes.
    EXPECT_TRUE(reporter.calls.empty());
    // Focus loss pauses the director but never stops animation; only minimising does that.
    EXPECT_TRUE(director()->isAnimating());
}

// A pause the game made (the pause menu, a lost battle) outlives a focus change.
TEST_F(LifecycleTest, AFocusCycleLeavesTheGamesOwnPauseAlone) {
    // The game's own pause is set before the focus loss, so neither focus gain nor restore may
    // clear a pause they did not make.
    director()->pause();
    lifecycle()->focusLost();
    lifecycle()->focusGained();
    EXPECT_TRUE(director()->isPaused());
    lifecycle()->minimised();
    lifecycle()->restored();
    EXPECT_TRUE(director()->isPaused());
}

TEST_F(LifecycleTest, MinimiseStopsDrawingAndSoundAndRestoreStartsThemAgain) {
    // One frame runs before minimising so the loop is known to be drawing when the minimise
    // arrives.
    director()->mainLoop();
    lifecycle()->minimised();
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_EQ(SimpleAudioEngine::countCalls("pauseBackgroundMusic"), 1);
    EXPECT_EQ(SimpleAudioEngine::countCalls("pauseAllEffects"), 1);
    ASSERT_EQ(reporter.calls.size(), 1u);
    EXPECT_EQ(reporter.calls[0].what, "background");

    // While stopped the loop runs no frame.
    unsigned long frames = director()->getTotalFrames();
    // A main loop call while not animating must leave the total frame count unchanged.
    director()->mainLoop();
    EXPECT_EQ(director()->getTotalFrames(), frames);

    // The 60 ms sleep makes the stopped time large enough that a delta carrying it would clearly
    // break the checks below.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    lifecycle()->restored();
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(SimpleAudioEngine::countCalls("resumeBackgroundMusic"), 1);
    EXPECT_EQ(SimpleAudioEngine::countCalls("resumeAllEffects"), 1);
    ASSERT_EQ(reporter.calls.size(), 2u);
    EXPECT_EQ(reporter.calls[1].what, "foreground");

    // The first frame after the restore does not carry the stopped time, nor does the next.
    auto sinceRestore = std::chrono::steady_clock::now();
    director()->mainLoop();
    EXPECT_EQ(director()->getTotalFrames(), frames + 1);
    // The first frame after the restore reports a delta of exactly zero instead of the 60 ms gap.
    EXPECT_EQ(director()->getDeltaTime(), 0.0f);
    director()->mainLoop();
    double bound = std::chrono::duration<double>(std::chrono::steady_clock::now() - sinceRestore).count();
    // The second frame's delta must fit within the wall time measured since just before the first
    // frame, plus 1 ms slack, so the stopped time cannot hide in it.
    EXPECT_LE(director()->getDeltaTime(), bound + 1e-3);
}

// One scripted event order with its expected outcome: how many background and foreground
// transitions it causes (reporter calls and music pauses or resumes alike), the final lifecycle
// state and whether the director ends paused.
struct EventOrderCase {
    const char* name;
    const char* events;  // l focus lost, g focus gained, m minimised, r restored
    int backgrounds;
    int foregrounds;
    CCDesktopLifecycle::State state;
    bool paused;
};

class LifecycleOrderTest : public LifecycleTest, public ::testing::WithParamInterface<EventOrderCase> {};

// Letters other than l, g, m and r fall through the switch and are ignored; animation is expected
// exactly when the final state is not kBackground.
TEST_P(LifecycleOrderTest, EachHandlerRunsOncePerTransition) {
    const EventOrderCase& c = GetParam();
    for (const char* e = c.events; *e; ++e) {
        switch (*e) {
            case 'l': lifecycle()->focusLost(); break;
            case 'g': lifecycle()->focusGained(); break;
            case 'm': lifecycle()->minimised(); break;
            case 'r': lifecycle()->restored(); break;
        }
    }
    EXPECT_EQ(reporter.count("background"), c.backgrounds);
    EXPECT_EQ(reporter.count("foreground"), c.foregrounds);
    EXPECT_EQ(SimpleAudioEngine::countCalls("pauseBackgroundMusic"), c.backgrounds);
    EXPECT_EQ(SimpleAudioEngine::countCalls("resumeBackgroundMusic"), c.foregrounds);
    EXPECT_EQ(lifecycle()->getState(), c.state);
    EXPECT_EQ(director()->isPaused(), c.paused);
    EXPECT_EQ(director()->isAnimating(), c.state != CCDesktopLifecycle::kBackground);
}

// Worked example "lmrg": l pauses (kInactive), m backgrounds once, r foregrounds once, g returns
// to kActive unpaused, giving 1, 1, kActive, false; "lr" drops the restore and stays kInactive and
// paused. Each name field becomes the test's name, so the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Orders, LifecycleOrderTest,
    ::testing::Values(EventOrderCase{"UsualMinimise", "lmrg", 1, 1, CCDesktopLifecycle::kActive, false},
                      EventOrderCase{"MinimiseWithoutFocusLoss", "m", 1, 0, CCDesktopLifecycle::kBackground, true},
                      EventOrderCase{"MinimiseWithoutFocusLossThenRestore", "mr", 1, 1, CCDesktopLifecycle::kActive, false},
                      EventOrderCase{"DuplicateMinimise", "mm", 1, 0, CCDesktopLifecycle::kBackground, true},
                      EventOrderCase{"DuplicateRestore", "mrr", 1, 1, CCDesktopLifecycle::kActive, false},
                      EventOrderCase{"FocusGainedInTheBackground", "mg", 1, 1, CCDesktopLifecycle::kActive, false},
                      EventOrderCase{"RestoreWhileActiveIsDropped", "r", 0, 0, CCDesktopLifecycle::kActive, false},
                      EventOrderCase{"RestoreWhileInactiveIsDropped", "lr", 0, 0, CCDesktopLifecycle::kInactive, true},
                      EventOrderCase{"DuplicateFocusEvents", "llgg", 0, 0, CCDesktopLifecycle::kActive, false},
                      EventOrderCase{"TwoCycles", "mrmr", 2, 2, CCDesktopLifecycle::kActive, false}),
    [](const ::testing::TestParamInfo<EventOrderCase>& info) { return std::string(info.param.name); });
