// Page-turn transition: the incoming scene enters at the start, the outgoing one keeps
// running until the end and is then exited, cleaned up and released; no touches meanwhile.
#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"

USING_NS_CC;

namespace {

// The current test's event list, or null outside a test, so that pages released after teardown
// record nothing.
std::vector<std::string>* g_events = nullptr;

void note(const std::string& e) {
    if (g_events) g_events->push_back(e);
}

// A scene that reports its lifecycle and counts its own frame updates; its layer takes
// every touch.
class Page : public CCScene {
public:
    std::string name;
    int updates = 0;
    int touches = 0;
    static Page* make(const std::string& n) {
        Page* p = new Page();
        p->name = n;
        p->init();
        p->autorelease();
        return p;
    }
    // The note made on destruction, used to check when the last reference is dropped.
    ~Page() override { note(name + " released"); }
    void onEnter() override {
        CCScene::onEnter();
        note(name + " enter");
        // Each entry schedules update and adds a new touch layer.
        scheduleUpdate();
        layer = new TouchLayer(this);
        layer->init();
        layer->setTouchEnabled(true);
        addChild(layer);
        // Released after addChild, so the scene's child list is the layer's owner.
        layer->release();
    }
    void onEnterTransitionDidFinish() override {
        CCScene::onEnterTransitionDidFinish();
        note(name + " enter finished");
    }
    void onExit() override {
        note(name + " exit");
        CCScene::onExit();
    }
    void cleanup() override {
        note(name + " cleanup");
        CCScene::cleanup();
    }
    void update(float) override { ++updates; }

    class TouchLayer : public CCLayer {
    public:
        explicit TouchLayer(Page* p) : page(p) {}
        // Not retained: the layer is a child of this page.
        Page* page;
        bool ccTouchBegan(CCTouch*, CCEvent*) override {
            ++page->touches;
            return true;
        }
    };
    TouchLayer* layer = nullptr;
};

class TransitionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events = &events;
    }
    // The list stays hooked up during the base teardown, so pages released there are still
    // recorded; it is unhooked afterwards.
    void TearDown() override {
        EngineTest::TearDown();
        g_events = nullptr;
    }
    std::vector<std::string> events;
};

// 1/64 is exact in binary, so 64 steps add up to exactly 1.0 s.
const float kDt = 1.0f / 64;

TEST_F(TransitionTest, PageTurnLifecycleOrder) {
    Page* a = Page::make("A");
    CCDirector* director = CCDirector::sharedDirector();
    director->runWithScene(a);
    a->retain();  // to watch it; released at the end of the test
    Page* b = Page::make("B");
    CCTransitionPageTurn* turn = CCTransitionPageTurn::create(1.0f, b, false);
    ASSERT_NE(turn, nullptr);
    EXPECT_FALSE(turn->isBackwards());
    director->replaceScene(turn);
    // Cleared so that only the events from the turn onwards are checked.
    events.clear();

    TestHooks::step(kDt, 1);  // the transition starts at the end of this frame
    EXPECT_EQ(director->getRunningScene(), turn);
    EXPECT_EQ(events, (std::vector<std::string>{"B enter"}));
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());

    // Both scenes update during the turn; touches reach neither.
    int aBefore = a->updates;
    TestHooks::tap(500, 500);
    TestHooks::step(kDt, 63);  // 63/64 s into the turn
    EXPECT_EQ(a->updates - aBefore, 63);
    // B updates only from the second frame: 63 frames here.
    EXPECT_EQ(b->updates, 63);
    EXPECT_EQ(a->touches + b->touches, 0);
    EXPECT_EQ(director->getRunningScene(), turn);
    EXPECT_NEAR(turn->getProgress(), 63.0f / 64, 1e-6);

    // The 64th frame reaches 1.0 s. A is exited and cleaned up, and B finishes entering.
    TestHooks::step(kDt, 1);  // 1.0 s: the turn ends
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(a->retainCount(), 1u) << "only the test's own reference is left";
    EXPECT_EQ(events, (std::vector<std::string>{"B enter", "A exit", "A cleanup", "B enter finished"}));
    int aUpdates = a->updates;
    TestHooks::step(kDt, 5);
    EXPECT_EQ(a->updates, aUpdates) << "the outgoing scene no longer updates";
    // 63 updates during the turn, 1 in the final frame, then 5 more: 69.
    EXPECT_EQ(b->updates, 69);

    TestHooks::tap(500, 500);
    EXPECT_EQ(b->touches, 1) << "touches are dispatched again";
    a->release();
    EXPECT_EQ(events.back(), "A released");
    // B is entered only once, even though it was first entered during the turn.
    EXPECT_EQ(std::count(events.begin(), events.end(), "B enter"), 1);
}

// C replaces the running turn 10 frames in. A and B must each be exited, cleaned up and released,
// C entered, and touches must reach C again.
TEST_F(TransitionTest, ReplacingTheSceneDuringATurnEndsBothPages) {
    CCDirector* director = CCDirector::sharedDirector();
    director->runWithScene(Page::make("A"));
    director->replaceScene(CCTransitionPageTurn::create(1.0f, Page::make("B"), false));
    TestHooks::step(kDt, 10);
    Page* c = Page::make("C");
    director->replaceScene(c);
    events.clear();
    TestHooks::step(kDt, 1);
    EXPECT_EQ(director->getRunningScene(), c);
    EXPECT_TRUE(c->isRunning());
    for (const char* e : {"A exit", "A cleanup", "A released", "B exit", "B cleanup", "B released", "C enter"})
        EXPECT_NE(std::find(events.begin(), events.end(), e), events.end()) << e;
    TestHooks::tap(500, 500);
    EXPECT_EQ(c->touches, 1);
}

TEST_F(TransitionTest, EngineResetDuringATurnReleasesEverything) {
    CCDirector* director = CCDirector::sharedDirector();
    director->runWithScene(Page::make("A"));
    // A backwards turn, cut short by an engine reset 3 frames in.
    director->replaceScene(CCTransitionPageTurn::create(1.0f, Page::make("B"), true));
    TestHooks::step(kDt, 3);
    TestHooks::resetEngine();
    for (const char* e : {"A released", "B released"})
        EXPECT_NE(std::find(events.begin(), events.end(), e), events.end()) << e;
}

TEST_F(TransitionTest, TurnAsTheFirstSceneAndBadArguments) {
    TestHooks::startCapturingLog();
    // A null incoming scene gives no transition, and a message is logged.
    EXPECT_EQ(CCTransitionPageTurn::create(1.0f, nullptr, false), nullptr);
    EXPECT_TRUE(TestHooks::logContains("no incoming scene"));

    CCDirector* director = CCDirector::sharedDirector();
    Page* b = Page::make("B");
    director->runWithScene(CCTransitionPageTurn::create(0.5f, b, false));
    // 32 frames of 1/64 s complete the 0.5 s turn, after which B alone is running.
    TestHooks::step(kDt, 32);
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(std::count(events.begin(), events.end(), "B enter"), 1);
}

}  // namespace
