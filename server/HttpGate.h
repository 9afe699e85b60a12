// The front of the HTTP server: it accepts connections and reads each request head itself before
// any worker sees it, so a client that never finishes its head costs a few kilobytes and a
// descriptor, never a thread or unbounded memory.
//
// One thread watches every connection that is waiting for a head (epoll). A head is the request
// line and the header lines up to the empty line; it must stay within maxHeadBytes and
// maxHeaderLines (else 431 and the connection is closed) and arrive whole within headTimeout of
// its first byte (else 408 and closed); a connection that sends nothing for idleTimeout is closed.
// One client address holds at most maxConnectionsPerAddress connections; more are closed at once.
// A complete head goes to the worker pool, where cpp-httplib parses it, reads the body and runs
// the handler; a kept-alive connection then comes back here for its next head.
#pragma once

#include "HttpWorkers.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace tsserver {

// cpp-httplib's request handling (routing, handlers, replies) driven by the gate. The gate takes
// its logger hook (to learn each reply's status) and sets its keep-alive figures.
class RequestServer : public httplib::Server {
  public:
    // Serves one request from the stream; closed tells whether the client asked to close.
    bool serveOne(httplib::Stream& stream, bool closeAfter, bool& closed);
};

struct GateLimits {
    size_t maxHeadBytes = 16 * 1024;
    size_t maxHeaderLines = 100;
    std::chrono::milliseconds headTimeout{10000};
    std::chrono::milliseconds idleTimeout{2000};
    std::chrono::milliseconds readTimeout{5000};  // each wait for body bytes
    std::chrono::milliseconds writeTimeout{5000}; // each wait to send
    size_t maxConnectionsPerAddress = 32;
    size_t maxRequestsPerConnection = 5;
    size_t minWorkers = 8;
    size_t maxWorkers = 256;
};

class HttpGate {
  public:
    using Logger = std::function<void(const std::string&)>;

    HttpGate(RequestServer& server, GateLimits limits, Logger log);
    ~HttpGate();
    HttpGate(const HttpGate&) = delete;
    HttpGate& operator=(const HttpGate&) = delete;

    // Binds and listens; returns the port (the chosen one when port is 0), or -1 with a message.
    int bind(const std::string& address, int port, std::string& error);
    // Serves until stop(); the workers have finished and every connection is closed on return.
    bool run();
    // Thread-safe; run() returns soon after.
    void stop();

    struct Connection;

  private:
    using Clock = std::chrono::steady_clock;

    void accept();
    void readHead(Connection& c);
    void checkHead(Connection& c);
    void dispatch(std::shared_ptr<Connection> c); // by value: it leaves the map it may come from
    void serve(const std::shared_ptr<Connection>& c);
    void takeBack();
    void sweep(Clock::time_point now);
    void refuse(Connection& c, int status, const char* reason, const char* what);
    void drain(Connection& c);
    void close(Connection& c);
    void watchListener(bool on);
    void note(const std::string& what, const std::string& address);

    RequestServer& m_server;
    GateLimits m_limits;
    Logger m_log;
    int m_listener = -1;
    int m_epoll = -1;
    int m_wake = -1;
    bool m_listening = false;
    size_t m_maxConnections = 1024;
    Clock::time_point m_acceptPausedUntil{};
    std::atomic<bool> m_stop{false};

    // Owned by the gate thread: connections waiting for a head or being closed, and the count of
    // open connections (served ones included) by address.
    std::unordered_map<int, std::shared_ptr<Connection>> m_waiting;
    std::unordered_map<std::string, size_t> m_perAddress;
    size_t m_open = 0;

    // Connections the workers are done with.
    std::mutex m_backMutex;
    std::vector<std::shared_ptr<Connection>> m_back;

    // At most one log line a second per kind of refusal, with the count of the quiet ones.
    struct Quiet {
        Clock::time_point last{};
        size_t suppressed = 0;
    };
    std::map<std::string, Quiet> m_quiet;

    std::unique_ptr<ElasticTaskQueue> m_pool;
};

} // namespace tsserver
