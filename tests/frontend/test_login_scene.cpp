// The login screen against the local game server and a scripted peer: first start, a typed
// login with and without remembering, the remembered account with automatic login and its
// exact frames, the failure messages with recovery and retry, the confirmation dialog, and
// that no password reaches a file or the log in clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CursorTextField.h"
#include "DownLoadManager.h"
#include "GameManager.h"
#include "LogInMessageLayer.h"
#include "LogInScene.h"
#include "LoginServer.h"
#include "LoginTestKit.h"
#include "NetTestKit.h"
#include "ProgressStore.h"
#include "RegisterLayer.h"
#include "RequestThreads.h"
#include "SureLayer.h"

// Drives LogInScene through the LogInServerTest fixture: it starts and restarts screens, points
// requests at a server, taps screen coordinates and steps frames until a condition holds. A
// scripted MethodPeer answers each request method with a chosen action and records the methods it
// saw, so a test can check how far the chain of session, login-state and login requests went.
// Remembered credentials are split between the CCUserDefault keys "account", "secret" and "isAuto"
// and the MemoryCredentialStore. "secret" holds kSecretMarker when the store has the password, and
// "err" when nothing is remembered.
USING_NS_CC;
using logintest::MemoryCredentialStore;
using logintest::MethodPeer;
using logintest::PeerAction;

namespace {

// These are compared byte for byte with the screen's message label. A failed session or
// login-state step gives kNoServerLogIn. A failed or timed-out login step, or an unknown login
// code, gives kNoServerRetry. Code 100001, or a login reply without a code, gives kWrongPassword.
const char* const kNoAccount = "请输入用户名！";
const char* const kNoServerLogIn = "服务器链接失败，请检测网络后登录！";
const char* const kNoServerRetry = "服务器链接失败，请检测网络后重试！";
const char* const kWrongPassword = "用户名或则密码错误,请验证后登录！";

// Shorthand for a peer action that answers with the given JSON body.
PeerAction ok(const std::string& body) { return PeerAction::replyJson(body); }

// Adds account creation, the waiting and message probes, and a press-and-wait helper to
// LogInServerTest.
class LogInSceneTest : public LogInServerTest {
protected:
    void TearDown() override {
        // The clear-text check runs only when a test set password and the fixture has a directory.
        // The base teardown runs after it.
        if (!password.empty() && !dir.empty()) expectNotInClear(password);
        LogInServerTest::TearDown();
    }
    // A fresh account at the server; its password is checked against files and log at the end.
    std::string newAccount() {
        std::string account = logintest::freshMobile();
        // The password is derived from the account, so each fresh account gets its own. For an
        // 11-character account such as 13800001234 the result is pw001234.
        password = "pw" + account.substr(5);
        EXPECT_TRUE(logintest::makeAccount(account, password));
        return account;
    }
    // True while the screen holds a message layer, or has any LogInMessageLayer anywhere in its
    // tree. False when there is no screen.
    bool waiting() const {
        return screen() && (screen()->getMessageLayer() ||
                            !logintest::findAll<LogInMessageLayer>(screen()).empty());
    }
    // Returns empty when there is no screen, so polling predicates never dereference a null
    // screen.
    std::string message() const { return screen() ? screen()->getMessageLabel()->getString() : ""; }
    bool reachedDifficulty(double seconds = 10.0) {
        return nettest::pumpUntil([&] { return runningLayerClass() == "DifficultScene"; }, seconds);
    }
    // Presses login and waits for the chain to end in a message (true) or a scene change.
    bool logInUntilMessage(const std::string& expected, double seconds = 10.0) {
        screen()->onLogIn();
        // Both conditions are required, so a message left over from an earlier attempt does not
        // end the wait while a new one is still pending.
        return nettest::pumpUntil([&] { return !waiting() && message() == expected; }, seconds);
    }

    // Set by newAccount or a subclass, and read by TearDown for the clear-text check.
    std::string password;
};

TEST_F(LogInSceneTest, FirstStartShowsPlaceholdersAndAsksNothing) {
    MethodPeer peer;
    useServer(peer.port());
    LogInScene* s = startScreen();
    ASSERT_NE(nullptr, s);
    // 120 frames is well past frame 56, when a remembered account would log in. An empty method
    // list therefore shows that nothing fires on a first start.
    nettest::pumpFrames(120);
    EXPECT_STREQ("输入用户名", s->getAccountField()->getPlaceHolder());
    EXPECT_STREQ("输入密码", s->getPasswordField()->getPlaceHolder());
    EXPECT_STREQ("", s->getAccountField()->getInputText());
    EXPECT_FALSE(s->isRememberPassword());
    EXPECT_FALSE(s->isAutoLogIn());
    EXPECT_FALSE(s->getRememberOnMenu()->isVisible());
    EXPECT_FALSE(s->getAutoOnMenu()->isVisible());
    EXPECT_FALSE(waiting());
    EXPECT_EQ("LogInScene", runningLayerClass());
    EXPECT_TRUE(peer.methods().empty());
    // Exactly one armature is expected, and the log must not report the animation as absent.
    EXPECT_EQ(1u, logintest::findAll<CCArmature>(s).size());
    EXPECT_FALSE(TestHooks::logContains("fire animation is missing"));
}

TEST_F(LogInSceneTest, TypedLoginReachesDifficultyAndRemembersAsTicked) {
    // The remembering pass must run first, because the second pass starts from the defaults and
    // store the first one left behind.
    for (bool remember : {true, false}) {
        SCOPED_TRACE(remember ? "remember on" : "remember off");
        std::string account = newAccount();
        // This foreign entry shows what a login does to other stored accounts. After remembering,
        // only this account remains; after not remembering, the store is empty.
        MemoryCredentialStore::entries()["someone-else"] = "old";
        LogInScene* s = startScreen();
        nettest::pumpFrames(2);
        // Through taps: the account field, typing, the password field, typing, a tap beside.
        TestHooks::tap(700.0f, 600.0f);
        EXPECT_FLOAT_EQ(360.0f, s->getPositionY());
        type(account);
        TestHooks::tap(700.0f, 800.0f);  // the raised password field
        EXPECT_FLOAT_EQ(360.0f, s->getPositionY());
        type(password);
        TestHooks::tap(100.0f, 100.0f);
        EXPECT_FLOAT_EQ(0.0f, s->getPositionY());
        EXPECT_EQ(account, s->getAccountField()->getInputText());
        EXPECT_EQ(password, s->getPasswordField()->getInputText());
        if (remember) {
            s->onRememberOn();
        } else {
            // The first case left the account remembered: the box starts ticked.
            EXPECT_TRUE(s->isRememberPassword());
            s->onRememberOff();
            // Unticking remember clears isAuto in the defaults immediately, before any login.
            EXPECT_FALSE(CCUserDefault::sharedUserDefault()->getBoolForKey("isAuto", true));
        }
        TestHooks::tap(1320.0f, 550.0f);  // login
        // The waiting layer appears in the same call as the tap, before any frame runs.
        EXPECT_TRUE(waiting());
        ASSERT_TRUE(reachedDifficulty());

        CCUserDefault* d = CCUserDefault::sharedUserDefault();
        EXPECT_EQ(account, d->getStringForKey("account", "none"));
        EXPECT_EQ(account, GameManager::sharedGameManager()->getLogInAccount());
        if (remember) {
            // With remember ticked, only the marker is written to the defaults; the password
            // itself goes to the store.
            EXPECT_EQ(LogInScene::kSecretMarker, d->getStringForKey("secret", "none"));
            EXPECT_FALSE(d->getBoolForKey("isAuto", true));
            ASSERT_EQ(1u, MemoryCredentialStore::entries().size());
            EXPECT_EQ(password, MemoryCredentialStore::entries()[account]);
        } else {
            // Not remembering writes "err" and empties the store, including the foreign entry.
            EXPECT_EQ("err", d->getStringForKey("secret", "none"));
            EXPECT_TRUE(MemoryCredentialStore::entries().empty());
        }
        // The defaults and the store survive restart, which the next pass relies on.
        restart();
    }
}

// The remembered account is longer than 18 bytes. This lets the tests tell the shortened
// placeholder apart from the full account used for the session.
class RememberedAccountTest : public LogInSceneTest {
protected:
    void SetUp() override {
        LogInSceneTest::SetUp();
        account = "auto.login." + logintest::freshMobile() + "@example.com";
        password = "remembered-pw";
        ASSERT_TRUE(logintest::makeAccount(account, password));
        CCUserDefault* d = CCUserDefault::sharedUserDefault();
        d->setStringForKey("account", account);
        d->setStringForKey("secret", LogInScene::kSecretMarker);
        d->setBoolForKey("isAuto", true);
        // Flushed so the file holds the values before the screen reads them at start.
        d->flush();
        MemoryCredentialStore::entries()[account] = password;
    }
    std::string account;
};

TEST_F(RememberedAccountTest, ShowsTicksAndPlaceholders) {
    LogInScene* s = startScreen();
    EXPECT_TRUE(s->isRememberPassword());
    EXPECT_TRUE(s->isAutoLogIn());
    EXPECT_TRUE(s->getRememberOnMenu()->isVisible());
    EXPECT_TRUE(s->getAutoOnMenu()->isVisible());
    // The placeholder shows the first 18 bytes of the account and one asterisk per password byte.
    // The input texts stay empty, so a login uses the saved values.
    EXPECT_EQ(account.substr(0, 18), s->getAccountField()->getPlaceHolder());
    EXPECT_EQ(std::string(password.size(), '*'), s->getPasswordField()->getPlaceHolder());
    EXPECT_STREQ("", s->getAccountField()->getInputText());
    EXPECT_STREQ("", s->getPasswordField()->getInputText());
}

TEST_F(RememberedAccountTest, AutoLoginStartsTheSessionOnFrame56AndSucceeds) {
    LogInScene* s = startScreen();
    GameManager* gm = GameManager::sharedGameManager();
    // Frames are stepped one at a time at 1/64 s. During frames 1–30 nothing waits; from frame 31
    // the waiting layer is up, and no session has started through frame 55.
    for (int frame = 1; frame <= 55; ++frame) {
        TestHooks::step(1.0f / 64.0f, 1);
        ASSERT_EQ("", gm->getLogInAccount()) << "session started early, frame " << frame;
        ASSERT_EQ(frame >= 31, waiting()) << "frame " << frame;
    }
    EXPECT_EQ(LogInScene::kChainCounting, s->getChainState());
    TestHooks::step(1.0f / 64.0f, 1);  // frame 56
    EXPECT_EQ(account, gm->getLogInAccount());  // the whole account, not the 18 shown bytes
    EXPECT_EQ(LogInScene::kChainSession, s->getChainState());
    ASSERT_TRUE(reachedDifficulty());
    EXPECT_EQ(LogInScene::kSecretMarker, CCUserDefault::sharedUserDefault()->getStringForKey("secret", "none"));
    // An automatic login leaves isAuto ticked for the next start.
    EXPECT_TRUE(CCUserDefault::sharedUserDefault()->getBoolForKey("isAuto", false));
}

TEST_F(RememberedAccountTest, TappingAFieldOrOpeningRegistrationBeforeFrame31StopsAutoLogin) {
    struct Case {
        const char* name;
        void (*act)(LogInScene*);
    };
    const Case cases[] = {
        {"account field tapped", [](LogInScene*) { TestHooks::tap(700.0f, 600.0f); }},
        {"password field opened", [](LogInScene* s) { s->getPasswordField()->openIME(); }},
        {"registration dialog opened", [](LogInScene*) { TestHooks::tap(650.0f, 170.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the account left by an earlier case, so the later check cannot pass on stale
        // state.
        GameManager::sharedGameManager()->setLogInAccount("");
        LogInScene* s = startScreen();
        // After 30 frames the screen is one frame short of showing the waiting layer, so each
        // action lands before the count reaches frame 31.
        TestHooks::step(1.0f / 64.0f, 30);
        c.act(s);
        // 120 more frames run well past frame 56, so a count that was still pending would have
        // started a session.
        TestHooks::step(1.0f / 64.0f, 120);
        EXPECT_FALSE(s->isAutoLogInPending());
        EXPECT_EQ("", GameManager::sharedGameManager()->getLogInAccount());
        EXPECT_FALSE(waiting());
        EXPECT_EQ("LogInScene", runningLayerClass());
        restart();
    }
}

TEST_F(LogInSceneTest, AFailingStoreMeansNotRemembered) {
    CCUserDefault* d = CCUserDefault::sharedUserDefault();
    d->setStringForKey("account", "13800000000");
    d->setStringForKey("secret", LogInScene::kSecretMarker);
    d->setBoolForKey("isAuto", true);
    d->flush();
    // The defaults claim a remembered password, but the store fails. The screen must then treat
    // the account as having no remembered password.
    MemoryCredentialStore::failing() = true;
    LogInScene* s = startScreen();
    EXPECT_FALSE(s->isRememberPassword());
    EXPECT_FALSE(s->isAutoLogIn());
    EXPECT_STREQ("输入密码", s->getPasswordField()->getPlaceHolder());
    EXPECT_EQ("13800000000", s->getSavedAccount());
    EXPECT_EQ("err", s->getSavedPassword());

    // A login with remember ticked whose password the store refuses: not remembered.
    MethodPeer peer;
    peer.set(RequestMethods::kSession, ok(logintest::sessionReply()));
    peer.set(RequestMethods::kLogInState, ok(logintest::stateReply()));
    peer.set(RequestMethods::kLogIn, ok(logintest::codeReply("0")));
    useServer(peer.port());
    typeInto(s->getPasswordField(), "store-refuses");
    // Auto-login is ticked as well, yet secret still ends as "err" because the store refused to
    // save.
    s->onAutoLogInOn();
    s->onLogIn();
    ASSERT_TRUE(reachedDifficulty());
    EXPECT_EQ("err", d->getStringForKey("secret", "none"));
    EXPECT_FALSE(logintest::anyFileContains(dir, "store-refuses"));
}

TEST_F(LogInSceneTest, ALegacyClearSecretIsMovedIntoTheStore) {
    std::string account = newAccount();
    CCUserDefault* d = CCUserDefault::sharedUserDefault();
    d->setStringForKey("account", account);
    d->setStringForKey("secret", password);
    d->flush();
    LogInScene* s = startScreen();
    EXPECT_TRUE(s->isRememberPassword());
    EXPECT_FALSE(s->isAutoLogIn());
    EXPECT_EQ(LogInScene::kSecretMarker, d->getStringForKey("secret", "none"));
    EXPECT_EQ(password, MemoryCredentialStore::entries()[account]);
    // The remembered values log in with empty fields.
    s->onLogIn();
    ASSERT_TRUE(reachedDifficulty());
    // TearDown checks that the clear password left the defaults file.
}

// The empty account is rejected on the client, but the waiting layer still runs its course before
// the message appears.
TEST_F(LogInSceneTest, NoAccountAsksForOneWithoutARequest) {
    MethodPeer peer;
    useServer(peer.port());
    LogInScene* s = startScreen();
    s->onLogIn();
    EXPECT_TRUE(waiting());
    // The layer is still up after 25 frames and gone after the 26th, with the message showing.
    TestHooks::step(1.0f / 64.0f, 25);
    EXPECT_TRUE(waiting());
    TestHooks::step(1.0f / 64.0f, 1);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(kNoAccount, message());
    nettest::pumpFrames(30);
    EXPECT_TRUE(peer.methods().empty());
}

// One failure of the chain: how the peer answers each method and the message it gives.
struct FailureCase {
    const char* name;
    bool refused;  // the whole server refuses (a closed port)
    PeerAction session, state, login;
    const char* message;
    // The number of leading methods of the chain the peer sees. 0 means the peer is never reached.
    int calls;  // requests the peer sees
};

TEST_F(LogInSceneTest, FailuresShowTheirMessageEndTheWaitAndAllowARetry) {
    using logintest::codeReply;
    using logintest::sessionReply;
    using logintest::stateReply;
    // The close action ends the connection without any reply.
    const PeerAction none = PeerAction::close();
    // Replies that lack a field the chain needs (uuid, status) and non-JSON error pages count as
    // connection failures, not as wrong passwords. The chain stops right after the reply it could
    // not use.
    const FailureCase cases[] = {
        {"session refused", true, none, none, none, kNoServerLogIn, 0},
        {"login state refused", false, ok(sessionReply()), none, none, kNoServerLogIn, 2},
        {"login refused", false, ok(sessionReply()), ok(stateReply()), none, kNoServerRetry, 3},
        {"wrong password (100001)", false, ok(sessionReply()), ok(stateReply()), ok(codeReply("100001")),
         kWrongPassword, 3},
        {"login reply without a code", false, ok(sessionReply()), ok(stateReply()), ok("{\"msg\":\"x\"}"),
         kWrongPassword, 3},
        {"unknown login code", false, ok(sessionReply()), ok(stateReply()), ok(codeReply("100002")),
         kNoServerRetry, 3},
        {"session reply without a uuid", false, ok("{\"code\":\"0\"}"), none, none, kNoServerLogIn, 1},
        {"login state without a status", false, ok(sessionReply()), ok("{\"code\":\"0\"}"), none,
         kNoServerLogIn, 2},
        {"server error page", false, PeerAction::reply(nettest::httpReply("500 Internal Server Error", "oops")),
         none, none, kNoServerLogIn, 1},
    };
    std::string account = newAccount();
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        MethodPeer peer;
        peer.set(RequestMethods::kSession, c.session);
        peer.set(RequestMethods::kLogInState, c.state);
        peer.set(RequestMethods::kLogIn, c.login);
        // A refused server uses a closed port, so the peer receives nothing at all.
        useServer(c.refused ? nettest::closedPort() : peer.port());

        LogInScene* s = startScreen();
        typeInto(s->getAccountField(), account);
        typeInto(s->getPasswordField(), password);
        ASSERT_TRUE(logInUntilMessage(c.message)) << "message: " << message();
        // The chain is back to idle, which allows the retry below on the same screen.
        EXPECT_EQ(LogInScene::kChainIdle, s->getChainState());
        EXPECT_EQ("LogInScene", runningLayerClass());
        // The chain stops at the call that failed.
        const std::vector<std::string> chain = {RequestMethods::kSession, RequestMethods::kLogInState,
                                                RequestMethods::kLogIn};
        // Compares the first c.calls methods of the full chain with what the peer recorded. For
        // example, "login state refused" expects session and login state only.
        EXPECT_EQ(std::vector<std::string>(chain.begin(), chain.begin() + c.calls), peer.methods());

        // Touches reach the screen again: a tap opens the account field.
        TestHooks::tap(700.0f, 600.0f);
        EXPECT_TRUE(CCIMEDispatcher::sharedDispatcher()->getAttachedDelegate() == s->getAccountField());
        TestHooks::tap(100.0f, 100.0f);

        // A retry against the real server succeeds with the texts still typed.
        waitForIdleThreads();
        useServer(logintest::server()->port());
        s->onLogIn();
        ASSERT_TRUE(reachedDifficulty());
        restart();
    }
}

TEST_F(LogInSceneTest, AHangingServerEndsByTheWatchdogAndItsLateFailureIsIgnored) {
    std::string account = newAccount();
    std::unique_ptr<MethodPeer> peer(new MethodPeer());
    peer->set(RequestMethods::kSession, ok(logintest::sessionReply()));
    peer->set(RequestMethods::kLogInState, ok(logintest::stateReply()));
    peer->set(RequestMethods::kLogIn, PeerAction::stall());
    // The transfer limit (real time) stays longer than the watchdog (game time).
    useServer(peer->port(), 2000, 30000);
    // The watchdog setting is static, so it is set back to the default at the end of the test.
    LogInScene::setWatchdogSeconds(3.0f);

    LogInScene* s = startScreen();
    typeInto(s->getAccountField(), account);
    typeInto(s->getPasswordField(), password);
    ASSERT_TRUE(logInUntilMessage(kNoServerRetry, 20.0));
    EXPECT_EQ(LogInScene::kChainIdle, s->getChainState());
    EXPECT_TRUE(TestHooks::logContains("no answer from the server in time"));

    // The stalled call now fails late: its failure is ignored, with no second message.
    TestHooks::clearLog();
    // Destroying the peer closes the stalled connection. That makes the pending login request fail
    // after the screen has already given up on it.
    peer.reset();
    waitForIdleThreads();
    nettest::pumpFrames(5);
    EXPECT_TRUE(TestHooks::logContains("login failure not expected; ignored"));
    EXPECT_EQ("LogInScene", runningLayerClass());
    EXPECT_FALSE(waiting());

    LogInScene::setWatchdogSeconds(LogInScene::kDefaultWatchdogSeconds);
    useServer(logintest::server()->port());
    s->onLogIn();
    ASSERT_TRUE(reachedDifficulty());
}

TEST_F(LogInSceneTest, UnusualAccountsAreStoredAndShownIntact) {
    // "a" is 1 byte and each of the 11 characters takes 3 bytes, giving 34 bytes.
    const std::string cjk34 = "a" + std::string("账号账号账号账号账号账");  // 1 + 33 bytes
    ASSERT_EQ(34u, cjk34.size());
    // Markup characters, quotes, a newline and multi-byte text all have to survive the defaults
    // file and the placeholder.
    const std::string accounts[] = {"<user>&co", "quote\"d'name", "two\nlines", cjk34};
    for (const std::string& account : accounts) {
        SCOPED_TRACE(account);
        MethodPeer peer;
        peer.set(RequestMethods::kSession, ok(logintest::sessionReply()));
        peer.set(RequestMethods::kLogInState, ok(logintest::stateReply()));
        peer.set(RequestMethods::kLogIn, ok(logintest::codeReply("0")));
        useServer(peer.port());
        LogInScene* s = startScreen();
        // Set directly rather than typed. Typing a newline through the IME acts as Return and
        // would close the field.
        s->getAccountField()->setInputText(account);
        typeInto(s->getPasswordField(), "pw-unusual");
        s->onRememberOn();
        s->onLogIn();
        ASSERT_TRUE(reachedDifficulty());
        EXPECT_EQ(account, GameManager::sharedGameManager()->getLogInAccount());

        // Read back from the file.
        CCUserDefault::purgeSharedUserDefault();
        EXPECT_EQ(account, CCUserDefault::sharedUserDefault()->getStringForKey("account", "none"));
        restart();
        LogInScene* next = startScreen();
        std::string holder = next->getAccountField()->getPlaceHolder();
        // Only cjk34 reaches 18 bytes. Its 18th byte lies inside the sixth character, so the
        // placeholder stops at 16 bytes, which is "a" followed by five whole characters.
        EXPECT_EQ(account.size() >= 18 ? account.substr(0, 16) : account, holder);  // never half a character
        EXPECT_EQ(account, next->getSavedAccount());
        // The saved password comes back from the store even though the field was typed on the
        // previous screen.
        EXPECT_EQ("pw-unusual", next->getSavedPassword());
        restart();
    }
}

TEST_F(LogInSceneTest, LoginWithTheKeyboardOpenLowersTheScreenFirst) {
    MethodPeer peer;
    useServer(peer.port());
    LogInScene* s = startScreen();
    TestHooks::tap(700.0f, 600.0f);
    ASSERT_FLOAT_EQ(360.0f, s->getPositionY());
    ASSERT_TRUE(CCIMEDispatcher::sharedDispatcher()->isKeyboardOpen());
    s->onLogIn();
    // Login lowers the screen and closes the keyboard before the request starts. The account
    // field's touch rect is back at its lowered position.
    EXPECT_FLOAT_EQ(0.0f, s->getPositionY());
    EXPECT_FALSE(CCIMEDispatcher::sharedDispatcher()->isKeyboardOpen());
    EXPECT_FLOAT_EQ(540.0f, s->getAccountField()->getTouchRect().origin.y);
    EXPECT_TRUE(waiting());
    // While waiting, taps on the fields do nothing.
    TestHooks::tap(700.0f, 600.0f);
    // While the waiting layer is up, taps on the fields open no keyboard.
    EXPECT_FALSE(CCIMEDispatcher::sharedDispatcher()->isKeyboardOpen());
}

TEST_F(LogInSceneTest, ADraggedTouchOpensAndClosesNothing) {
    struct Case {
        float dx, dy;
        bool opens;
    };
    // A drag of up to 20 points in either axis still counts as a tap on the field. At 21 points or
    // more, nothing opens.
    const Case cases[] = {{20.0f, 0.0f, true}, {0.0f, -20.0f, true}, {21.0f, 0.0f, false}, {0.0f, 21.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        LogInScene* s = startScreen();
        TestHooks::touchBegan(700.0f, 600.0f);
        TestHooks::touchMoved(700.0f + c.dx, 600.0f + c.dy);
        TestHooks::touchEnded(700.0f + c.dx, 600.0f + c.dy);
        EXPECT_EQ(c.opens, CCIMEDispatcher::sharedDispatcher()->isKeyboardOpen());
        EXPECT_FLOAT_EQ(c.opens ? 360.0f : 0.0f, s->getPositionY());
        restart();
    }
}

TEST_F(LogInSceneTest, SureLayerReturnKeepsTheScreenAndContinueSkipsTheServer) {
    MethodPeer peer;
    useServer(peer.port());
    LogInScene* s = startScreen();
    typeInto(s->getAccountField(), "13811112222");
    nettest::pumpFrames(2);
    // The child count is recorded before the dialog opens, so closing the dialog can be checked to
    // leave no extra node behind.
    unsigned int children = s->getChildrenCount();

    // The start button opens the confirmation dialog.
    TestHooks::tap(1100.0f, 170.0f);  // start
    std::vector<SureLayer*> sure = logintest::findAll<SureLayer>(s);
    ASSERT_EQ(1u, sure.size());
    EXPECT_FLOAT_EQ(0.9f, sure[0]->getScale());
    EXPECT_EQ(10, sure[0]->getZOrder());
    // The dialog swallows touches meant for the screen below it.
    TestHooks::tap(700.0f, 600.0f);
    EXPECT_FALSE(CCIMEDispatcher::sharedDispatcher()->isKeyboardOpen());
    sure[0]->onReturn();
    nettest::pumpFrames(2);
    EXPECT_TRUE(logintest::findAll<SureLayer>(s).empty());
    EXPECT_EQ(children, s->getChildrenCount());
    EXPECT_STREQ("13811112222", s->getAccountField()->getInputText());
    EXPECT_EQ(LogInScene::kChainIdle, s->getChainState());
    EXPECT_EQ("LogInScene", runningLayerClass());

    // Continue on the dialog goes straight to DifficultScene, and the peer records no request
    // afterwards.
    s->onStart();
    logintest::findAll<SureLayer>(s)[0]->onContinue();
    ASSERT_TRUE(reachedDifficulty());
    nettest::pumpFrames(10);
    EXPECT_TRUE(peer.methods().empty());
}

} // namespace
