/*
 * Drives the client's server calls in tests. SetUp gives each case a fresh writable directory, a
 * scheduled notification flush, reset GameManager inputs and zeroed points, and a Deliveries
 * recorder. Each call helper sets its GameManager inputs, then runCall creates and starts the call
 * through DownLoadManager and pumps frames until it ends, returning only the names delivered
 * during that call. TearDown waits for every request thread to finish before it drops the
 * recorder, clears the hand-off queue and restores the default server settings.
 */
#include "RequestFixture.h"

#include "CCFileUtils.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

// Leftover posts are discarded before the flush is scheduled, and the recorder is built last, so
// it sees only this case's notifications. ASSERT_NE ends SetUp early when no case directory could
// be made.
void RequestTest::SetUp() {
    EngineTest::SetUp();
    ASSERT_TRUE(GameServerApi::initialise());
    NotificationTransfer::sharedNotificationTransfer()->discardPending();
    NotificationTransfer::scheduleFlush();
    gm = GameManager::sharedGameManager();
    manager = DownLoadManager::sharedDownLoadManager();
    m_dir = nettest::makeCaseDir(cc::CCFileUtils::sharedFileUtils()->getWritablePath(), "req-");
    ASSERT_NE("", m_dir);
    gm->setWritablePath(m_dir);
    nettest::resetAccountInputs(gm);
    gm->setIntegral(0);
    gm->setUpdateIntegral(0);
    deliveries.reset(new nettest::Deliveries());
}

// Waiting comes first so that no request thread can post after the recorder is gone. Anything
// posted during the wait is then discarded.
void RequestTest::TearDown() {
    // No thread of this test may outlive it.
    nettest::waitForIdleCalls();
    deliveries.reset();
    NotificationTransfer::sharedNotificationTransfer()->discardPending();
    GameServerApi::setSettings(GameServerSettings());
    EngineTest::TearDown();
}

// The settings are kept in m_settings, so a test can change them through settings() and call
// applySettings() again.
void RequestTest::useServer(int port, long connectTimeoutMs, long timeoutMs) {
    m_settings = nettest::loopbackSettings(port, connectTimeoutMs, timeoutMs);
    applySettings();
}

// A missing file yields an empty string, because inserting an unopened rdbuf writes nothing.
std::string RequestTest::readReply(const char* name) const {
    std::ifstream in(replyFile(name), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The file is truncated and written in binary mode, so a test can plant exact reply bytes, even
// malformed ones.
void RequestTest::writeReply(const char* name, const std::string& text) const {
    std::ofstream out(replyFile(name), std::ios::binary | std::ios::trunc);
    out << text;
}

// The count taken before the call marks where its deliveries begin in the recorder's list.
std::vector<std::string> RequestTest::runCall(ThreadBase* (*getter)(DownLoadManager*),
                                              void (DownLoadManager::*create)(),
                                              void (DownLoadManager::*start)(), bool expectNotification) {
    size_t before = deliveries->count();
    (manager->*create)();
    // The call object is fetched after create and before start, because create is what makes it.
    ThreadBase* call = getter(manager);
    (manager->*start)();
    bool ended = nettest::pumpUntil(
        [&] {
            // A call that was never started counts as ended, so a declined start does not wait out
            // the 20 s.
            return (!call->wasStarted() || call->hasFinished()) &&
                   (!expectNotification || deliveries->count() > before);
        },
        20);
    EXPECT_TRUE(ended) << "the call did not end (or its notification did not arrive) in time";
    // When no notification is expected, three extra frames give any stray post time to arrive, so
    // the test can still see it.
    if (!expectNotification) {
        nettest::pumpFrames(3); // anything it posted would arrive now
    }
    std::vector<std::string> names = deliveries->names();
    // For example, with 4 deliveries before and 6 after, this returns the last 2 names.
    return std::vector<std::string>(names.begin() + static_cast<long>(before), names.end());
}

std::vector<std::string> RequestTest::session(bool expect) {
    return runCall([](DownLoadManager* m) -> ThreadBase* { return m->getSessionKeyCall(); },
                   &DownLoadManager::createGetSessionKey, &DownLoadManager::startGetSessionKey, expect);
}

std::vector<std::string> RequestTest::logInState(bool expect) {
    return runCall([](DownLoadManager* m) -> ThreadBase* { return m->getLogInStateCall(); },
                   &DownLoadManager::createGetLogInState, &DownLoadManager::startGetLogInState, expect);
}

std::vector<std::string> RequestTest::logIn(const std::string& account, const std::string& password,
                                            bool expect) {
    gm->setLogInAccount(account);
    gm->setLogInPassword(password);
    return runCall([](DownLoadManager* m) -> ThreadBase* { return m->getLogInCall(); },
                   &DownLoadManager::createLogIn, &DownLoadManager::startLogIn, expect);
}

std::vector<std::string> RequestTest::registration(const std::string& account, const std::string& password,
                                                   bool expect) {
    gm->setRegisterAccount(account);
    gm->setRegisterPassword(password);
    return runCall([](DownLoadManager* m) -> ThreadBase* { return m->getRegisterCall(); },
                   &DownLoadManager::createRegister, &DownLoadManager::startRegister, expect);
}

std::vector<std::string> RequestTest::getIntegral(bool expect) {
    return runCall([](DownLoadManager* m) -> ThreadBase* { return m->getIntegralCall(); },
                   &DownLoadManager::createGetIntegral, &DownLoadManager::startGetIntegral, expect);
}

// No notification is expected for a points upload, so runCall is told not to wait for one.
std::vector<std::string> RequestTest::updateIntegral(int points) {
    gm->setUpdateIntegral(points);
    return runCall([](DownLoadManager* m) -> ThreadBase* { return m->getUpdateIntegralCall(); },
                   &DownLoadManager::createUpdateIntegral, &DownLoadManager::startUpdateIntegral, false);
}

std::vector<std::string> RequestTest::settle(int frames) {
    // Like runCall, only names delivered after this point are returned.
    size_t before = deliveries->count();
    nettest::pumpFrames(frames);
    std::vector<std::string> names = deliveries->names();
    return std::vector<std::string>(names.begin() + static_cast<long>(before), names.end());
}
