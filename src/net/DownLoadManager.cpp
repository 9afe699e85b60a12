#include "DownLoadManager.h"

#include "NetNotifications.h"
#include "NotificationTransfer.h"

#include "CCCommon.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
DownLoadManager* s_sharedDownLoadManager = nullptr;

// An object may be deleted once its thread has ended, or when no thread was ever made for it.
bool reclaimable(ThreadBase* call) {
    return !call->wasStarted() || call->hasFinished();
}
} // namespace

DownLoadManager::DownLoadManager()
    : m_getSessionKey(nullptr), m_getLogInState(nullptr), m_logIn(nullptr), m_getIntegral(nullptr),
      m_updateIntegral(nullptr), m_register(nullptr) {}

DownLoadManager::~DownLoadManager() {
    // The singleton lives until the process ends; should it be destroyed, the destructor of each
    // thread object waits for its body to finish.
    for (ThreadBase* t : m_retired) {
        delete t;
    }
    delete m_getSessionKey;
    delete m_getLogInState;
    delete m_logIn;
    delete m_getIntegral;
    delete m_updateIntegral;
    delete m_register;
}

DownLoadManager* DownLoadManager::sharedDownLoadManager() {
    if (!s_sharedDownLoadManager) {
        s_sharedDownLoadManager = new DownLoadManager();
        s_sharedDownLoadManager->init();
    }
    return s_sharedDownLoadManager;
}

bool DownLoadManager::init() {
    return true;
}

size_t DownLoadManager::reclaimFinished() {
    auto done = std::stable_partition(m_retired.begin(), m_retired.end(),
                                      [](ThreadBase* t) { return !reclaimable(t); });
    for (auto it = done; it != m_retired.end(); ++it) {
        delete *it;
    }
    m_retired.erase(done, m_retired.end());
    return m_retired.size();
}

template <class T> void DownLoadManager::create(T*& field) {
    if (field) {
        m_retired.push_back(field); // neither stopped nor destroyed while its thread may run
    }
    field = new T();
    reclaimFinished();
}

std::vector<ThreadBase*> DownLoadManager::allCalls() const {
    std::vector<ThreadBase*> calls = m_retired;
    for (ThreadBase* t : {static_cast<ThreadBase*>(m_getSessionKey), static_cast<ThreadBase*>(m_getLogInState),
                          static_cast<ThreadBase*>(m_logIn), static_cast<ThreadBase*>(m_getIntegral),
                          static_cast<ThreadBase*>(m_updateIntegral), static_cast<ThreadBase*>(m_register)}) {
        if (t) {
            calls.push_back(t);
        }
    }
    return calls;
}

size_t DownLoadManager::callsInFlight() {
    size_t n = 0;
    for (ThreadBase* t : allCalls()) {
        n += reclaimable(t) ? 0 : 1;
    }
    return n;
}

size_t DownLoadManager::waitForCalls(std::chrono::milliseconds limit) {
    // Waiting takes each call's own mutex, which also orders everything the thread did before
    // it ended before what the waiter does next (the destructors of static objects at exit).
    auto deadline = std::chrono::steady_clock::now() + limit;
    size_t running = 0;
    for (ThreadBase* t : allCalls()) {
        running += t->waitForFinish(deadline) ? 0 : 1;
    }
    return running;
}

void DownLoadManager::waitAtExit() {
    if (!s_sharedDownLoadManager) {
        return;
    }
    size_t running = s_sharedDownLoadManager->waitForCalls(kExitGrace);
    if (running > 0) {
        cc::CCLog("DownLoadManager: %zu server call(s) still running at exit after %lld ms; left to end with "
                  "the process",
                  running, static_cast<long long>(kExitGrace.count()));
    }
}

void DownLoadManager::exitProcess(int status, std::chrono::milliseconds limit) {
    size_t running = s_sharedDownLoadManager ? s_sharedDownLoadManager->waitForCalls(limit) : 0;
    if (running == 0) {
        std::exit(status);
    }
    cc::CCLog("DownLoadManager: %zu server call(s) still running after %lld ms at exit; abandoned", running,
              static_cast<long long>(limit.count()));
    std::fflush(nullptr);
    std::_Exit(status);
}

void DownLoadManager::start(ThreadBase* call, const char* kind, const char* failureName) {
    if (!call) {
        cc::CCLog("DownLoadManager: start%s before create%s", kind, kind);
        return;
    }
    // Every way out of the process waits (bounded) for the calls still running; registered at the
    // first start, so it runs before the destructors of every static object made before it.
    static bool exitHandlerInstalled = false;
    if (!exitHandlerInstalled) {
        exitHandlerInstalled = std::atexit(&DownLoadManager::waitAtExit) == 0;
    }
    try {
        call->start();
    } catch (const ThreadException& e) {
        const char* text = e;
        cc::CCLog("DownLoadManager: %s not started: %s", kind, text ? text : "");
        if (failureName) {
            NotificationTransfer::sharedNotificationTransfer()->postNotification(failureName, nullptr);
        }
    }
}

void DownLoadManager::createGetSessionKey() {
    create(m_getSessionKey);
}
void DownLoadManager::startGetSessionKey() {
    start(m_getSessionKey, "GetSessionKey", NetNotifications::kNotGetSessionKey);
}

void DownLoadManager::createGetLogInState() {
    create(m_getLogInState);
}
void DownLoadManager::startGetLogInState() {
    start(m_getLogInState, "GetLogInState", NetNotifications::kNotGetLogInState);
}

void DownLoadManager::createLogIn() {
    create(m_logIn);
}
void DownLoadManager::startLogIn() {
    start(m_logIn, "LogIn", NetNotifications::kNotLogIn);
}

void DownLoadManager::createRegister() {
    create(m_register);
}
void DownLoadManager::startRegister() {
    start(m_register, "Register", NetNotifications::kRegisterError);
}

void DownLoadManager::createGetIntegral() {
    create(m_getIntegral);
}
void DownLoadManager::startGetIntegral() {
    start(m_getIntegral, "GetIntegral", NetNotifications::kNoGetIntegral);
}

void DownLoadManager::createUpdateIntegral() {
    create(m_updateIntegral);
}
void DownLoadManager::startUpdateIntegral() {
    start(m_updateIntegral, "UpdateIntegral", nullptr);
}
