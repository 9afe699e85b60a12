// End to end: the game's request threads against the real tangseng-server process on
// 127.0.0.1 with an ephemeral port. Outcomes arrive as notifications through the flush only.
#include "RequestFixture.h"

#include "MD5.h"
#include "NetNotifications.h"
#include "ServerTestKit.h"
#include "SuiteServer.h"

#include "CCDirector.h"
#include "CCTestHooks.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

namespace N = NetNotifications;
using Names = std::vector<std::string>;

namespace {

// Every test in this suite uses one server process started once for the whole suite, so accounts
// must differ from test to test.
class NetEndToEnd : public RequestTest {
  protected:
    static void SetUpTestSuite() {
        server = nettest::SuiteServer::start("e2e.db");
        // A fatal check here only returns from this static function, so SetUp checks the pointer
        // again to stop each test when the start failed.
        ASSERT_TRUE(server);
    }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override {
        // The base SetUp must run before useServer points the calls at the suite's server port.
        RequestTest::SetUp();
        ASSERT_NE(nullptr, server);
        useServer(server->port());
    }
    // A unique account per test (the server lives for the whole suite).
    static std::string freshMobile() {
        // The counter grows on each call across the suite: the first call gives "13710000001", the
        // second "13710000002".
        static int n = 0;
        return "137" + std::to_string(10000000 + (++n));
    }
    // A failed ASSERT returns from this helper only; the calling test goes on, and its later
    // checks report the follow-on failures.
    void registerAndLogIn(const std::string& account, const std::string& password) {
        ASSERT_EQ(Names{N::kGetSessionKey}, session());
        ASSERT_EQ(Names{N::kRegister}, registration(account, password));
        ASSERT_EQ(Names{N::kGetSessionKey}, session());
        ASSERT_EQ(Names{N::kGetLogInState}, logInState());
        ASSERT_EQ(Names{N::kLogIn}, logIn(account, password));
    }

    static std::unique_ptr<nettest::SuiteServer> server;
};
std::unique_ptr<nettest::SuiteServer> NetEndToEnd::server;

TEST_F(NetEndToEnd, SessionThenLoginStateThenLoginWithARegisteredAccount) {
    std::string account = freshMobile();
    ASSERT_EQ(Names{N::kGetSessionKey}, session());
    std::string key = gm->getSessionKey();
    // A session key is 32 characters long.
    EXPECT_EQ(32u, key.size());
    EXPECT_NE(std::string::npos, readReply("session.ini").find(key))
        << "the reply file keeps the session reply";
    ASSERT_EQ(Names{N::kRegister}, registration(account, "secret12"));

    ASSERT_EQ(Names{N::kGetSessionKey}, session());
    // A session call made after registration is answered with a new key.
    EXPECT_NE(key, gm->getSessionKey());
    // The flag is preset to true, so the next check shows that the login-state reply clears it for
    // a new session.
    gm->setLogIn(true);
    ASSERT_EQ(Names{N::kGetLogInState}, logInState());
    EXPECT_FALSE(gm->isLogIn()) << "a new session is not logged in";
    ASSERT_EQ(Names{N::kLogIn}, logIn(account, "secret12"));
    ASSERT_EQ(Names{N::kGetLogInState}, logInState());
    EXPECT_TRUE(gm->isLogIn());
    // login.ini keeps the raw body of the last login reply.
    EXPECT_EQ("{\"code\":\"0\"}", readReply("login.ini"));
}

TEST_F(NetEndToEnd, AWrongPasswordOrUnknownAccountIsALogInError) {
    std::string account = freshMobile();
    ASSERT_EQ(Names{N::kGetSessionKey}, session());
    ASSERT_EQ(Names{N::kRegister}, registration(account, "secret12"));
    // A wrong password and an unknown account both give kLogInError, and login.ini holds the last
    // reply's code 100001.
    EXPECT_EQ(Names{N::kLogInError}, logIn(account, "secret13"));
    EXPECT_EQ(Names{N::kLogInError}, logIn(freshMobile(), "secret12"));
    EXPECT_EQ("{\"code\":\"100001\"}", readReply("login.ini"));
}

TEST_F(NetEndToEnd, RegistrationWithEachRejectionCode) {
    std::string account = freshMobile();
    ASSERT_EQ(Names{N::kGetSessionKey}, session());
    // A malformed account and a short digit string are both refused with the account code
    // kRegisterFail4.
    EXPECT_EQ(Names{N::kRegisterFail4}, registration("not an account", "secret12"));
    EXPECT_EQ(Names{N::kRegisterFail4}, registration("12345", "secret12"));
    // Passwords of 5 and 17 characters are refused with kRegisterFail3; 16 characters is accepted.
    EXPECT_EQ(Names{N::kRegisterFail3}, registration(account, "12345"));
    EXPECT_EQ(Names{N::kRegisterFail3}, registration(account, "12345678901234567"));
    EXPECT_EQ(Names{N::kRegister}, registration(account, "1234567890123456"));
    // Registering the same account a second time gives kRegisterFail5.
    EXPECT_EQ(Names{N::kRegisterFail5}, registration(account, "another1"));
    std::string mail = "player" + account + "@example.com";
    // An e-mail address is accepted as an account.
    EXPECT_EQ(Names{N::kRegister}, registration(mail, "secret12"));
}

TEST_F(NetEndToEnd, APasswordWithAmpersandHashSpaceAndAMultiByteCharacter) {
    std::string account = "tang" + freshMobile() + "@example.com";
    const std::string password = "a&b #c=密码";
    registerAndLogIn(account, password);
    // The raw text would have cut the query at "&" and "#": only the exact password logs in.
    EXPECT_EQ(Names{N::kLogInError}, logIn(account, "a"));
    EXPECT_EQ(Names{N::kLogInError}, logIn(account, "a&b"));
    EXPECT_EQ(Names{N::kLogIn}, logIn(account, password));
}

TEST_F(NetEndToEnd, PointsFetchedAndUploaded) {
    std::string account = freshMobile();
    registerAndLogIn(account, "secret12");
    // -1 is a value no account holds, so the fetch visibly replaces it with the new account's 0.
    gm->setIntegral(-1);
    ASSERT_EQ(Names{N::kGetIntegral}, getIntegral());
    EXPECT_EQ(0, gm->getIntegral());
    EXPECT_EQ(Names{}, updateIntegral(20)) << "the upload reports nothing";
    // The upload posts nothing, yet stores the total from its reply.
    EXPECT_EQ(20, gm->getIntegral()) << "but stores the new total";
    EXPECT_EQ(Names{}, updateIntegral(0));
    EXPECT_EQ(Names{}, updateIntegral(5));
    // Uploads of 20, 0 and 5 add up on the server to 25.
    EXPECT_EQ(25, gm->getIntegral());
    gm->setIntegral(-1);
    ASSERT_EQ(Names{N::kGetIntegral}, getIntegral());
    EXPECT_EQ(25, gm->getIntegral());
    // getIntegral.ini keeps the raw reply of the fetch.
    EXPECT_EQ("{\"Integral\":25,\"code\":\"0\"}", readReply("getIntegral.ini"));
}

// With a session but no login, both points calls fail without posting anything, and the preset 7
// stays.
TEST_F(NetEndToEnd, PointsNeedALoggedInSession) {
    ASSERT_EQ(Names{N::kGetSessionKey}, session());
    gm->setIntegral(7);
    EXPECT_EQ(Names{}, getIntegral(false)) << "a reply without Integral posts nothing";
    EXPECT_EQ(7, gm->getIntegral());
    EXPECT_EQ(Names{}, updateIntegral(20));
    EXPECT_EQ(7, gm->getIntegral());
}

TEST_F(NetEndToEnd, TheSessionCallSendsThePreviousUuidSoTheOldKeyIsRetired) {
    ASSERT_EQ(Names{N::kGetSessionKey}, session());
    std::string first = gm->getSessionKey();
    ASSERT_EQ(Names{N::kGetLogInState}, logInState()) << "the first key is known";
    ASSERT_EQ(Names{N::kGetSessionKey}, session());
    std::string second = gm->getSessionKey();
    ASSERT_NE(first, second);
    // The first key is put back after the second session call, to ask the server whether that key
    // is still valid.
    gm->setSessionKey(first);
    EXPECT_EQ(Names{N::kNotGetLogInState}, logInState())
        << "the server retired the key the game sent as uuid";
    gm->setSessionKey(second);
    EXPECT_EQ(Names{N::kGetLogInState}, logInState());
}

TEST_F(NetEndToEnd, OutcomesArriveOnlyThroughTheFlushAndWaitWhileTheDirectorIsPaused) {
    DownLoadManager* m = manager;
    m->createGetSessionKey();
    // The call object is taken before it starts and stays owned by the manager, so the pointer can
    // be polled below.
    GetSessionKey* call = m->getSessionKeyCall();
    m->startGetSessionKey();
    // Let the thread finish without stepping a frame: its outcome waits in the queue.
    ASSERT_TRUE(servertest::waitUntil([call] { return call->hasFinished(); }));
    EXPECT_EQ(0u, deliveries->count());
    // The finished call's outcome waits in NotificationTransfer's queue until a frame flushes it.
    EXPECT_EQ(1u, NotificationTransfer::sharedNotificationTransfer()->pendingCount());

    cc::CCDirector::sharedDirector()->pause();
    // Twenty frames while paused deliver nothing.
    nettest::pumpFrames(20);
    EXPECT_EQ(0u, deliveries->count()) << "held while the director is paused";
    cc::CCDirector::sharedDirector()->resume();
    // One frame after resume is enough to flush the queued outcome.
    nettest::pumpFrames(1);
    ASSERT_EQ(Names{N::kGetSessionKey}, deliveries->names());
    // The outcome is delivered on the thread that pumps frames, not on the call's own thread.
    EXPECT_EQ(std::this_thread::get_id(), deliveries->entries()[0].thread);
}

// The chain of the login screen: each notification handler starts the next call.
class LoginChain : public cc::CCObject {
  public:
    // Observers are added for the two success names only, so any failure ends the chain with no
    // further call.
    explicit LoginChain(bool registering) : m_registering(registering) {
        auto* c = cc::CCNotificationCenter::sharedNotificationCenter();
        c->addObserver(this, callfuncO_selector(LoginChain::onSession), N::kGetSessionKey, nullptr);
        c->addObserver(this, callfuncO_selector(LoginChain::onState), N::kGetLogInState, nullptr);
    }
    // Removing the observers keeps the notification center from holding this object after it is
    // destroyed.
    ~LoginChain() override { cc::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }
    void onSession(cc::CCObject*) {
        DownLoadManager* m = DownLoadManager::sharedDownLoadManager();
        if (m_registering) {
            m->createRegister();
            m->startRegister();
        } else {
            m->createGetLogInState();
            m->startGetLogInState();
        }
    }
    void onState(cc::CCObject*) {
        DownLoadManager* m = DownLoadManager::sharedDownLoadManager();
        m->createLogIn();
        m->startLogIn();
    }

  private:
    bool m_registering;
};

TEST_F(NetEndToEnd, TheLoginScreenChainDrivenByNotifications) {
    std::string account = freshMobile();
    {
        // The chain is scoped so that its observers are gone before the login chain is made;
        // otherwise both would react to the next kGetSessionKey.
        LoginChain chain(true);
        // The registration call reads the account and password set here on gm.
        gm->setRegisterAccount(account);
        gm->setRegisterPassword("secret12");
        manager->createGetSessionKey();
        manager->startGetSessionKey();
        ASSERT_TRUE(nettest::pumpUntil([&] { return deliveries->count(N::kRegister) == 1; }));
    }
    // Clearing the deliveries leaves only the login run's names for the order check at the end.
    deliveries->clear();
    LoginChain chain(false);
    gm->setLogInAccount(account);
    gm->setLogInPassword("secret12");
    manager->createGetSessionKey();
    manager->startGetSessionKey();
    ASSERT_TRUE(nettest::pumpUntil([&] { return deliveries->count(N::kLogIn) == 1; }));
    EXPECT_EQ((Names{N::kGetSessionKey, N::kGetLogInState, N::kLogIn}), deliveries->names());
}

// Calls of one kind may run at the same time: many concurrent uploads from one
// logged-in session, each on its own thread; the server's total is the sum of them all.
TEST_F(NetEndToEnd, ConcurrentUploadsOfOneKindAllCount) {
    registerAndLogIn(freshMobile(), "secret12");
    const int kCalls = 24;
    // Each of the 24 uploads sends 3 points.
    gm->setUpdateIntegral(3);
    for (int i = 0; i < kCalls; ++i) {
        manager->createUpdateIntegral();
        manager->startUpdateIntegral();
    }
    // The wait lasts until every replaced upload has been reclaimed and the last one has finished,
    // so all 24 have reached the server.
    ASSERT_TRUE(nettest::pumpUntil(
        [&] { return manager->reclaimFinished() == 0 && manager->getUpdateIntegralCall()->hasFinished(); },
        30));
    gm->setIntegral(-1);
    ASSERT_EQ(Names{N::kGetIntegral}, getIntegral());
    // The server total is 3 × 24 = 72.
    EXPECT_EQ(3 * kCalls, gm->getIntegral());
}

// The player's own folder is not the network: a reply file that cannot be written (here a
// directory in its place, which no one can write, root included) keeps its reply in memory with
// a log line naming the file, and logging in, the points and the next session's uuid all work.
class NetUnwritableReplyFile : public NetEndToEnd, public ::testing::WithParamInterface<const char*> {};

TEST_P(NetUnwritableReplyFile, TheWholeLogInStillWorksAndTheReplyIsKeptInMemory) {
    const std::string file = GetParam();
    // Each parameter puts a directory where one reply file would go.
    ASSERT_EQ(0, mkdir(replyFile(file.c_str()).c_str(), 0700));
    // Log capture starts before the calls, so the line naming the file can be found later.
    cc::TestHooks::startCapturingLog();
    std::string account = freshMobile();
    registerAndLogIn(account, "secret12");
    EXPECT_EQ(Names{}, updateIntegral(20));
    // The total of 20 came from the upload's reply, read from memory when its file could not be
    // written.
    EXPECT_EQ(20, gm->getIntegral()) << "the upload's reply was read";
    gm->setIntegral(-1);
    EXPECT_EQ(Names{N::kGetIntegral}, getIntegral());
    EXPECT_EQ(20, gm->getIntegral());

    // The next session sends the uuid of the last session reply, so the server retires that key.
    std::string first = gm->getSessionKey();
    ASSERT_EQ(Names{N::kGetSessionKey}, session());
    ASSERT_NE(first, gm->getSessionKey());
    std::string second = gm->getSessionKey();
    gm->setSessionKey(first);
    // The previous session uuid was sent from memory, so the server has retired the first key.
    EXPECT_EQ(Names{N::kNotGetLogInState}, logInState()) << "the previous uuid was sent from memory";
    gm->setSessionKey(second);
    EXPECT_EQ(Names{N::kGetLogInState}, logInState());

    // The test passes only if some single log line holds both the file's path and "kept in
    // memory".
    bool named = false;
    for (const std::string& line : cc::TestHooks::capturedLog()) {
        named = named || (line.find(replyFile(file.c_str())) != std::string::npos &&
                          line.find("kept in memory") != std::string::npos);
    }
    EXPECT_TRUE(named) << "a log line names " << file;
    struct stat st;
    // The directory must still be there afterwards.
    ASSERT_EQ(0, stat(replyFile(file.c_str()).c_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << "the player's directory is left as it is";
}

// One instance runs for each reply file the calls write.
INSTANTIATE_TEST_SUITE_P(EachReplyFile, NetUnwritableReplyFile,
                         ::testing::Values("session.ini", "loginauth.ini", "login.ini", "register.ini",
                                           "getIntegral.ini", "updateIntegral.ini"));

} // namespace
