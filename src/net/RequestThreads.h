// The six server calls, one call per object and worker thread. Each composes its
// signed request, performs it into its reply file in the writable directory, reads
// the reply, writes what it learned into GameManager and posts the outcome through
// NotificationTransfer (names in NetNotifications.h). Screens start them through DownLoadManager.
#pragma once

#include "ThreadBase.h"

#include <ctime>

// Method names and reply files.
namespace RequestMethods {
const char* const kSession = "org.zerantu.user.session";
const char* const kLogInState = "org.zerantu.user.loginauth";
const char* const kLogIn = "org.zerantu.user.login";
const char* const kRegister = "org.zerantu.user.register";
const char* const kGetIntegral = "org.zerantu.user.integral";
const char* const kUpdateIntegral = "org.zerantu.user.upIntegral";
} // namespace RequestMethods

namespace ReplyFiles {
const char* const kSession = "session.ini";
const char* const kLogInState = "loginauth.ini";
const char* const kLogIn = "login.ini";
const char* const kRegister = "register.ini";
const char* const kGetIntegral = "getIntegral.ini";
const char* const kUpdateIntegral = "updateIntegral.ini";
} // namespace ReplyFiles

#define TS_DECLARE_REQUEST_THREAD(Name)                                                                      \
    class Name : public ThreadBase {                                                                         \
      public:                                                                                                \
        Name() : m_requestTime(0) {}                                                                         \
        ~Name() override { waitForExit(); }                                                                  \
        long getRequestTime() const { return m_requestTime; }                                                \
                                                                                                             \
      protected:                                                                                             \
        int beforeRun() override { return 0; }                                                               \
        int run() override;                                                                                  \
        void afterRun() override {}                                                                          \
                                                                                                             \
      private:                                                                                               \
        long m_requestTime;                                                                                  \
    };

// Opens a server session: sends the uuid of the previous session reply ("12345" the first
// time); stores the new key; "notificationGetSessionKey" / "notificationNotGetSessionKey".
TS_DECLARE_REQUEST_THREAD(GetSessionKey)
// Asks the login state; stores it; "notificationGetLogInState" / "notificationNotGetLogInState".
TS_DECLARE_REQUEST_THREAD(GetLogInState)
// Logs in with the login account and password; "notificationLogIn", "notificationLogInError",
// "notificationNotLogIn".
TS_DECLARE_REQUEST_THREAD(LogIn)
// Registers the registration account and password; "NotificationRegister", "...Fail",
// "...Fail3", "...Fail4", "...Fail5", "NotificationRegisterError".
TS_DECLARE_REQUEST_THREAD(Register)
// Fetches the points; "notificationGetIntergal" / "noitficationNoGetIntergal".
TS_DECLARE_REQUEST_THREAD(GetIntegral)
// Uploads the points to upload; stores the new total; posts nothing.
TS_DECLARE_REQUEST_THREAD(UpdateIntegral)

#undef TS_DECLARE_REQUEST_THREAD
