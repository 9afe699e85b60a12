// The worker pool of the HTTP server. Every accepted connection holds a worker while it waits
// for its request, so a fixed pool of N workers is stalled by N idle clients and everyone else
// waits for their time-outs. This pool keeps its N workers and adds one whenever a connection
// arrives and none is free, up to a ceiling; idle connections then cost a thread each for at
// most the keep-alive time-out instead of delaying every other player.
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
