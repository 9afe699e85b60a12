// The debug count of live engine objects per class.
#include <thread>
#include <vector>

#include "TestSupport.h"

USING_NS_CC;

namespace livecount {
// Declared in a named namespace, so the counters report them as "livecount::Probe" and so on.
struct Probe : CCObject {};
struct DerivedProbe : Probe {};
struct ProbeNode : CCNode {
    // Gives ProbeNode an autoreleased create(), as engine nodes have.
    CREATE_FUNC(ProbeNode);
};
}  // namespace livecount

using livecount::DerivedProbe;
using livecount::Probe;
using livecount::ProbeNode;

class LiveObjectCount : public EngineTest {};

TEST_F(LiveObjectCount, FollowsConstructionReleaseAndThePool) {
    // Requires that no Probe is left alive from an earlier test.
    ASSERT_EQ(CCObject::liveObjectCount("livecount::Probe"), 0u);
    // Counts are compared as a delta from this total, so engine objects made by the fixture do not
    // matter.
    const unsigned int totalBefore = CCObject::liveObjectCount();

    Probe* kept = new Probe();
    Probe* pooled = new Probe();
    pooled->autorelease();
    // The pooled object is still counted until the drain.
    EXPECT_EQ(CCObject::liveObjectCount("livecount::Probe"), 2u);
    EXPECT_EQ(CCObject::liveObjectCount(), totalBefore + 2);

    // An autoreleased object lives until the pool drains.
    CCPoolManager::sharedPoolManager()->drain();
    EXPECT_EQ(CCObject::liveObjectCount("livecount::Probe"), 1u);

    kept->retain();
    // A balanced retain and release leaves the object alive; only the final release at 298
    // destroys it.
    kept->release();
    EXPECT_EQ(CCObject::liveObjectCount("livecount::Probe"), 1u);
    kept->release();
    EXPECT_EQ(CCObject::liveObjectCount("livecount::Probe"), 0u);
    EXPECT_EQ(CCObject::liveObjectCount(), totalBefore);
}

TEST_F(LiveObjectCount, ExactClassByNameAndSubclassesByType) {
    Probe* base = new Probe();
    DerivedProbe* derived1 = new DerivedProbe();
    DerivedProbe* derived2 = new DerivedProbe();

    std::map<std::string, unsigned int> byClass = CCObject::liveObjectCountsByClass();
    // By name, only the exact class is counted: one Probe even though two DerivedProbe objects
    // also derive from Probe.
    EXPECT_EQ(byClass["livecount::Probe"], 1u);
    EXPECT_EQ(byClass["livecount::DerivedProbe"], 2u);
    EXPECT_EQ(CCObject::liveObjectCount("livecount::DerivedProbe"), 2u);
    EXPECT_EQ(CCObject::liveObjectCount("no::SuchClass"), 0u);
    // Both an unknown name and a null name give 0.
    EXPECT_EQ(CCObject::liveObjectCount(nullptr), 0u);
    // The template form also counts subclasses: 1 Probe plus 2 DerivedProbe makes 3.
    EXPECT_EQ(CCObject::liveObjectCountOf<Probe>(), 3u);
    EXPECT_EQ(CCObject::liveObjectCountOf<DerivedProbe>(), 2u);

    derived1->release();
    EXPECT_EQ(CCObject::liveObjectCountOf<Probe>(), 2u);
    derived2->release();
    base->release();
    EXPECT_EQ(CCObject::liveObjectCountOf<Probe>(), 0u);
}

TEST_F(LiveObjectCount, EngineClassesAreNamedWithTheirNamespace) {
    // Other arrays may already be alive in the engine, so only the change is checked.
    const unsigned int before = CCObject::liveObjectCount("cc::CCArray");
    CCArray* arr = CCArray::create();
    arr->retain();
    EXPECT_EQ(CCObject::liveObjectCount("cc::CCArray"), before + 1);
    // After this release the pool holds the last reference; the drain that follows frees the
    // array.
    arr->release();
    CCPoolManager::sharedPoolManager()->drain();
    EXPECT_EQ(CCObject::liveObjectCount("cc::CCArray"), before);
}

// A replaced scene takes its whole tree with it (with actions and schedules) once the
// switch has happened and the pool has drained.
TEST_F(LiveObjectCount, ReplacedSceneLeavesNothingBehind) {
    CCScene* first = runScene();
    for (int i = 0; i < 5; ++i) {
        // Each of the 5 nodes runs an action, is scheduled for updates and has one child, giving
        // 10 ProbeNodes, and the action manager and scheduler also hold references to them.
        ProbeNode* node = ProbeNode::create();
        node->runAction(CCMoveTo::create(10.0f, ccp(100, 100)));
        node->scheduleUpdate();
        first->addChild(node);
        node->addChild(ProbeNode::create());
    }
    TestHooks::step(1.0f / 64, 2);
    // Counts both the 5 top-level nodes and their 5 children.
    EXPECT_EQ(CCObject::liveObjectCount("livecount::ProbeNode"), 10u);

    CCDirector::sharedDirector()->replaceScene(CCScene::create());
    TestHooks::step(1.0f / 64, 2);
    // A reference still held by the action manager or the scheduler would keep this above 0.
    EXPECT_EQ(CCObject::liveObjectCount("livecount::ProbeNode"), 0u);
    EXPECT_EQ(CCObject::liveObjectCountOf<ProbeNode>(), 0u);
}

TEST_F(LiveObjectCount, ObjectsMadeOnSeveralThreadsAreAllCounted) {
    const int perThread = 2000;
    std::vector<std::thread> threads;
    // The outer vector is sized before any thread starts, and each thread touches only made[t], so
    // the threads share no vector they resize.
    std::vector<std::vector<Probe*>> made(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, perThread, &made] {
            for (int i = 0; i < perThread; ++i) made[t].push_back(new Probe());
            // Half die again on the same thread.
            for (int i = 0; i < perThread / 2; ++i) {
                made[t].back()->release();
                made[t].pop_back();
            }
        });
    }
    // Joins every thread before reading the count.
    for (std::thread& th : threads) th.join();
    // Each thread made 2000 and released 1000, so 4 x 1000 must be live; an update lost between
    // threads would change this number.
    EXPECT_EQ(CCObject::liveObjectCount("livecount::Probe"), 4u * perThread / 2);
    for (std::vector<Probe*>& list : made) {
        // The survivors are released on the main thread, a different thread from the one that made
        // them.
        for (Probe* p : list) p->release();
    }
    EXPECT_EQ(CCObject::liveObjectCount("livecount::Probe"), 0u);
}
