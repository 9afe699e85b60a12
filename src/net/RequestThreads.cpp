#include "RequestThreads.h"

#include "GameManager.h"
#include "GameServerApi.h"
#include "MD5.h"
#include "NetNotifications.h"
#include "NotificationTransfer.h"

#include "CCCommon.h"

#include <cstdio>
#include <mutex>
#include <pthread.h>
#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<std::string, std::string>> Params;

// GameManager has no lock. Calls may run at the same time, so the
// request threads take this lock around their own reads and writes of its fields; the main
// thread sets the inputs before it starts a call and reads the outputs in the notification
// handler, ordered by thread creation and by the hand-off mutex.
std::mutex g_gameManagerMutex;

std::string sessionKey() {
    std::lock_guard<std::mutex> lock(g_gameManagerMutex);
    return GameManager::sharedGameManager()->getSessionKey();
}

enum class Outcome {
    Failed, // the transfer failed (refused, time-out, truncated, ...)
    Replied // a body was received (whatever the HTTP status)
};

struct Call {
    const char* name; // class name, for the log
    const char* method;
    const char* replyFile;
    bool post;
    bool withSessionKey;
    std::string parameterText; // the signed parameters as the protocol composes them
    Params urlParams;          // name and raw value, in the protocol's URL order
};

void post(const char* name) {
    NotificationTransfer::sharedNotificationTransfer()->postNotification(name, nullptr);
}

std::string replyPath(const char* file) {
    std::lock_guard<std::mutex> lock(g_gameManagerMutex);
    return GameManager::sharedGameManager()->getWritablePath() + file;
}

template <class F> void withGameManager(F f) {
    std::lock_guard<std::mutex> lock(g_gameManagerMutex);
    f(GameManager::sharedGameManager());
}

// The common tail of every call: sign, compose, transfer. The body is returned in reply.
Outcome perform(const Call& call, long requestTime, std::string& reply) {
    GameServerSettings s = GameServerApi::settings();
    std::string sign = md5Hex(GameServerApi::signedText(s.appSecret, call.parameterText));
    Params encoded;
    encoded.reserve(call.urlParams.size());
    for (const auto& p : call.urlParams) {
        encoded.emplace_back(p.first, GameManager::urlEncode(p.second));
    }
    std::string url =
        GameServerApi::composeUrl(s, call.method, call.withSessionKey, GameManager::urlEncode(sessionKey()),
                                  requestTime, sign, encoded);
    GameServerApi::TransferResult r =
        GameServerApi::performTransfer(s, url, call.post, replyPath(call.replyFile));
    if (r.curlCode != 0) {
        cc::CCLog("%s: transfer failed (%s)", call.name, r.error.c_str());
        return Outcome::Failed;
    }
    reply = r.body;
    return Outcome::Replied;
}

// Threads are detached: nobody joins the request threads.
void detachSelf() {
    pthread_detach(pthread_self());
}

} // namespace

int GetSessionKey::run() {
    detachSelf();
    // Choose U: the uuid of the previous session reply, else "12345". A previous reply that could
    // not be written to its file was kept in memory and is newer than whatever the file holds.
    std::string path = replyPath(ReplyFiles::kSession);
    std::string previous, uuid = "12345";
    if (!GameServerApi::keptReply(path, previous)) {
        FILE* f = std::fopen(path.c_str(), "a+");
        if (f) {
            std::fclose(f);
        } else {
            cc::CCLog("GetSessionKey: %s cannot be opened for writing", path.c_str());
        }
        if (!GameServerApi::readWholeFile(path, previous)) {
            previous.clear();
        }
    }
    std::string found;
    if (GameServerApi::readUuid(previous, found)) {
        uuid = found;
    }
    m_requestTime = static_cast<long>(std::time(nullptr));
    Call call{"GetSessionKey",         RequestMethods::kSession,         ReplyFiles::kSession, false, false,
              "time=365&uuid=" + uuid, {{"uuid", uuid}, {"time", "365"}}};
    std::string reply;
    switch (perform(call, m_requestTime, reply)) {
    case Outcome::Failed:
        post(NetNotifications::kNotGetSessionKey);
        return 0;
    case Outcome::Replied:
        break;
    }
    std::string key;
    if (GameServerApi::readUuid(reply, key)) {
        withGameManager([&](GameManager* gm) { gm->setSessionKey(key); });
        post(NetNotifications::kGetSessionKey);
    } else {
        // Reported as the call's failure so that no screen waits for ever.
        cc::CCLog("GetSessionKey: the reply holds no uuid");
        post(NetNotifications::kNotGetSessionKey);
    }
    return 0;
}

int GetLogInState::run() {
    detachSelf();
    m_requestTime = static_cast<long>(std::time(nullptr));
    Call call{"GetLogInState",  RequestMethods::kLogInState, ReplyFiles::kLogInState, false, true,
              "login_method=1", {{"login_method", "1"}}};
    std::string reply;
    switch (perform(call, m_requestTime, reply)) {
    case Outcome::Failed:
        post(NetNotifications::kNotGetLogInState);
        return 0;
    case Outcome::Replied:
        break;
    }
    int status = 0;
    if (GameServerApi::readStatus(reply, status)) {
        withGameManager([&](GameManager* gm) { gm->setLogIn(status != 0); });
        post(NetNotifications::kGetLogInState);
    } else {
        cc::CCLog("GetLogInState: the reply holds no status");
        post(NetNotifications::kNotGetLogInState);
    }
    return 0;
}

int LogIn::run() {
    detachSelf();
    std::string account, password;
    withGameManager([&](GameManager* gm) {
        account = gm->getLogInAccount();
        password = gm->getLogInPassword();
    });
    m_requestTime = static_cast<long>(std::time(nullptr));
    Call call{"LogIn",
              RequestMethods::kLogIn,
              ReplyFiles::kLogIn,
              true,
              true,
              "login_status=1&pwd=" + GameManager::urlEncode(password) +
                  "&user_name=" + GameManager::urlEncode(account),
              {{"user_name", account}, {"pwd", password}, {"login_status", "1"}}};
    std::string reply;
    switch (perform(call, m_requestTime, reply)) {
    case Outcome::Failed:
        post(NetNotifications::kNotLogIn);
        return 0;
    case Outcome::Replied:
        break;
    }
    int code = 0;
    if (!GameServerApi::readCode(reply, code)) {
        post(NetNotifications::kLogInError);
    } else if (code == 0) {
        post(NetNotifications::kLogIn);
    } else if (code == 100001) {
        post(NetNotifications::kLogInError);
    } else {
        cc::CCLog("LogIn: the reply has code %d", code);
        post(NetNotifications::kNotLogIn);
    }
    return 0;
}

int Register::run() {
    detachSelf();
    std::string account, password;
    withGameManager([&](GameManager* gm) {
        account = gm->getRegisterAccount();
        password = gm->getRegisterPassword();
    });
    const std::string site = "zerantu";
    m_requestTime = static_cast<long>(std::time(nullptr));
    Call call{"Register",
              RequestMethods::kRegister,
              ReplyFiles::kRegister,
              true,
              true,
              "account=" + GameManager::urlEncode(account) + "&pwd=" + GameManager::urlEncode(password) +
                  "&website_id=" + GameManager::urlEncode(site),
              {{"account", account}, {"pwd", password}, {"website_id", site}}};
    std::string reply;
    switch (perform(call, m_requestTime, reply)) {
    case Outcome::Failed:
        post(NetNotifications::kRegisterError);
        return 0;
    case Outcome::Replied:
        break;
    }
    int code = 0;
    if (!GameServerApi::readCode(reply, code)) {
        post(NetNotifications::kRegisterFail);
        return 0;
    }
    switch (code) {
    case 0:
        post(NetNotifications::kRegister);
        break;
    case 100003:
        post(NetNotifications::kRegisterFail3);
        break;
    case 100004:
        post(NetNotifications::kRegisterFail4);
        break;
    case 100005:
        post(NetNotifications::kRegisterFail5);
        break;
    default:
        post(NetNotifications::kRegisterFail);
        break;
    }
    return 0;
}

int GetIntegral::run() {
    detachSelf();
    m_requestTime = static_cast<long>(std::time(nullptr));
    Call call{"GetIntegral",   RequestMethods::kGetIntegral, ReplyFiles::kGetIntegral, false, true,
              "date=20140601", {{"date", "20140601"}}};
    std::string reply;
    switch (perform(call, m_requestTime, reply)) {
    case Outcome::Failed:
        post(NetNotifications::kNoGetIntegral);
        return 0;
    case Outcome::Replied:
        break;
    }
    int points = 0;
    if (GameServerApi::readIntegral(reply, points)) {
        withGameManager([&](GameManager* gm) { gm->setIntegral(points); });
        post(NetNotifications::kGetIntegral);
    }
    // A reply without "Integral" posts nothing and leaves the points unchanged.
    return 0;
}

int UpdateIntegral::run() {
    detachSelf();
    m_requestTime = static_cast<long>(std::time(nullptr));
    char n[16];
    int upload = 0;
    withGameManager([&](GameManager* gm) { upload = gm->getUpdateIntegral(); });
    std::snprintf(n, sizeof n, "%d", upload);
    Call call{"UpdateIntegral",
              RequestMethods::kUpdateIntegral,
              ReplyFiles::kUpdateIntegral,
              false,
              true,
              std::string("integral=") + n,
              {{"integral", n}}};
    std::string reply;
    if (perform(call, m_requestTime, reply) != Outcome::Replied) {
        return 0; // fire and forget: nothing is reported
    }
    int points = 0;
    if (GameServerApi::readIntegral(reply, points)) {
        withGameManager([&](GameManager* gm) { gm->setIntegral(points); });
    }
    return 0;
}
