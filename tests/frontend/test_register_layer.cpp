// The registration dialog over the login screen, against the local game server and a scripted
// peer: the local checks, every server outcome with its message (the dialog stays open with
// its texts), the watchdog, success followed by the login, and closing and reopening.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CursorTextField.h"
#include "GameManager.h"
#include "LogInMessageLayer.h"
#include "LogInScene.h"
#include "LoginServer.h"
#include "LoginTestKit.h"
#include "NetTestKit.h"
#include "RegisterLayer.h"
#include "RegisterTextField.h"
#include "RequestThreads.h"

USING_NS_CC;
using logintest::MemoryCredentialStore;
using logintest::MethodPeer;
using logintest::PeerAction;

namespace {

// The exact texts that the message label must show; they are compared with ==, so a change in the
// dialog's texts must be matched here.
const char* const kShortPassword = "密码长度小于6位,不能大约16位！";
const char* const kBadAccount = "用户名格式不正确，只能输入邮箱和手机号!";
const char* const kAccountTaken = "注册失败，用户名已经存在！";
const char* const kOtherFailure = "请输入正确的账号或者密码，或者账号已被注册！";
const char* const kRegisterNoServer = "与服务器链接失败，请稍后重试!";
const char* const kNoServerLogIn = "服务器链接失败，请检测网络后登录！";
const char* const kSucceeded = "注册成功，游戏即将开始!";

// Runs the dialog against a local server; the TearDown below checks each recorded password before
// the base teardown runs.
class RegisterLayerTest : public LogInServerTest {
protected:
    void TearDown() override {
        // Each password recorded during the test must not be found in clear.
        for (const std::string& pw : passwords) expectNotInClear(pw);
        LogInServerTest::TearDown();
    }
    // Starts the login screen, pumps one frame, then taps the register button at (650, 170); the
    // dialog must exist and the game must be in its registering state.
    RegisterLayer* openDialog() {
        LogInScene* s = startScreen();
        nettest::pumpFrames(1);
        TestHooks::tap(650.0f, 170.0f);  // register
        RegisterLayer* dialog = s->getRegisterLayer();
        EXPECT_NE(nullptr, dialog);
        EXPECT_TRUE(GameManager::sharedGameManager()->isRegistering());
        return dialog;
    }
    void fill(RegisterLayer* d, const std::string& account, const std::string& pw, const std::string& confirm) {
        typeInto(d->getAccountField(), account);
        typeInto(d->getPasswordField(), pw);
        typeInto(d->getConfirmField(), confirm);
        // Only passwords of six characters or more are recorded, so short inputs such as "abc" are
        // not searched for at teardown.
        if (pw.size() >= 6) passwords.push_back(pw);
    }
    std::string message() const { return screen()->getMessageLabel()->getString(); }
    // A wait is in progress while the dialog shows its waiting layer or any LogInMessageLayer is
    // on the screen.
    bool waiting(RegisterLayer* d) const {
        return d->getWaitingLayer() || !logintest::findAll<LogInMessageLayer>(screen()).empty();
    }
    // Presses register and waits for `expected` with no wait left.
    bool registerUntil(RegisterLayer* d, const std::string& expected, double seconds = 10.0) {
        // Pumps frames until the wait is over and the label shows `expected`; it returns false
        // when `seconds` pass first.
        d->onRegister();
        return nettest::pumpUntil([&] { return !waiting(d) && message() == expected; }, seconds);
    }

    std::vector<std::string> passwords;
};

// MethodPeer records each method it receives, so an empty list after 30 frames shows that no
// request was made.
TEST_F(RegisterLayerTest, LocalChecksComeBeforeAnyRequest) {
    MethodPeer peer;
    useServer(peer.port());
    struct Case {
        const char* name;
        const char* account;
        const char* pw;
        const char* confirm;
        const char* message;
    };
    const Case cases[] = {
        {"no account", "", "secret1", "secret1", "请输入账号后再试！"},
        {"passwords differ", "13900000001", "abc", "abd", "两次输入密码不一致，请检测后继续！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterLayer* d = openDialog();
        fill(d, c.account, c.pw, c.confirm);
        d->onRegister();
        // The local check answers within onRegister itself, before any frame is pumped.
        EXPECT_EQ(c.message, message());
        EXPECT_FALSE(waiting(d));
        EXPECT_EQ(d, screen()->getRegisterLayer());
        nettest::pumpFrames(30);
        EXPECT_TRUE(peer.methods().empty());
        // Each case restarts the screen, so the next one opens a fresh dialog.
        restart();
    }
}

TEST_F(RegisterLayerTest, ServerOutcomesShowTheirMessageAndKeepTheDialog) {
    std::string taken = logintest::freshMobile();
    // The account is registered in advance, so the "account exists" case gets a real server
    // rejection.
    ASSERT_TRUE(logintest::makeAccount(taken, "takenpw1"));
    struct Case {
        const char* name;
        std::string account, pw;
        const char* message;
    };
    const Case cases[] = {
        {"two empty passwords", logintest::freshMobile(), "", kShortPassword},
        {"short password (100003)", logintest::freshMobile(), "abc", kShortPassword},
        {"long password (100003)", logintest::freshMobile(), std::string(17, 'p'), kShortPassword},
        {"account not an e-mail or mobile (100004)", "not-an-account", "abcdef1", kBadAccount},
        {"account exists (100005)", taken, "abcdef12", kAccountTaken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterLayer* d = openDialog();
        // The confirmation always equals the password, so only the server can reject these inputs.
        fill(d, c.account, c.pw, c.pw);
        ASSERT_TRUE(registerUntil(d, c.message)) << "message: " << message();
        EXPECT_EQ(d, screen()->getRegisterLayer());
        EXPECT_TRUE(GameManager::sharedGameManager()->isRegistering());
        // A rejected registration keeps every field's text.
        EXPECT_EQ(c.account, d->getAccountField()->getInputString());
        EXPECT_EQ(c.pw, d->getPasswordField()->getInputString());
        EXPECT_EQ(c.pw, d->getConfirmField()->getInputString());
        EXPECT_EQ("LogInScene", runningLayerClass());
        restart();
    }
}

TEST_F(RegisterLayerTest, PeerFailuresShowTheirMessage) {
    // The session call succeeds in every case but the refused one, so the register reply alone
    // decides the message.
    const PeerAction session = PeerAction::replyJson(logintest::sessionReply());
    struct Case {
        const char* name;
        bool refused;
        PeerAction session, reg;
        const char* message;
    };
    const Case cases[] = {
        {"another code", false, session, PeerAction::replyJson(logintest::codeReply("100009")), kOtherFailure},
        {"no code", false, session, PeerAction::replyJson("{\"msg\":\"x\"}"), kOtherFailure},
        {"registration call fails in transfer", false, session, PeerAction::close(), kRegisterNoServer},
        {"session call refused", true, PeerAction::close(), PeerAction::close(), kNoServerLogIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MethodPeer peer;
        peer.set(RequestMethods::kSession, c.session);
        peer.set(RequestMethods::kRegister, c.reg);
        // The refused case points at a closed port, so the session call itself fails and the
        // login's no-server text appears.
        useServer(c.refused ? nettest::closedPort() : peer.port());
        RegisterLayer* d = openDialog();
        fill(d, "13900000002", "abcdefg1", "abcdefg1");
        ASSERT_TRUE(registerUntil(d, c.message)) << "message: " << message();
        EXPECT_EQ(d, screen()->getRegisterLayer());
        EXPECT_EQ("13900000002", d->getAccountField()->getInputString());
        // After each failure the login chain is back at idle.
        EXPECT_EQ(LogInScene::kChainIdle, screen()->getChainState());
        restart();
    }
}

TEST_F(RegisterLayerTest, AHangingRegistrationEndsByTheWatchdog) {
    std::unique_ptr<MethodPeer> peer(new MethodPeer());
    peer->set(RequestMethods::kSession, PeerAction::replyJson(logintest::sessionReply()));
    peer->set(RequestMethods::kRegister, PeerAction::stall());
    useServer(peer->port(), 2000, 30000);
    // A 3-second watchdog ends the stalled call long before the 20 seconds that registerUntil
    // allows.
    LogInScene::setWatchdogSeconds(3.0f);
    RegisterLayer* d = openDialog();
    fill(d, "13900000003", "abcdefg1", "abcdefg1");
    ASSERT_TRUE(registerUntil(d, kRegisterNoServer, 20.0)) << "message: " << message();
    EXPECT_EQ(d, screen()->getRegisterLayer());
    EXPECT_EQ("13900000003", d->getAccountField()->getInputString());

    TestHooks::clearLog();
    // Destroying the peer makes the stalled call fail late; that late outcome must not change the
    // message or close the dialog.
    peer.reset();  // the stalled call fails late and is ignored
    // Waits for the request threads to go idle, so the late outcome has arrived before the frames
    // are pumped.
    waitForIdleThreads();
    nettest::pumpFrames(5);
    EXPECT_TRUE(TestHooks::logContains("registration: outcome not expected; ignored"));
    EXPECT_EQ(kRegisterNoServer, message());
    EXPECT_EQ(d, screen()->getRegisterLayer());
}

TEST_F(RegisterLayerTest, SuccessClosesTheDialogAndLogsIn) {
    std::string account = logintest::freshMobile();
    // The password is "newpass" followed by the account's characters from index 7 on.
    std::string pw = "newpass" + account.substr(7);
    RegisterLayer* d = openDialog();
    // The password field is opened last, so register is pressed with the keyboard open.
    typeInto(d->getAccountField(), account);
    typeInto(d->getConfirmField(), pw);
    TestHooks::tap(900.0f, 800.0f);  // the password field (lowered rectangle)
    // With the keyboard open for the password field, the dialog is raised to y 280.
    EXPECT_FLOAT_EQ(280.0f, d->getPositionY());
    type(pw);
    passwords.push_back(pw);
    d->onRegister();
    // Pressing register lowers the dialog back to 0 and closes the keyboard before the request
    // starts.
    EXPECT_FLOAT_EQ(0.0f, d->getPositionY());
    EXPECT_FALSE(CCIMEDispatcher::sharedDispatcher()->isKeyboardOpen());
    EXPECT_NE(nullptr, d->getWaitingLayer());

    ASSERT_TRUE(nettest::pumpUntil([&] { return screen()->getRegisterLayer() == nullptr; }, 10.0));
    EXPECT_EQ(kSucceeded, message());
    EXPECT_FALSE(GameManager::sharedGameManager()->isRegistering());
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(account, ud->getStringForKey("account", "none"));
    // The defaults store only a marker; the password itself goes to the credential store.
    EXPECT_EQ(LogInScene::kSecretMarker, ud->getStringForKey("secret", "none"));
    EXPECT_EQ(pw, MemoryCredentialStore::entries()[account]);
    EXPECT_STREQ(account.c_str(), screen()->getAccountField()->getInputText());

    // After the success message, the login continues until DifficultScene runs.
    ASSERT_TRUE(nettest::pumpUntil([&] { return runningLayerClass() == "DifficultScene"; }, 10.0));
    EXPECT_EQ(account, GameManager::sharedGameManager()->getLogInAccount());
}

TEST_F(RegisterLayerTest, CloseAndReopenGiveEmptyFields) {
    RegisterLayer* d = openDialog();
    fill(d, "13900000004", "abc", "abc");
    // Closing clears the registering state and removes the dialog from the screen.
    d->onClose();
    EXPECT_FALSE(GameManager::sharedGameManager()->isRegistering());
    EXPECT_EQ(nullptr, screen()->getRegisterLayer());
    EXPECT_TRUE(logintest::findAll<RegisterLayer>(screen()).empty());

    TestHooks::tap(650.0f, 170.0f);
    RegisterLayer* again = screen()->getRegisterLayer();
    ASSERT_NE(nullptr, again);
    EXPECT_TRUE(GameManager::sharedGameManager()->isRegistering());
    // The reopened dialog is a new one, so none of the texts typed before come back.
    EXPECT_EQ("", again->getAccountField()->getInputString());
    EXPECT_EQ("", again->getPasswordField()->getInputString());
    EXPECT_EQ("", again->getConfirmField()->getInputString());
    // The dialog swallows touches: the login screen's field below does not open.
    TestHooks::tap(700.0f, 600.0f);
    EXPECT_FALSE(CCIMEDispatcher::sharedDispatcher()->getAttachedDelegate() == screen()->getAccountField());
}

} // namespace
