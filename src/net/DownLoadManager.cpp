#include "DownLoadManager.h"

#include "NetNotifications.h"
#include "NotificationTransfer.h"

#include "CCCommon.h"

#include <algorithm>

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

void DownLoadManager::start(ThreadBase* call, const char* kind, const char* failureName) {
    if (!call) {
        cc::CCLog("DownLoadManager: start%s before create%s", kind, kind);
        return;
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
