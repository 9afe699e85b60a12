/*
 * Wraps one pthread mutex whose type is fixed at construction, and turns lock and unlock error
 * codes into ThreadException. Lock lets its exceptions escape to the caller. Unlock catches its
 * own exceptions and prints them, so releasing the mutex never throws.
 */
#include "MutualExclusion.h"

#include "ThreadException.h"

#include <cerrno>
#include <cstdio>

MutualExclusion::MutualExclusion(int kind) {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    switch (kind) {
    case kNormal:
        pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_NORMAL);
        break;
    case kRecursive:
        pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
        break;
    case kErrorCheck:
        pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ERRORCHECK);
        break;
    // Any other kind leaves the attribute with its default type.
    default:
        break;
    }
    pthread_mutex_init(&m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

MutualExclusion::~MutualExclusion() {
    // A mutex still held somewhere: wait for it to be released, then try again.
    while (pthread_mutex_destroy(&m_mutex) == EBUSY) {
        pthread_mutex_lock(&m_mutex);
        pthread_mutex_unlock(&m_mutex);
    }
}

void MutualExclusion::Lock() {
    int rc = pthread_mutex_lock(&m_mutex);
    if (rc == 0) {
        return;
    }
    // EDEADLK comes back when the calling thread already holds the mutex, a case the
    // error-checking type reports.
    if (rc == EDEADLK) {
        throw ThreadException(ThreadException::kAlreadyLocked);
    }
    throw ThreadException(ThreadException::kUnknownMutexError);
}

void MutualExclusion::Unlock() {
    try {
        int rc = pthread_mutex_unlock(&m_mutex);
        if (rc == EPERM) {
            throw ThreadException(ThreadException::kNotOwner);
        }
        if (rc != 0) {
            throw ThreadException(ThreadException::kUnknownMutexError);
        }
    } catch (const ThreadException& e) {
        // Reads the message through the exception's conversion to const char*, and a null text
        // prints as empty.
        const char* text = e;
        std::printf("异常%s\n", text ? text : "");
        std::fflush(stdout);
    }
}
