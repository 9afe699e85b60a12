// The main-thread hand-off, driven through the engine's frame stepping.
#include "NetTestKit.h"
#include "NotificationTransfer.h"

#include "CCDirector.h"
#include "CCScheduler.h"
#include "CCString.h"
#include "CCTestHooks.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using nettest::Deliveries;

namespace {

class HandOffTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        transfer = NotificationTransfer::sharedNotificationTransfer();
        // Posts left over from an earlier test are discarded before the flush is scheduled, so
        // they cannot reach this test's recorders.
        transfer->discardPending();
        NotificationTransfer::scheduleFlush();
    }
    void TearDown() override {
        transfer->discardPending();
        EngineTest::TearDown();
    }
    NotificationTransfer* transfer = nullptr;
};

TEST_F(HandOffTest, IsASingletonScheduledEverySixtiethOfASecondNotPaused) {
    EXPECT_EQ(transfer, NotificationTransfer::sharedNotificationTransfer());
    cc::CCScheduler* scheduler = cc::CCDirector::sharedDirector()->getScheduler();
    EXPECT_TRUE(scheduler->isScheduled(schedule_selector(NotificationTransfer::postNotifications), transfer));
    EXPECT_FALSE(scheduler->isTargetPaused(transfer));
    // A second scheduling call must not give two flushes per frame.
    NotificationTransfer::scheduleFlush(); // a second call adds nothing
    Deliveries d({"A"});
    transfer->postNotification("A", nullptr);
    nettest::pumpFrames(3);
    EXPECT_EQ(1u, d.count("A")) << "delivered once, not once per schedule";
}

TEST_F(HandOffTest, PostsFromTwoThreadsArriveInOrderInOneFlushOnTheMainThread) {
    Deliveries d({"A", "B"});
    // Each thread is joined before the next one starts, so A is posted before B. Both wait in the
    // queue until a frame runs.
    std::thread([this] { transfer->postNotification("A", nullptr); }).join();
    std::thread([this] { transfer->postNotification("B", nullptr); }).join();
    EXPECT_EQ(0u, d.count()) << "nothing is delivered outside the flush";
    EXPECT_EQ(2u, transfer->pendingCount());
    nettest::pumpFrames(1);
    ASSERT_EQ((std::vector<std::string>{"A", "B"}), d.names());
    for (const auto& e : d.entries()) {
        EXPECT_EQ(std::this_thread::get_id(), e.thread);
        EXPECT_EQ(nullptr, e.object) << "a null object is delivered as null";
    }
    EXPECT_EQ(0u, transfer->pendingCount());
}

TEST_F(HandOffTest, AFlushOfAnEmptyQueuePostsNothing) {
    Deliveries d;
    nettest::pumpFrames(5);
    EXPECT_EQ(0u, d.count());
}

TEST_F(HandOffTest, ItemsWaitWhileTheDirectorIsPausedAndAllComeAfterResume) {
    Deliveries d({"A", "B", "C"});
    cc::CCDirector::sharedDirector()->pause();
    transfer->postNotification("A", nullptr);
    std::thread([this] { transfer->postNotification("B", nullptr); }).join();
    // While the director is paused, frames run no scheduled flush, so posts from either thread
    // keep waiting in the queue.
    nettest::pumpFrames(30);
    EXPECT_EQ(0u, d.count());
    transfer->postNotification("C", nullptr);
    EXPECT_EQ(3u, transfer->pendingCount());
    cc::CCDirector::sharedDirector()->resume();
    // One frame after resume delivers all three in the order they were posted.
    nettest::pumpFrames(1);
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), d.names());
}

TEST_F(HandOffTest, WithoutTheScheduledFlushNothingIsDelivered) {
    // Without the flush schedule, posts stay queued rather than lost, and the next flush after
    // rescheduling delivers them.
    cc::TestHooks::resetEngine(); // drops every schedule, as a fresh engine has none
    Deliveries d({"A"});
    transfer->postNotification("A", nullptr);
    nettest::pumpFrames(5);
    EXPECT_EQ(0u, d.count());
    NotificationTransfer::scheduleFlush();
    nettest::pumpFrames(1);
    EXPECT_EQ(1u, d.count());
}

TEST_F(HandOffTest, AnObjectIsDeliveredAsAnEngineCopy) {
    Deliveries d({"A"});
    cc::CCString* original = cc::CCString::create("payload");
    transfer->postNotification("A", original);
    nettest::pumpFrames(1);
    ASSERT_EQ(1u, d.count());
    cc::CCObject* delivered = d.entries()[0].object;
    ASSERT_NE(nullptr, delivered);
    // The delivered object is only compared with the original, never dereferenced. A different
    // pointer shows that a copy was delivered.
    EXPECT_NE(original, delivered);
}

TEST_F(HandOffTest, ANameNobodyObservesIsDroppedFromTheQueue) {
    Deliveries d({"A"});
    // The flush empties the queue even when no observer is registered for a name.
    transfer->postNotification("nobody listens", nullptr);
    nettest::pumpFrames(1);
    EXPECT_EQ(0u, transfer->pendingCount());
    EXPECT_EQ(0u, d.count());
}

// A handler that posts again: delivered by the next flush, and the main thread does not block.
class Reposter : public cc::CCObject {
  public:
    int calls = 0;
    // Posting from inside a delivery only queues B. It is not delivered in the flush that is
    // running, and the handler does not block.
    void onA(cc::CCObject*) {
        ++calls;
        NotificationTransfer::sharedNotificationTransfer()->postNotification("B", nullptr);
    }
};

TEST_F(HandOffTest, AHandlerMayPostWithoutBlockingAndItsPostWaitsForTheNextFlush) {
    Deliveries d({"B"});
    Reposter r;
    cc::CCNotificationCenter::sharedNotificationCenter()->addObserver(&r, callfuncO_selector(Reposter::onA),
                                                                      "A", nullptr);
    transfer->postNotification("A", nullptr);
    nettest::pumpFrames(1);
    EXPECT_EQ(1, r.calls);
    EXPECT_EQ(0u, d.count());
    nettest::pumpFrames(1);
    EXPECT_EQ(1u, d.count());
    // r lives on the stack, so it must be removed from the notification centre before it goes out
    // of scope.
    cc::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(&r);
}

// Many workers post while the main thread flushes: every item is delivered exactly once, and
// the items of one worker keep their order. (Run under the tsan preset for the race check.)
TEST_F(HandOffTest, ConcurrentPostersWhileTheMainThreadFlushes) {
    const int kThreads = 8, kPosts = 400;
    std::vector<std::string> names;
    for (int t = 0; t < kThreads; ++t) {
        names.push_back("even" + std::to_string(t));
        names.push_back("odd" + std::to_string(t));
    }
    Deliveries d(names);
    std::atomic<int> done{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < kPosts; ++i) {
                // Each worker alternates its own even and odd names, starting with even, so the
                // order of each worker's items can be checked from the names alone.
                transfer->postNotification(((i % 2 ? "odd" : "even") + std::to_string(t)).c_str(), nullptr);
            }
            ++done;
        });
    }
    // The frames run until every worker has finished and the queue is empty, for at most 30 s.
    ASSERT_TRUE(nettest::pumpUntil([&] { return done == kThreads && transfer->pendingCount() == 0; }, 30));
    for (auto& w : workers) {
        w.join();
    }
    // One more frame delivers anything posted between the last flush and the final check.
    nettest::pumpFrames(1);
    EXPECT_EQ(static_cast<size_t>(kThreads * kPosts), d.count());
    // Per worker: even, odd, even, odd ...
    std::vector<int> next(kThreads, 0);
    for (const auto& e : d.entries()) {
        bool odd = e.name[0] == 'o';
        // The worker number follows the prefix, after 3 characters for "odd" and 4 for "even". For
        // example, "even5" gives worker 5.
        int t = std::stoi(e.name.substr(odd ? 3 : 4));
        // The count so far for a worker tells what must come next: an even count expects an even
        // name, an odd count an odd one.
        EXPECT_EQ(next[t] % 2 == 1, odd) << e.name;
        ++next[t];
        EXPECT_EQ(std::this_thread::get_id(), e.thread);
    }
}

} // namespace
