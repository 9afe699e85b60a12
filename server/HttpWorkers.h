// The worker pool of the HTTP server. The gate (HttpGate) hands it each request whose head has
// arrived whole; a worker then reads the body, runs the handler and writes the reply. The pool
// keeps its N workers and adds one whenever a request arrives and none is free, up to a ceiling,
// so that a few slow requests (a hash, a commit, a body still coming) do not delay every other
// player.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tsserver {

class ElasticTaskQueue : public httplib::TaskQueue {
  public:
    ElasticTaskQueue(size_t minThreads, size_t maxThreads);
    ~ElasticTaskQueue() override;

    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

  private:
    void startThreadLocked();
    void work();

    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    size_t m_idle = 0;
    size_t m_max;
    bool m_shutdown = false;
};

// The ceiling of the pool for a configured number of workers.
size_t maxWorkerThreads(int configuredThreads);

} // namespace tsserver
