// ThreadBase lifecycle and the "running" wait, MutualExclusion kinds and their
// exceptions, Condition signalling.
#include "Condition.h"
#include "MutualExclusion.h"
#include "ThreadBase.h"
#include "ThreadException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Tests that misuse a mutex on purpose (unlock by a non-owner, destroy while held) to check the
// toolkit's error paths; ThreadSanitizer rightly reports such misuse, so they skip under it.
#if defined(__SANITIZE_THREAD__)
#define TS_SKIP_UNDER_TSAN() GTEST_SKIP() << "deliberate mutex misuse; reported by ThreadSanitizer"
#else
// Outside ThreadSanitizer the skip expands to an empty expression, so each test still runs and the
// call still needs its semicolon.
#define TS_SKIP_UNDER_TSAN() (void)0
#endif

// Codes 0 through 6 index the expected table directly. Each ThreadException converts to a const
// char* holding its message, and every message ends in a line feed.
TEST(ThreadException, MessagesOfEveryCodeEndWithLineFeed) {
    const char* expected[] = {
        "Unknown Mutual Exclusion Error\n",
        "Error Checking MutEx - Calling Thread has already locked this MutEx\n",
        "Error Checking MutEx - Calling Thread does not own this MutEx to Unlock it\n",
        "Unknown Semaphore Error\n",
        "Operation would increase the Semaphore Count above the maximum value\n",
        "Unable to create a process to support the new thread\n",
        "An unknown error occured\n",
    };
    for (int code = 0; code <= 6; ++code) {
        ThreadException e(code);
        EXPECT_EQ(code, e.getCode());
        // The implicit conversion operator gives the text. The test needs it to be non-null before
        // comparing.
        const char* text = e;
        ASSERT_NE(nullptr, text);
        EXPECT_STREQ(expected[code], text);
    }
}

TEST(ThreadException, Code5ConvertsToItsText) {
    ThreadException e(5);
    EXPECT_STREQ("Unable to create a process to support the new thread\n", static_cast<const char*>(e));
}

// a is deleted before b and c are read. Both the copy-constructed and the assigned exception must
// therefore keep their own message, and c must also take a's code 1.
TEST(ThreadException, CopiesOwnTheirMessage) {
    ThreadException* a = new ThreadException(1);
    ThreadException b(*a);
    ThreadException c(0);
    c = *a;
    delete a;
    EXPECT_STREQ("Error Checking MutEx - Calling Thread has already locked this MutEx\n",
                 static_cast<const char*>(b));
    EXPECT_STREQ(static_cast<const char*>(b), static_cast<const char*>(c));
    EXPECT_EQ(1, c.getCode());
}

// An error-checking mutex locked again by its owner throws code 1 instead of blocking. The Unlock
// after the catch releases the first lock, which is still held.
TEST(MutualExclusion, ErrorCheckingLockedTwiceThrowsCode1) {
    MutualExclusion m(MutualExclusion::kErrorCheck);
    m.Lock();
    try {
        m.Lock();
        FAIL() << "second lock did not throw";
    } catch (const ThreadException& e) {
        EXPECT_EQ(1, e.getCode());
    }
    m.Unlock();
}

// An unlock by a thread that does not hold the lock must not throw, since an exception escaping
// std::thread would end the process. Instead the message is printed with the shown prefix,
// followed by one more line feed.
TEST(MutualExclusion, ErrorCheckingUnlockByNonOwnerPrintsAndReturns) {
    TS_SKIP_UNDER_TSAN();
    MutualExclusion m(MutualExclusion::kErrorCheck);
    m.Lock();
    testing::internal::CaptureStdout();
    std::thread other([&m] { m.Unlock(); });
    other.join();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(
        std::string("异常Error Checking MutEx - Calling Thread does not own this MutEx to Unlock it\n\n"),
        out);
    // Still owned by this thread: unlocking it here succeeds silently.
    testing::internal::CaptureStdout();
    // The failed unlock on the other thread left the lock with this thread, so this Unlock prints
    // nothing.
    m.Unlock();
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
}

// An unlock of a mutex nobody holds goes down the same non-owner path as an unlock by a foreign
// thread.
TEST(MutualExclusion, ErrorCheckingUnlockOfUnlockedMutexPrints) {
    TS_SKIP_UNDER_TSAN();
    MutualExclusion m(MutualExclusion::kErrorCheck);
    testing::internal::CaptureStdout();
    m.Unlock();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("异常Error Checking MutEx - Calling Thread does not own"));
}

// Two locks need two unlocks. If a count were left over, the second thread's Lock would block
// forever and the join would never return.
TEST(MutualExclusion, RecursiveLocksTwiceFromOneThread) {
    MutualExclusion m(MutualExclusion::kRecursive);
    m.Lock();
    m.Lock();
    m.Unlock();
    m.Unlock();
    // Now free: another thread can take it.
    std::atomic<bool> took{false};
    std::thread t([&] {
        m.Lock();
        took = true;
        m.Unlock();
    });
    t.join();
    EXPECT_TRUE(took);
}

TEST(MutualExclusion, NormalAndDefaultKindsExcludeEachOther) {
    // Both kind 0 and kind 7 must exclude each other. With 4 threads doing 5000 increments each,
    // the counter must reach 20000; any lost update leaves it lower.
    for (int kind : {0, 7}) {
        MutualExclusion m(kind);
        long counter = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back([&] {
                for (int j = 0; j < 5000; ++j) {
                    m.Lock();
                    ++counter;
                    m.Unlock();
                }
            });
        }
        for (auto& t : threads) {
            t.join();
        }
        EXPECT_EQ(20000, counter) << "kind " << kind;
    }
}

// The holder keeps the lock for 50 ms. The main thread spins until locked is set, so delete is
// sure to find the mutex held.
TEST(MutualExclusion, DestroyWaitsForAHolderToRelease) {
    TS_SKIP_UNDER_TSAN();
    auto* m = new MutualExclusion(MutualExclusion::kNormal);
    std::atomic<bool> locked{false}, released{false};
    std::thread holder([&] {
        m->Lock();
        locked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        released = true;
        m->Unlock();
    });
    while (!locked) {
        std::this_thread::yield();
    }
    delete m; // EBUSY while held: locks and unlocks until it can destroy
    // released is set just before the holder's Unlock. Seeing it true proves that delete did not
    // return while the lock was still held.
    EXPECT_TRUE(released);
    holder.join();
}

// ready is read and written only under the Condition's own mutex. The while loop covers a Signal
// that comes before the waiter reaches Wait, and any spurious wake-up.
TEST(Condition, SignalWakesAWaiter) {
    Condition c;
    bool ready = false;
    std::atomic<bool> woke{false};
    std::thread waiter([&] {
        c.LockMutEx();
        while (!ready) {
            c.Wait();
        }
        c.UnlockMutEx();
        woke = true;
    });
    // The 20 ms pause gives the waiter time to block. woke still being false then shows that Wait
    // did not return early.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(woke);
    c.LockMutEx();
    ready = true;
    c.Signal();
    c.UnlockMutEx();
    waiter.join();
    EXPECT_TRUE(woke);
}

// A waiter increments waiting and keeps the mutex until Wait releases it. So once the main thread
// reads waiting == 4 under the mutex, all four waiters are blocked or are about to see go. A
// single Signal would leave three of them asleep.
TEST(Condition, BroadcastWakesAllWaiters) {
    Condition c;
    bool go = false;
    int waiting = 0;
    std::atomic<int> woke{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i) {
        waiters.emplace_back([&] {
            c.LockMutEx();
            ++waiting;
            while (!go) {
                c.Wait();
            }
            c.UnlockMutEx();
            ++woke;
        });
    }
    for (;;) {
        c.LockMutEx();
        int w = waiting;
        c.UnlockMutEx();
        if (w == 4) {
            break;
        }
        std::this_thread::yield();
    }
    c.LockMutEx();
    go = true;
    c.Broadcast();
    c.UnlockMutEx();
    for (auto& t : waiters) {
        t.join();
    }
    EXPECT_EQ(4, woke);
}

// A thread whose steps are recorded; run() can be held at a gate.
class RecordingThread : public ThreadBase {
  public:
    explicit RecordingThread(int beforeResult = 0, int runResult = 0)
        : m_beforeResult(beforeResult), m_runResult(runResult) {}
    // The body calls this class's overrides and fields, so the wait has to finish in this
    // destructor. If it waited only in ThreadBase's destructor, the members would already be
    // destroyed.
    ~RecordingThread() override { waitForExit(); } // before this class's parts go
    std::atomic<int> beforeCalls{0}, runCalls{0}, afterCalls{0};
    // The gate is open by default, so run() returns at once. A test closes it before start() to
    // hold the thread inside run().
    std::atomic<bool> gate{true};
    // Set on entry to run(), so a test can spin until the thread is certainly running.
    std::atomic<bool> inRun{false};

  protected:
    int beforeRun() override {
        ++beforeCalls;
        return m_beforeResult;
    }
    int run() override {
        ++runCalls;
        inRun = true;
        while (!gate) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return m_runResult;
    }
    void afterRun() override { ++afterCalls; }

  private:
    int m_beforeResult, m_runResult;
};

// The thread's exit value comes back as a void*. It is narrowed through intptr_t, so run()
// returning 42 gives 42. Each started thread may be joined only once.
int joinExitValue(ThreadBase& t) {
    void* ret = nullptr;
    EXPECT_EQ(0, pthread_join(t.getThreadHandle(), &ret));
    return static_cast<int>(reinterpret_cast<intptr_t>(ret));
}

TEST(ThreadBase, FreshObjectIsNotRunning) {
    RecordingThread t;
    EXPECT_FALSE(t.isRunning());
    EXPECT_FALSE(t.hasFinished());
    EXPECT_FALSE(t.wasStarted());
    t.waitForExit(); // returns at once
}

// beforeRun returns 0, so run() executes and its 42 becomes the exit value.
TEST(ThreadBase, BodyRunsTheThreeStepsAndExitsWithRunResult) {
    RecordingThread t(0, 42);
    t.start();
    EXPECT_EQ(42, joinExitValue(t));
    EXPECT_EQ(1, t.beforeCalls);
    EXPECT_EQ(1, t.runCalls);
    EXPECT_EQ(1, t.afterCalls);
    EXPECT_TRUE(t.hasFinished());
    EXPECT_FALSE(t.isRunning());
}

// A non-zero beforeRun result of 3 skips run() but still calls afterRun, and 3 becomes the exit
// value.
TEST(ThreadBase, NonZeroBeforeRunSkipsRunButNotAfterRun) {
    RecordingThread t(3, 0);
    t.start();
    EXPECT_EQ(3, joinExitValue(t));
    EXPECT_EQ(1, t.beforeCalls);
    EXPECT_EQ(0, t.runCalls);
    EXPECT_EQ(1, t.afterCalls);
}

// The closed gate holds the body in run(). The waiter must still be blocked after 30 ms, and it is
// released only when the gate opens.
TEST(ThreadBase, WaitForExitBlocksWhileRunningAndReturnsAtOnceAfter) {
    RecordingThread t;
    t.gate = false;
    t.start();
    while (!t.inRun) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(t.isRunning());
    std::atomic<bool> waited{false};
    std::thread waiter([&] {
        t.waitForExit();
        waited = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(waited);
    t.gate = true;
    waiter.join();
    EXPECT_TRUE(waited);
    EXPECT_FALSE(t.isRunning());
    // A finished thread is not waited for: the call returns at once (were it to wait for a signal
    // that never comes, it would not return at all).
    auto before = std::chrono::steady_clock::now();
    t.waitForExit();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    // The thread is joined so that it is reaped.
    joinExitValue(t);
}

// The handle is taken before delete because t is gone afterwards. The opener thread opens the gate
// only after 30 ms, so delete can return only after opened has been set.
TEST(ThreadBase, DestructorWaitsForTheBody) {
    auto* t = new RecordingThread;
    t->gate = false;
    t->start();
    pthread_t handle = t->getThreadHandle();
    while (!t->inRun) {
        std::this_thread::yield();
    }
    std::atomic<bool> opened{false};
    std::thread opener([t, &opened] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        opened = true;
        t->gate = true;
    });
    delete t; // blocks until the body has finished, which needs the gate open
    EXPECT_TRUE(opened) << "the destructor returned before the body could finish";
    opener.join();
    pthread_join(handle, nullptr);
}

// This function has pthread_create's signature and returns EAGAIN without creating a thread.
int failingCreate(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) {
    return EAGAIN;
}

// The hook is cleared on both paths before FAIL or EXPECT runs. FAIL returns from the test, and
// later tests need real thread creation.
TEST(ThreadBase, StartFailureThrowsCode5) {
    ThreadBase::setCreateFunctionForTesting(&failingCreate);
    RecordingThread t;
    try {
        t.start();
        ThreadBase::setCreateFunctionForTesting(nullptr);
        FAIL() << "start did not throw";
    } catch (const ThreadException& e) {
        ThreadBase::setCreateFunctionForTesting(nullptr);
        EXPECT_EQ(5, e.getCode());
        EXPECT_STREQ("Unable to create a process to support the new thread\n", static_cast<const char*>(e));
    }
    EXPECT_FALSE(t.wasStarted());
    EXPECT_EQ(0, t.runCalls);
}

// Thread i exits with value i, so each join checks that it got its own thread's result.
TEST(ThreadBase, ManyThreadsAllFinish) {
    std::vector<std::unique_ptr<RecordingThread>> threads;
    for (int i = 0; i < 32; ++i) {
        threads.emplace_back(new RecordingThread(0, i));
        threads.back()->start();
    }
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(i, joinExitValue(*threads[i]));
        EXPECT_TRUE(threads[i]->hasFinished());
    }
}

} // namespace
