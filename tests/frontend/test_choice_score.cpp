// The difficulty choice's score button against a scripted peer and the real game server on
// 127.0.0.1.
#include "ChoiceTestSupport.h"
#include "DifficultScene.h"
#include "DownLoadManager.h"
#include "GameServerApi.h"
#include "NetTestKit.h"
#include "NotificationTransfer.h"
#ifdef TS_HAVE_GAME_SERVER
#include "ServerTestKit.h"
#include "SuiteServer.h"
#endif

using cc::TestHooks;

// Each case opens the difficulty choice with session key "0" and zero points and starts with no
// server address. A case then points the game server settings at its own peer. Arrivals of the two
// notification names are counted, so a case can wait for the score call's outcome.
class DifficultyScoreTest : public ChoiceTest {
protected:
    void SetUp() override {
        ChoiceTest::SetUp();
        ASSERT_TRUE(GameServerApi::initialise());
        // Notifications left pending by an earlier case are dropped, and the flush is scheduled so
        // that outcomes posted by the call's thread are delivered during pumped frames.
        NotificationTransfer::sharedNotificationTransfer()->discardPending();
        NotificationTransfer::scheduleFlush();
        gm->setSessionKey("0");
        gm->setIntegral(0);
        deliveries.reset(new nettest::Deliveries({"notificationGetIntergal", "noitficationNoGetIntergal"}));
        cc::CCDirector::sharedDirector()->runWithScene(DifficultScene::scene());
        frames();
        screen = find<DifficultScene>(running());
        ASSERT_NE(nullptr, screen);
    }
    void TearDown() override {
        // The network calls are waited for before the recorder is reset, so that a call still
        // running cannot deliver into it. The default settings are then put back, so later cases
        // do not reach this case's port.
        nettest::waitForIdleCalls();
        deliveries.reset();
        NotificationTransfer::sharedNotificationTransfer()->discardPending();
        GameServerApi::setSettings(GameServerSettings());
        ChoiceTest::TearDown();
    }
    void useServer(int port) { GameServerApi::setSettings(nettest::loopbackSettings(port)); }
    // Presses the score button and waits for the call's thread to end (and its outcome, if any).
    void pressScore(bool expectOutcome) {
        // The count is taken before the tap, so that only an outcome of this press satisfies the
        // wait. The tap at (200, 1130) is the score button.
        size_t before = deliveries->count();
        TestHooks::tap(200, 1130);
        ThreadBase* call = DownLoadManager::sharedDownLoadManager()->getIntegralCall();
        // Fails if the tap started no call. With expectOutcome false, only the end of the thread
        // is awaited; this is for replies after which no delivery is expected.
        ASSERT_NE(nullptr, call);
        ASSERT_TRUE(nettest::pumpUntil([&] { return call->hasFinished(); }, 10));
        if (expectOutcome) {
            ASSERT_TRUE(nettest::pumpUntil([&] { return deliveries->count() > before; }, 10));
        }
        // These extra frames let the screen act on a delivered outcome before the case checks it.
        nettest::pumpFrames(5);
    }

    DifficultScene* screen = nullptr;
    std::unique_ptr<nettest::Deliveries> deliveries;
};

// With a first reply of 1234 points, the label reads "1234" at (960, 650) over a background. A
// second reply of 77 gives a new label and detaches the first. Afterwards exactly one CCLabelAtlas
// remains under the screen.
TEST_F(DifficultyScoreTest, ThePointsAreShownAndASecondArrivalReplacesTheLabel) {
    nettest::RawHttpPeer peer(nettest::httpReply("200 OK", "{\"Integral\":1234,\"code\":\"0\"}"));
    useServer(peer.port());

    pressScore(true);
    cc::CCLabelAtlas* first = screen->getScoreLabel();
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ("1234", first->getString());
    EXPECT_FLOAT_EQ(960, first->getPositionX());
    EXPECT_FLOAT_EQ(650, first->getPositionY());
    ASSERT_NE(nullptr, screen->getScoreBackground());
    // The retain keeps the first label alive after the screen removes it, so that getParent can
    // still be checked. The release below balances it.
    first->retain();

    peer.setResponse(nettest::httpReply("200 OK", "{\"Integral\":77,\"code\":\"0\"}"));
    pressScore(true);
    ASSERT_NE(nullptr, screen->getScoreLabel());
    EXPECT_NE(first, screen->getScoreLabel());
    EXPECT_EQ(nullptr, first->getParent()) << "the first label is removed";
    EXPECT_STREQ("77", screen->getScoreLabel()->getString());
    first->release();
    std::vector<cc::CCLabelAtlas*> labels;
    findAll<cc::CCLabelAtlas>(screen, labels);
    EXPECT_EQ(1u, labels.size());

    // The label fades in, stays and fades out within four seconds.
    TestHooks::advance(4.1f);
    // After 4.1 seconds the label is still the screen's label, but its opacity is 0.
    EXPECT_EQ(0, screen->getScoreLabel()->getOpacity());
}

TEST_F(DifficultyScoreTest, AFailedCallShowsTheFailureText) {
    // A closed port makes the call fail. The failure label must show exactly this text, and no
    // score label may exist.
    useServer(nettest::closedPort());
    pressScore(true);
    ASSERT_NE(nullptr, screen->getFailureLabel());
    EXPECT_STREQ("获取游戏积分失败，请检测网络", screen->getFailureLabel()->getString());
    EXPECT_EQ(nullptr, screen->getScoreLabel());
}

// A failed second call removes the label that the first call's 5 points put up. The label is
// retained so that its detachment can be checked.
TEST_F(DifficultyScoreTest, FailureAfterPointsTakesThePointsAway) {
    nettest::RawHttpPeer peer(nettest::httpReply("200 OK", "{\"Integral\":5,\"code\":\"0\"}"));
    useServer(peer.port());
    pressScore(true);
    cc::CCLabelAtlas* points = screen->getScoreLabel();
    ASSERT_NE(nullptr, points);
    points->retain();

    useServer(nettest::closedPort());
    pressScore(true);
    EXPECT_NE(nullptr, screen->getFailureLabel());
    EXPECT_EQ(nullptr, screen->getScoreLabel());
    EXPECT_EQ(nullptr, points->getParent());
    points->release();
}

TEST_F(DifficultyScoreTest, AReplyWithoutPointsShowsNothing) {
    // An error reply has code "1" and no "Integral". Ten more frames pass, so that a late label,
    // failure text or background would show.
    nettest::RawHttpPeer peer(nettest::httpReply("200 OK", "{\"code\":\"1\",\"msg\":\"not logged in\"}"));
    useServer(peer.port());
    pressScore(false);
    nettest::pumpFrames(10);
    EXPECT_EQ(nullptr, screen->getScoreLabel());
    EXPECT_EQ(nullptr, screen->getFailureLabel());
    EXPECT_EQ(nullptr, screen->getScoreBackground());
}

#ifdef TS_HAVE_GAME_SERVER
// Against the real game server: the points of a logged-in session, and the error reply (without
// "Integral") that a session that is not logged in gets.
class DifficultyServerScoreTest : public DifficultyScoreTest {
protected:
    static void SetUpTestSuite() {
        // One server with the database file score.db serves the whole suite. SetUp asserts again,
        // since a failed start here does not stop each case.
        server = nettest::SuiteServer::start("score.db");
        ASSERT_TRUE(server);
    }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override {
        DifficultyScoreTest::SetUp();
        ASSERT_NE(nullptr, server);
        useServer(server->port());
    }
    static std::unique_ptr<nettest::SuiteServer> server;
};
std::unique_ptr<nettest::SuiteServer> DifficultyServerScoreTest::server;

TEST_F(DifficultyServerScoreTest, ALoggedInSessionSeesItsPoints) {
    // The client opens a session, registers, reopens the session with its key, logs in and uploads
    // 42 points. The game then uses that session key, so the button must show "42".
    servertest::GatewayClient client(server->port());
    ASSERT_TRUE(client.openSession());
    ASSERT_EQ("0", client.registerAccount("13712345678", "secret12"));
    ASSERT_TRUE(client.openSession(client.sessionKey));
    client.loginState();
    ASSERT_EQ("0", client.login("13712345678", "secret12"));
    ASSERT_EQ(42, client.upload(42));
    gm->setSessionKey(client.sessionKey);

    pressScore(true);
    ASSERT_NE(nullptr, screen->getScoreLabel());
    EXPECT_STREQ("42", screen->getScoreLabel()->getString());
}

TEST_F(DifficultyServerScoreTest, ASessionThatIsNotLoggedInShowsNothing) {
    // The session is opened but never logged in, so the reply carries no points. Neither a score
    // label nor a failure text may appear.
    servertest::GatewayClient client(server->port());
    ASSERT_TRUE(client.openSession());
    gm->setSessionKey(client.sessionKey);
    pressScore(false);
    nettest::pumpFrames(10);
    EXPECT_EQ(nullptr, screen->getScoreLabel());
    EXPECT_EQ(nullptr, screen->getFailureLabel());
}
#endif
