/*
 * Wraps a pthread condition variable paired with its own normal mutex: callers lock through
 * LockMutEx, then Wait, TimedWait, Signal or Broadcast, and unlock.
 */
#include "Condition.h"

#include <cerrno>

Condition::Condition() : m_mutex(MutualExclusion::kNormal) {
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_cond_init(&m_condition, &attr);
    pthread_condattr_destroy(&attr);
}

Condition::~Condition() {
    // Destroying fails with EBUSY while threads still wait, so each retry first wakes every
    // waiter.
    while (pthread_cond_destroy(&m_condition) == EBUSY) {
        pthread_cond_broadcast(&m_condition);
    }
    // m_mutex is destroyed after this body, as a member.
}

void Condition::Wait() {
    pthread_cond_wait(&m_condition, m_mutex.nativeHandle());
}

bool Condition::TimedWait(const struct timespec& absTime) {
    return pthread_cond_timedwait(&m_condition, m_mutex.nativeHandle(), &absTime) != ETIMEDOUT;
}

void Condition::Signal() {
    pthread_cond_signal(&m_condition);
}

void Condition::Broadcast() {
    pthread_cond_broadcast(&m_condition);
}
