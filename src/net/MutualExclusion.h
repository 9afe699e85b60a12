// A POSIX mutex of a chosen kind whose failures become ThreadException.
#pragma once

#include <pthread.h>

class MutualExclusion {
  public:
    enum { kNormal = 0, kRecursive = 1, kErrorCheck = 2 };

    // 0 normal, 1 recursive, 2 error-checking; any other value keeps the platform's default type.
    explicit MutualExclusion(int kind);
    virtual ~MutualExclusion();

    // Throws ThreadException code 1 on EDEADLK, code 0 on any other error.
    void Lock();
    // Unlock failures (code 2 for EPERM, else 0) are caught here and printed as "异常" + message text.
    void Unlock();

    pthread_mutex_t* nativeHandle() { return &m_mutex; }

  private:
    MutualExclusion(const MutualExclusion&) = delete;
    MutualExclusion& operator=(const MutualExclusion&) = delete;

    pthread_mutex_t m_mutex;
};
