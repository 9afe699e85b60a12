/*
 * Implements the login test kit. A scripted HTTP peer runs one background thread that accepts
 * loopback connections, records each request's method and replies, closes or holds the socket by
 * the action set for that method. The in-memory credential store keeps its map and failure flag in
 * function-local statics, so every instance and the fixture share them. The label and file finders
 * back the fixture's checks. LogInTest::SetUp moves the engine, user defaults and GameManager into
 * a new per-case directory, installs the memory store and starts log capture; TearDown waits for
 * request threads before resetting that shared state.
 */
#include "LoginTestKit.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <typeinfo>

#include "GameManager.h"
#include "GameServerApi.h"
#include "LogInScene.h"
#include "NetTestKit.h"
#include "NotificationTransfer.h"
#include "WindowedTextField.h"

USING_NS_CC;

namespace logintest {

PeerAction PeerAction::replyJson(const std::string& body) { return reply(nettest::httpReply("200 OK", body)); }

MethodPeer::MethodPeer() {
    // The listening socket is opened before the thread starts, so loop never runs with m_listen
    // still at -1.
    m_listen = nettest::listenOnLoopback(m_port);
    m_thread = std::thread([this] { loop(); });
}

MethodPeer::~MethodPeer() {
    // m_stop is set before join so the loop can leave; the listening socket is closed only after
    // the thread has ended, never while acceptNext may still use it.
    m_stop = true;
    m_thread.join();
    close(m_listen);
}

void MethodPeer::set(const std::string& method, const PeerAction& action) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_actions[method] = action;
}

std::vector<std::string> MethodPeer::methods() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_methods;
}

void MethodPeer::loop() {
    // Stalled connections are kept open here until the loop ends, so a stalled client gets neither
    // a reply nor a close until the peer is destroyed.
    std::vector<int> held;
    while (!m_stop) {
        int fd = nettest::acceptNext(m_listen);
        if (fd < 0) continue;
        std::string head = nettest::readRequestHead(fd, m_stop);
        // Only the request line, the text before the first CRLF, is searched for the method
        // parameter.
        std::string method = nettest::queryValue(head.substr(0, head.find("\r\n")), "method");
        // A default action has kind kClose, so a method with no action set is still recorded and
        // then closed without a reply.
        PeerAction action;
        {
            // Recording and lookup happen under one lock; the action is copied out, so sending
            // happens after the lock is released and set() is not held up by a slow send.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_methods.push_back(method);
            auto it = m_actions.find(method);
            if (it != m_actions.end()) action = it->second;
        }
        if (action.kind == PeerAction::kStall) {
            held.push_back(fd);
            continue;
        }
        if (action.kind == PeerAction::kReply) nettest::sendAll(fd, action.response);
        close(fd);
    }
    for (int fd : held) close(fd);
}

std::string sessionReply() { return "{\"uuid\":\"0123456789abcdef0123456789abcdef\",\"code\":\"0\"}"; }
std::string stateReply() { return "{\"status\":1,\"code\":\"0\"}"; }
std::string codeReply(const std::string& code) { return "{\"code\":\"" + code + "\"}"; }

std::map<std::string, std::string>& MemoryCredentialStore::entries() {
    // One map for the whole program; LogInTest::SetUp clears it before each case.
    static std::map<std::string, std::string> e;
    return e;
}

bool& MemoryCredentialStore::failing() {
    static bool f = false;
    return f;
}

bool MemoryCredentialStore::get(const std::string& account, std::string& password) {
    if (failing()) return false;
    auto it = entries().find(account);
    if (it == entries().end()) return false;
    password = it->second;
    return true;
}

bool MemoryCredentialStore::put(const std::string& account, const std::string& password) {
    if (failing()) return false;
    // Clearing first keeps at most one entry: putting a second account drops the first.
    entries().clear();
    entries()[account] = password;
    return true;
}

bool MemoryCredentialStore::eraseAll() {
    if (failing()) return false;
    entries().clear();
    return true;
}

std::vector<std::string> labelTexts(CCNode* root) {
    std::vector<std::string> out;
    for (CCLabelTTF* label : findAll<CCLabelTTF>(root)) {
        if (CCTextFieldTTF* field = dynamic_cast<CCTextFieldTTF*>(label)) {
            // A text field whose string is empty, judged by its first character, reports its
            // placeholder instead.
            out.push_back(*field->getString() ? field->getString() : field->getPlaceHolder());
        } else {
            out.push_back(label->getString());
        }
    }
    return out;
}

bool showsText(CCNode* root, const std::string& text) {
    for (const std::string& t : labelTexts(root))
        if (t == text) return true;
    return false;
}

bool anyFileContains(const std::string& dir, const std::string& needle) {
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    bool found = false;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string path = dir + (dir.back() == '/' ? "" : "/") + name;
        struct stat st;
        // lstat does not follow links, so symlinks are neither entered nor read.
        if (lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // found is overwritten by each entry's result, but the loop breaks as soon as it is
            // true, so a match is never lost.
            found = anyFileContains(path, needle);
        } else if (S_ISREG(st.st_mode)) {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream ss;
            ss << in.rdbuf();
            found = ss.str().find(needle) != std::string::npos;
        }
        if (found) break;
    }
    closedir(d);
    return found;
}

} // namespace logintest

void LogInTest::SetUp() {
    EngineTest::SetUp();
    ASSERT_TRUE(GameServerApi::initialise());
    // Each case moves the writable path into its own directory: new ones go under the first.
    static std::string root = CCFileUtils::sharedFileUtils()->getWritablePath();
    dir = nettest::makeCaseDir(root, "login-");
    ASSERT_NE("", dir);
    CCFileUtils::sharedFileUtils()->setWritablePath(dir);
    // Purged after the path change so the next sharedUserDefault loads from the new directory.
    CCUserDefault::purgeSharedUserDefault();
    NotificationTransfer::sharedNotificationTransfer()->discardPending();
    NotificationTransfer::scheduleFlush();

    GameManager* gm = GameManager::sharedGameManager();
    gm->setWritablePath(dir);
    nettest::resetAccountInputs(gm);
    gm->setRegistering(false);
    gm->setUnlockedDifficulty(1);
    gm->setDifficulty(1);

    // The statics outlive each store instance, so they are reset explicitly before the new store
    // is installed.
    logintest::MemoryCredentialStore::entries().clear();
    logintest::MemoryCredentialStore::failing() = false;
    CredentialStore::setShared(std::unique_ptr<CredentialStore>(new logintest::MemoryCredentialStore()));
    LogInScene::setWatchdogSeconds(LogInScene::kDefaultWatchdogSeconds);
    // Capture starts last, so expectNotInClear sees every line the case itself logs.
    TestHooks::startCapturingLog();
}

void LogInTest::waitForIdleThreads() { nettest::waitForIdleCalls(); }

void LogInTest::restart() {
    waitForIdleThreads();
    TestHooks::resetEngine();
    NotificationTransfer::sharedNotificationTransfer()->discardPending();
    NotificationTransfer::scheduleFlush();
    GameManager::sharedGameManager()->setRegistering(false);
}

void LogInTest::TearDown() {
    // Waiting first keeps request threads from running while the settings and shared state they
    // read are reset.
    waitForIdleThreads();
    NotificationTransfer::sharedNotificationTransfer()->discardPending();
    GameServerApi::setSettings(GameServerSettings());
    GameManager::sharedGameManager()->setRegistering(false);
    LogInScene::setWatchdogSeconds(LogInScene::kDefaultWatchdogSeconds);
    EngineTest::TearDown();
    // The store is removed only after engine teardown, so code running during that teardown can
    // still reach it.
    CredentialStore::setShared(nullptr);
}

void LogInTest::useServer(int port, long connectTimeoutMs, long timeoutMs) {
    GameServerApi::setSettings(nettest::loopbackSettings(port, connectTimeoutMs, timeoutMs));
}

LogInScene* LogInTest::startScreen() {
    CCDirector::sharedDirector()->runWithScene(LogInScene::scene());
    return screen();
}

LogInScene* LogInTest::screen() const {
    CCScene* running = CCDirector::sharedDirector()->getRunningScene();
    if (!running || !running->getChildren() || running->getChildren()->count() == 0) return nullptr;
    // Null when the first child is not a LogInScene.
    return dynamic_cast<LogInScene*>(running->getChildren()->objectAtIndex(0));
}

std::string LogInTest::runningLayerClass() const {
    CCScene* running = CCDirector::sharedDirector()->getRunningScene();
    if (!running || !running->getChildren() || running->getChildren()->count() == 0) return "";
    CCObject* first = running->getChildren()->objectAtIndex(0);
    const char* name = typeid(*first).name();
    // Itanium names: "<length><name>".
    while (*name >= '0' && *name <= '9') ++name;
    return name;
}

void LogInTest::type(const std::string& text) {
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), (int)text.size());
}

void LogInTest::typeInto(WindowedTextField* field, const std::string& text) {
    // The field's keyboard is opened before typing, so the inserted text reaches that field.
    field->openIME();
    type(text);
    field->closeIME();
}

void LogInTest::expectNotInClear(const std::string& password) const {
    EXPECT_FALSE(logintest::anyFileContains(dir, password)) << "password in a file in clear";
    for (const std::string& line : TestHooks::capturedLog())
        EXPECT_EQ(std::string::npos, line.find(password)) << "password in the log: " << line;
}
