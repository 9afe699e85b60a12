/*
 * Runs queued jobs on a pool that starts with at least one thread and adds one whenever a job is
 * queued while fewer workers are idle than jobs wait, up to m_max. The queue, thread list, idle
 * count and shutdown flag are guarded by m_mutex.
 */
#include "HttpWorkers.h"

#include <algorithm>
#include <system_error>

namespace tsserver {

ElasticTaskQueue::ElasticTaskQueue(size_t minThreads, size_t maxThreads)
    : m_max(std::max<size_t>(std::max<size_t>(minThreads, 1), maxThreads)) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = 0; i < std::max<size_t>(minThreads, 1); ++i) {
        startThreadLocked();
    }
}

ElasticTaskQueue::~ElasticTaskQueue() {
    shutdown();
}

void ElasticTaskQueue::startThreadLocked() {
    try {
        m_threads.emplace_back(&ElasticTaskQueue::work, this);
    } catch (const std::system_error&) {
        // No more threads to be had: the connection waits for a busy worker.
    }
}

void ElasticTaskQueue::enqueue(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A job queued after shutdown is dropped without running.
        if (m_shutdown) {
            return;
        }
        m_jobs.push_back(std::move(fn));
        if (m_idle < m_jobs.size() && m_threads.size() < m_max) {
            startThreadLocked();
        }
    }
    m_cond.notify_one();
}

void ElasticTaskQueue::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_shutdown = true;
        // Threads are taken out under the lock but joined outside it, since each worker needs the
        // mutex to finish.
        threads.swap(m_threads);
    }
    m_cond.notify_all();
    for (std::thread& t : threads) {
        if (t.joinable()) {
            t.join();
        }
    }
}

void ElasticTaskQueue::work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_cond.wait(lock, [this] { return !m_jobs.empty() || m_shutdown; });
        --m_idle;
        // Once shut down, a worker still drains the queued jobs and exits only when the queue is
        // empty.
        if (m_jobs.empty()) {
            return; // shut down, nothing left to serve
        }
        std::function<void()> fn = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        fn();
        lock.lock();
    }
}

size_t maxWorkerThreads(int configuredThreads) {
    size_t n = configuredThreads > 0 ? static_cast<size_t>(configuredThreads) : 1;
    // Four per configured worker, at least 256: 8 gives 256, 100 gives 400; zero or less counts as
    // 1.
    return std::max<size_t>(256, n * 4);
}

} // namespace tsserver
