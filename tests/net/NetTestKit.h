// Test helpers for the server requests: notification recorders, frame pumping through the
// engine's test hooks, a scripted raw HTTP peer for fault tests (and the socket steps other
// scripted peers share with it), a closed port, and the per-case set-up the request and
// screen fixtures share.
#pragma once

#include "CCObject.h"
#include "GameServerApi.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class GameManager;

namespace nettest {

// Every notification name.
const std::vector<std::string>& allNames();

// Observes names through the engine's notification centre and records each delivery with its
// thread, so tests can tell that it came on the main thread, through the flush.
class Deliveries {
  public:
    struct Entry {
        std::string name;
        std::thread::id thread;
        cc::CCObject* object;
    };
    Deliveries(); // observes allNames()
    explicit Deliveries(const std::vector<std::string>& names);
    ~Deliveries();
    std::vector<Entry> entries() const { return m_entries; }
    std::vector<std::string> names() const;
    size_t count() const { return m_entries.size(); }
    size_t count(const std::string& name) const;
    void clear() { m_entries.clear(); }

  private:
    class Observer;
    std::vector<Observer*> m_observers;
    std::vector<Entry> m_entries;
};

// Steps engine frames (1/60 s each) until pred holds or `seconds` of real time have passed.
bool pumpUntil(const std::function<bool()>& pred, double seconds = 10.0);
// Steps n frames.
void pumpFrames(int n);

// A scripted HTTP peer on 127.0.0.1 (ephemeral port). For each connection it reads the request
// head, records its request line, then answers with `response` as raw bytes and closes, or
// (stall) holds the connection open without answering until it is destroyed.
class RawHttpPeer {
  public:
    explicit RawHttpPeer(std::string response, bool stall = false);
    ~RawHttpPeer();
    int port() const { return m_port; }
    std::vector<std::string> requestLines();
    void setResponse(const std::string& response);

  private:
    void loop();
    int m_listen = -1;
    int m_port = 0;
    bool m_stall;
    std::string m_response;
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The socket steps of a scripted peer. A listening socket on 127.0.0.1 with an ephemeral port
// (stored in `port`); the next connection, or -1 when none came within 20 ms; the head of the
// request on fd (up to the blank line; 5 s at most, or until `stop` is set); all of `data` sent
// (as much as the other side takes).
int listenOnLoopback(int& port);
int acceptNext(int listenFd);
std::string readRequestHead(int fd, const std::atomic<bool>& stop);
void sendAll(int fd, const std::string& data);

// A loopback port on which nothing listens (connections are refused).
int closedPort();

// An HTTP/1.1 reply with the given status line text and body and a matching Content-Length.
std::string httpReply(const std::string& status, const std::string& body);

// Query value of name in a request line "GET /gateway/router?...&name=value... HTTP/1.1".
std::string queryValue(const std::string& requestLine, const std::string& name);

// Settings that point the client at 127.0.0.1:port with the given time-outs (ms); the rest as
// by default.
GameServerSettings loopbackSettings(int port, long connectTimeoutMs = 2000, long timeoutMs = 5000);

// A new directory "<parent><prefix>XXXXXX/" for one test case ("" when it cannot be made).
std::string makeCaseDir(const std::string& parent, const std::string& prefix);

// The account inputs of the calls back to a fresh start: session key "0", not logged in, the
// login and registration account and password empty.
void resetAccountInputs(GameManager* gm);

// Steps frames until no call of the request manager runs any more and every ended one has been
// reclaimed (20 s of real time at most), so no request thread outlives a test.
bool waitForIdleCalls();

} // namespace nettest
