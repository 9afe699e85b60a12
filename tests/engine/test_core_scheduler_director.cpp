/*
 * Tests the scheduler, the director's scene switching, the notification center and the
 * user-default store, moving time forward in whole frames with TestHooks::step. Ticker records the
 * dt its selector is given, counts update calls, and can remove itself from its parent in the
 * middle of a tick. LoggingScene appends lifecycle events to the vector g_events points at, so a
 * test must set g_events before any such scene enters or leaves. Observer unsubscribes itself, and
 * optionally another observer, while a post is running. The two user-default tests read and write
 * the same store file through CCUserDefault::getXMLFilePath.
 */
#include <vector>

#include "TestSupport.h"

USING_NS_CC;

namespace {
// make() inits and autoreleases the node, so the caller must add it to the tree or retain it
// before the frame ends.
struct Ticker : CCNode {
    std::vector<float> ticks;
    int updates = 0;
    bool removeSelfOnTick = false;
    static Ticker* make() {
        Ticker* t = new Ticker();
        t->init();
        t->autorelease();
        return t;
    }
    void tick(float dt) {
        ticks.push_back(dt);
        // Cleanup also unschedules this node, and the node may be released here, so nothing after
        // this line touches its members.
        if (removeSelfOnTick) removeFromParentAndCleanup(true);
    }
    void update(float) override { ++updates; }
};
}  // namespace

class SchedulerTest : public EngineTest {};

TEST_F(SchedulerTest, IntervalSelectorFiresWithAccumulatedTime) {
    CCScene* scene = runScene();
    Ticker* t = Ticker::make();
    scene->addChild(t);
    t->schedule(schedule_selector(Ticker::tick), 0.03f);
    // Six frames of 1/60 s give 0.1 s. The 0.03 s interval lies between 1/60 and 2/60, so the
    // accumulated time crosses it on every second frame: three ticks, each with dt 2/60.
    TestHooks::step(1.0f / 60.0f, 6);
    ASSERT_EQ(t->ticks.size(), 3u) << "a 0.03 s selector at 1/60 fires every second frame";
    for (float dt : t->ticks) EXPECT_NEAR(dt, 2.0f / 60.0f, 1e-6);
}

TEST_F(SchedulerTest, SchedulesMadeBeforeEnterStartPausedAndPauseHasNoCatchUp) {
    CCScene* scene = runScene();
    Ticker* t = Ticker::make();
    t->retain();  // not in the tree yet: keep it past the end of the frame
    // Both schedules are made before the node enters the running scene, so they start paused and
    // the first three frames deliver nothing.
    t->scheduleUpdate();
    // An interval of 0 fires on every frame.
    t->schedule(schedule_selector(Ticker::tick), 0.0f);
    TestHooks::step(1.0f / 64.0f, 3);
    EXPECT_EQ(t->updates, 0);
    EXPECT_TRUE(t->ticks.empty());
    scene->addChild(t);
    t->release();
    TestHooks::step(1.0f / 64.0f, 2);
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(t->ticks.size(), 2u);

    CCDirector::sharedDirector()->pause();
    // Ten frames pass while paused. After resume, the single next tick reports 1/64 rather than
    // 11/64.
    TestHooks::step(1.0f / 64.0f, 10);
    EXPECT_EQ(t->updates, 2) << "nothing ticks while the director is paused";
    CCDirector::sharedDirector()->resume();
    TestHooks::step(1.0f / 64.0f, 1);
    EXPECT_EQ(t->updates, 3);
    ASSERT_EQ(t->ticks.size(), 3u);
    EXPECT_FLOAT_EQ(t->ticks.back(), 1.0f / 64.0f) << "no catch-up of the paused time";
}

TEST_F(SchedulerTest, CallbackRemovingAndReleasingItsOwnNodeIsSafe) {
    CCScene* scene = runScene();
    Ticker* a = Ticker::make();
    Ticker* b = Ticker::make();
    scene->addChild(a);
    scene->addChild(b);
    a->removeSelfOnTick = true;
    a->schedule(schedule_selector(Ticker::tick), 0.0f);
    b->schedule(schedule_selector(Ticker::tick), 0.0f);
    // `b` must still get all three ticks even though `a` removes itself from the same scheduler
    // pass.
    TestHooks::step(1.0f / 64.0f, 3);  // `a` dies during its first tick
    EXPECT_EQ(b->ticks.size(), 3u);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(SchedulerTest, UpdateCanBeRescheduledFromInsideItself) {
    struct Resched : CCNode {
        int n = 0;
        void update(float) override {
            ++n;
            // Unscheduling and rescheduling within the callback must neither drop nor duplicate a
            // call, so n equals the number of frames, 4.
            unscheduleUpdate();
            scheduleUpdate();
        }
    };
    CCScene* scene = runScene();
    Resched* r = new Resched();
    r->autorelease();
    scene->addChild(r);
    r->scheduleUpdate();
    TestHooks::step(1.0f / 64.0f, 4);
    EXPECT_EQ(r->n, 4);
}

TEST_F(SchedulerTest, TargetOutsideTheTreeRunsWhenScheduledNotPaused) {
    Ticker* t = Ticker::make();
    t->retain();
    // Passing false for paused makes the target run even though it never enters the tree. The
    // interval matches the 1/64 step, so four frames give four ticks.
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(schedule_selector(Ticker::tick), t,
                                                                   1.0f / 64.0f, kCCRepeatForever, 0, false);
    TestHooks::step(1.0f / 64.0f, 4);
    EXPECT_EQ(t->ticks.size(), 4u);
    // The scheduler's entries are removed before the test's own reference is released.
    CCDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(t);
    t->release();
}

namespace {
std::vector<std::string>* g_events = nullptr;
struct LoggingScene : CCScene {
    std::string name;
    explicit LoggingScene(const std::string& n) : name(n) { init(); }
    // Only the destructor tolerates a null g_events; the other handlers dereference it without
    // checking.
    ~LoggingScene() override {
        if (g_events) g_events->push_back(name + ":dtor");
    }
    void onEnter() override {
        CCScene::onEnter();
        g_events->push_back(name + ":enter");
    }
    void onExit() override {
        g_events->push_back(name + ":exit");
        CCScene::onExit();
    }
    void cleanup() override {
        g_events->push_back(name + ":cleanup");
        CCScene::cleanup();
    }
};
}  // namespace

class DirectorTest : public EngineTest {};

TEST_F(DirectorTest, ReplaceSceneIsDeferredToTheNextFrameAndReleasesTheOldScene) {
    std::vector<std::string> events;
    g_events = &events;
    LoggingScene* a = new LoggingScene("a");
    CCDirector::sharedDirector()->runWithScene(a);
    // The director keeps its own reference, so releasing the test's reference lets the destructor
    // run once the director lets go.
    a->release();
    LoggingScene* b = new LoggingScene("b");
    CCDirector::sharedDirector()->replaceScene(b);
    b->release();
    // replaceScene only records the new scene; the switch happens during the next frame.
    EXPECT_EQ(CCDirector::sharedDirector()->getRunningScene(), a) << "handlers keep using the old scene";
    TestHooks::step();
    // The old scene exits, is cleaned up and is destroyed before the new scene enters.
    EXPECT_EQ(events, (std::vector<std::string>{"a:enter", "a:exit", "a:cleanup", "a:dtor", "b:enter"}));
    EXPECT_EQ(CCDirector::sharedDirector()->getRunningScene(), b);
    // Resetting the engine makes `b` exit while g_events is still set; unsetting it first would
    // make onExit dereference null.
    TestHooks::resetEngine();
    g_events = nullptr;
}

namespace {
struct Observer : CCObject {
    int calls = 0;
    Observer* victim = nullptr;
    // Removing `victim` here keeps the center from calling it later in the same post, which is why
    // `second` stays at 0 calls.
    void onNote(CCObject*) {
        ++calls;
        CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "note");
        if (victim) CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(victim);
    }
};
}  // namespace

TEST(NotificationCenter, ObserversRemovedDuringAPostAreSkipped) {
    CCNotificationCenter* nc = CCNotificationCenter::sharedNotificationCenter();
    Observer first, second;
    first.victim = &second;
    nc->addObserver(&first, callfuncO_selector(Observer::onNote), "note", NULL);
    nc->addObserver(&second, callfuncO_selector(Observer::onNote), "note", NULL);
    nc->postNotification("note");
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0) << "removed by the first observer before its turn";
    // This post finds no observers for "note", so no count changes.
    nc->postNotification("note");
    EXPECT_EQ(first.calls, 1);
    nc->postNotification("nobody-listens");
    EXPECT_EQ(nc->observerCount(), 0);
}

TEST(UserDefault, ValuesSurviveARestartOfTheStoreAndAbsentKeysReadDefaults) {
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    EXPECT_FALSE(ud->getBoolForKey("ISNOTFIRSTOPEN"));
    EXPECT_EQ(ud->getIntegerForKey("missing"), 0);
    EXPECT_EQ(ud->getStringForKey("missing"), "");
    EXPECT_EQ(ud->getStringForKey("missing", "err"), "err");
    ud->setBoolForKey("ISNOTFIRSTOPEN", true);
    ud->setIntegerForKey("level", 2007);
    // The string holds XML-special characters and non-ASCII bytes, so the round trip checks that
    // both survive the store unchanged.
    ud->setStringForKey("account", "a&b<c> \xe4\xb8\xad");
    ud->flush();
    // Purging drops the singleton, so the next sharedUserDefault reads the flushed file back from
    // disk.
    CCUserDefault::purgeSharedUserDefault();
    ud = CCUserDefault::sharedUserDefault();
    EXPECT_TRUE(ud->getBoolForKey("ISNOTFIRSTOPEN"));
    EXPECT_EQ(ud->getIntegerForKey("level"), 2007);
    EXPECT_EQ(ud->getStringForKey("account"), "a&b<c> \xe4\xb8\xad");
}

TEST(UserDefault, CorruptStoreStartsEmptyWithALogLine) {
    // The store is purged first so that the next access reads the corrupted file written below.
    CCUserDefault::purgeSharedUserDefault();
    ASSERT_TRUE(CCFileUtils::sharedFileUtils()->writeFileAtomically(CCUserDefault::getXMLFilePath(), "<oops"));
    TestHooks::startCapturingLog();
    // The malformed store is treated as empty, so the explicit default -1 is returned.
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("level", -1), -1);
    EXPECT_TRUE(TestHooks::logContains("malformed"));
    TestHooks::stopCapturingLog();
    CCUserDefault::purgeSharedUserDefault();
    // The corrupt file is removed so it does not affect later tests.
    remove(CCUserDefault::getXMLFilePath().c_str());
}
