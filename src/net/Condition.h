// A POSIX condition variable with its own (normal) mutex.
#pragma once

#include "MutualExclusion.h"

#include <pthread.h>
#include <time.h>

class Condition {
  public:
    Condition();
    ~Condition();

    void LockMutEx() { m_mutex.Lock(); }
    void UnlockMutEx() { m_mutex.Unlock(); }
    // Waits on the condition; the caller holds the mutex.
    void Wait();
    // As Wait, but gives up at absTime (CLOCK_REALTIME). False when the time ran out.
    bool TimedWait(const struct timespec& absTime);
    void Signal();
    void Broadcast();

  private:
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;

    pthread_cond_t m_condition;
    MutualExclusion m_mutex;
};
