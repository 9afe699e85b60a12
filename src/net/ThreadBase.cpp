#include "ThreadBase.h"

#include <atomic>
#include <cstdint>

namespace {
std::atomic<ThreadBase::CreateFunction> g_create{nullptr};
}

void ThreadBase::setCreateFunctionForTesting(CreateFunction fn) {
    g_create.store(fn);
}

ThreadBase::ThreadBase() : m_thread(), m_running(false), m_finished(false), m_started(false) {}

ThreadBase::~ThreadBase() {
    waitForExit();
}

void ThreadBase::start() {
    CreateFunction create = g_create.load();
    int rc = create ? create(&m_thread, nullptr, &ThreadBase::threadEntry, this)
                    : pthread_create(&m_thread, nullptr, &ThreadBase::threadEntry, this);
    if (rc != 0) {
        throw ThreadException(ThreadException::kThreadCreateFailed);
    }
    m_started = true;
}

void* ThreadBase::threadEntry(void* arg) {
    ThreadBase* self = static_cast<ThreadBase*>(arg);
    // The flag is written under the condition's mutex, so it has no data race (same observable
    // order: set before beforeRun).
    self->m_condition.LockMutEx();
    self->m_running = true;
    self->m_condition.UnlockMutEx();

    int result = self->beforeRun();
    if (result == 0) {
        result = self->run();
    }
    self->afterRun();
    self->onThreadExit();
    // The object may be destroyed from here on: touch nothing of it.
    return reinterpret_cast<void*>(static_cast<intptr_t>(result));
}

void ThreadBase::onThreadExit() {
    m_condition.LockMutEx();
    m_running = false;
    m_finished = true;
    m_condition.Broadcast(); // a signal would do; a broadcast also wakes a second waiter
    m_condition.UnlockMutEx();
}

void ThreadBase::waitForExit() {
    m_condition.LockMutEx();
    while (m_running) {
        m_condition.Wait();
    }
    m_condition.UnlockMutEx();
}

bool ThreadBase::waitForFinish(std::chrono::steady_clock::time_point deadline) {
    if (!m_started) {
        return true;
    }
    m_condition.LockMutEx();
    while (!m_finished) {
        auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            break;
        }
        // The condition waits on the wall clock: convert the time left into a wall-clock instant.
        auto wall = std::chrono::system_clock::now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(left);
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wall.time_since_epoch()).count();
        struct timespec until;
        until.tv_sec = static_cast<time_t>(ns / 1000000000);
        until.tv_nsec = static_cast<long>(ns % 1000000000);
        m_condition.TimedWait(until);
    }
    bool finished = m_finished;
    m_condition.UnlockMutEx();
    return finished;
}

bool ThreadBase::isRunning() {
    m_condition.LockMutEx();
    bool r = m_running;
    m_condition.UnlockMutEx();
    return r;
}

bool ThreadBase::hasFinished() {
    m_condition.LockMutEx();
    bool f = m_finished;
    m_condition.UnlockMutEx();
    return f;
}
