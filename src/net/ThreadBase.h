// A thread object with a three-step body (beforeRun, run, afterRun) and a "running"
// flag that an owner can wait on.
#pragma once

#include "Condition.h"
#include "ThreadException.h"

#include <pthread.h>

#include <chrono>

class ThreadBase {
  public:
    ThreadBase();
    // Waits until the body has finished (waitForExit), then the condition is destroyed.
    // A subclass's own destructor runs before this one, while the body may still call its
    // hooks: subclasses therefore call waitForExit() first in their destructors (the six request
    // classes do), or their owner destroys them only once hasFinished() is true.
    virtual ~ThreadBase();

    // Creates the POSIX thread (default attributes) running threadEntry(this); returns at once.
    // Throws ThreadException code 5 when the thread cannot be created.
    void start();
    // Under the condition's mutex: running := false, finished := true, signal.
    void onThreadExit();
    // Under the condition's mutex: waits while running is true.
    void waitForExit();

    // Under the condition's mutex: waits until the body has finished (hasFinished), at most until
    // deadline. True when it has finished. Unlike waitForExit this also waits for a started thread
    // whose body has not begun yet; an object that was never started returns true at once.
    bool waitForFinish(std::chrono::steady_clock::time_point deadline);

    // Under the condition's mutex. running: the body has begun and not finished.
    bool isRunning();
    // Under the condition's mutex: the body has finished (onThreadExit has run). Once true, the
    // thread no longer touches this object, so an owner may destroy it.
    bool hasFinished();
    // The thread was created by start().
    bool wasStarted() const { return m_started; }
    // The handle stored by start() (for joining a thread that was not detached).
    pthread_t getThreadHandle() const { return m_thread; }

    static void* threadEntry(void* arg);

    // Test seam: replaces pthread_create for later start() calls (null restores it), so that the
    // failure path of start() can be exercised. Not for production use.
    typedef int (*CreateFunction)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static void setCreateFunctionForTesting(CreateFunction fn);

  protected:
    virtual int beforeRun() { return 0; }
    virtual int run() { return 0; }
    virtual void afterRun() {}

  private:
    ThreadBase(const ThreadBase&) = delete;
    ThreadBase& operator=(const ThreadBase&) = delete;

    pthread_t m_thread;
    Condition m_condition;
    bool m_running;
    // Additions to the original fields, for reclaiming finished objects.
    bool m_finished;
    bool m_started;
};
