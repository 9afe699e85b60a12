// Helpers of the login and registration tests: a scripted HTTP peer that answers by the
// request's method, an in-memory credential store, the screen fixture with a fresh writable
// directory per test, and finders over the running scene.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CredentialStore.h"
#include "TestSupport.h"

class LogInScene;
class WindowedTextField;

namespace logintest {

// What the peer does with a request of one method.
struct PeerAction {
    enum Kind { kReply, kClose, kStall } kind = kClose;
    std::string response;  // raw bytes (kReply)
    static PeerAction reply(const std::string& raw) { return PeerAction{kReply, raw}; }
    static PeerAction replyJson(const std::string& body);  // HTTP 200 with that body
    static PeerAction close() { return PeerAction{kClose, std::string()}; }
    static PeerAction stall() { return PeerAction{kStall, std::string()}; }
};

// An HTTP peer on 127.0.0.1 (ephemeral port) that reads each request's head and acts by the
// value of its `method` parameter: a reply, a close without a reply, or a stall (held open
// until the peer is destroyed). Methods without an action are closed.
class MethodPeer {
public:
    MethodPeer();
    ~MethodPeer();
    int port() const { return m_port; }
    void set(const std::string& method, const PeerAction& action);
    // The methods of the requests received, in order.
    std::vector<std::string> methods();

private:
    void loop();
    int m_listen = -1;
    int m_port = 0;
    std::mutex m_mutex;
    std::map<std::string, PeerAction> m_actions;
    std::vector<std::string> m_methods;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Replies of the game server as the reading rules expect them.
std::string sessionReply();      // {"uuid":"<32 hex>","code":"0"}
std::string stateReply();        // {"status":1,"code":"0"}
std::string codeReply(const std::string& code);  // {"code":"<code>"}

// A credential store in memory; `failing` makes every operation fail.
class MemoryCredentialStore : public CredentialStore {
public:
    bool get(const std::string& account, std::string& password) override;
    bool put(const std::string& account, const std::string& password) override;
    bool eraseAll() override;
    const char* backendName() const override { return "memory"; }

    static std::map<std::string, std::string>& entries();
    static bool& failing();
};

// Every text of the labels under root (text fields included: what they show, or their
// placeholder when empty).
std::vector<std::string> labelTexts(cc::CCNode* root);
bool showsText(cc::CCNode* root, const std::string& text);
// Nodes of type T under root.
template <class T> std::vector<T*> findAll(cc::CCNode* root);

// Whether `needle` occurs in any file under dir (recursively).
bool anyFileContains(const std::string& dir, const std::string& needle);

} // namespace logintest

// The screen fixture: a fresh writable directory for the engine, the user defaults and the
// reply files; the hand-off flush scheduled; the shared state the screens read reset; the
// fake credential store installed; the watchdog at its normal length.
class LogInTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Points the client at 127.0.0.1:port.
    void useServer(int port, long connectTimeoutMs = 2000, long timeoutMs = 5000);
    // Runs the login screen as the running scene and returns the layer.
    LogInScene* startScreen();
    LogInScene* screen() const;
    // The class name of the running scene's first child ("" when none).
    std::string runningLayerClass() const;
    // Types text into the attached field.
    static void type(const std::string& text);
    // Types into a field through its keyboard (opened, then closed again).
    static void typeInto(WindowedTextField* field, const std::string& text);
    // A password must reach neither a file under the case's directory nor the log in clear.
    void expectNotInClear(const std::string& password) const;
    // Waits (game frames) until no request thread runs any more.
    void waitForIdleThreads();
    // Between the cases of a table: waits for the threads, tears the engine down and schedules
    // the hand-off flush again; registering is cleared.
    void restart();

    std::string dir;
};

namespace logintest {
template <class T> std::vector<T*> findAll(cc::CCNode* root) {
    struct Ctx {
        std::vector<T*> out;
    } ctx;
    cc::TestHooks::forEachNode(
        root,
        [](cc::CCNode* n, void* c) {
            if (T* t = dynamic_cast<T*>(n)) static_cast<Ctx*>(c)->out.push_back(t);
        },
        &ctx);
    return ctx.out;
}
} // namespace logintest
