// The one place through which screens start server calls. createX makes the thread
// object of a call and keeps it as the last one of its kind; startX starts its thread. Results
// come back as notifications, never through the manager.
//
// Decided here: thread objects are reclaimed once their
// thread has ended (never before), at the next create of any kind; a thread that cannot be
// created is caught, logged and reported as the call's failure notification (UpdateIntegral,
// which reports nothing, only logs).
//
// At exit the request threads (detached, never joined) may still be running. The game gives
// them a bounded time to end (exitProcess, and an exit handler installed at the first start for
// every other way out of the process), so that the process never frees what they still read.
#pragma once

#include "RequestThreads.h"

#include "CCObject.h"

#include <chrono>
#include <vector>

class DownLoadManager : public cc::CCObject {
  public:
    static DownLoadManager* sharedDownLoadManager();

    virtual bool init();
    ~DownLoadManager() override;

    void createGetSessionKey();
    void startGetSessionKey();
    void createGetLogInState();
    void startGetLogInState();
    void createLogIn();
    void startLogIn();
    void createRegister();
    void startRegister();
    void createGetIntegral();
    void startGetIntegral();
    void createUpdateIntegral();
    void startUpdateIntegral();

    // The last object of each kind (null before the first create).
    GetSessionKey* getSessionKeyCall() const { return m_getSessionKey; }
    GetLogInState* getLogInStateCall() const { return m_getLogInState; }
    LogIn* getLogInCall() const { return m_logIn; }
    GetIntegral* getIntegralCall() const { return m_getIntegral; }
    UpdateIntegral* getUpdateIntegralCall() const { return m_updateIntegral; }
    Register* getRegisterCall() const { return m_register; }

    // Deletes the replaced objects whose thread has ended (or never started). Returns how many
    // replaced objects are still kept. Called by every create; tests call it directly.
    size_t reclaimFinished();

    // How long calls still running at exit are given to end (their transfer time-outs still apply).
    static constexpr std::chrono::milliseconds kExitGrace{2000};
    // Waits until every started call has ended, at most `limit`. Returns how many still run.
    size_t waitForCalls(std::chrono::milliseconds limit);
    // The calls started and not yet ended (started ones whose body has not begun included).
    size_t callsInFlight();
    // Ends the process with `status` once every call has ended, waiting at most `limit`. When
    // calls still run after that, it logs how many and ends the process at once (std::_Exit, after
    // flushing the standard streams): no static object is destroyed and no exit handler runs
    // under the threads, which are abandoned with their transfers.
    [[noreturn]] static void exitProcess(int status, std::chrono::milliseconds limit = kExitGrace);

  private:
    DownLoadManager();
    DownLoadManager(const DownLoadManager&) = delete;
    DownLoadManager& operator=(const DownLoadManager&) = delete;

    template <class T> void create(T*& field);
    std::vector<ThreadBase*> allCalls() const;
    static void waitAtExit();
    void start(ThreadBase* call, const char* kind, const char* failureName);

    GetSessionKey* m_getSessionKey;
    GetLogInState* m_getLogInState;
    LogIn* m_logIn;
    GetIntegral* m_getIntegral;
    UpdateIntegral* m_updateIntegral;
    Register* m_register;
    // Replaced objects, kept until their thread has ended.
    std::vector<ThreadBase*> m_retired;
};
