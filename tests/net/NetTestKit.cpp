/*
 * Shared helpers for the network tests. Deliveries observes notification-center names and records
 * each posting with its name, thread and object, in arrival order. RawHttpPeer is a loopback HTTP
 * server on its own thread: it records each request line and answers with a canned reply, or holds
 * the connection open without answering. pumpUntil and pumpFrames step the engine so scheduled
 * callbacks run. The remaining helpers build replies, read query values, make settings and temp
 * directories, and wait until every DownLoadManager call has gone idle.
 */
#include "NetTestKit.h"

#include "DownLoadManager.h"
#include "GameManager.h"
#include "NetNotifications.h"

#include "CCNotificationCenter.h"
#include "CCTestHooks.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettest {

const std::vector<std::string>& allNames() {
    // Built once on first call, these fifteen names are what a default Deliveries observes.
    static const std::vector<std::string> names = {
        NetNotifications::kGetSessionKey, NetNotifications::kNotGetSessionKey,
        NetNotifications::kGetLogInState, NetNotifications::kNotGetLogInState,
        NetNotifications::kLogIn,         NetNotifications::kLogInError,
        NetNotifications::kNotLogIn,      NetNotifications::kRegister,
        NetNotifications::kRegisterFail,  NetNotifications::kRegisterFail3,
        NetNotifications::kRegisterFail4, NetNotifications::kRegisterFail5,
        NetNotifications::kRegisterError, NetNotifications::kGetIntegral,
        NetNotifications::kNoGetIntegral,
    };
    return names;
}

// One observer exists per name. It registers itself at construction, and every delivery appends to
// the owner's entries with the posting thread's id.
class Deliveries::Observer : public cc::CCObject {
  public:
    Observer(Deliveries* owner, std::string name) : m_owner(owner), m_name(std::move(name)) {
        cc::CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(Deliveries::Observer::onNotification), m_name.c_str(), nullptr);
    }
    // Removing all of its registrations keeps the center from calling an observer that has been
    // destroyed.
    ~Observer() override { cc::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }
    void onNotification(cc::CCObject* object) {
        m_owner->m_entries.push_back(Entry{m_name, std::this_thread::get_id(), object});
    }

  private:
    Deliveries* m_owner;
    std::string m_name;
};

Deliveries::Deliveries() : Deliveries(allNames()) {}

Deliveries::Deliveries(const std::vector<std::string>& names) {
    for (const auto& n : names) {
        m_observers.push_back(new Observer(this, n));
    }
}

// Each release drops the reference taken by new in the constructor.
Deliveries::~Deliveries() {
    for (Observer* o : m_observers) {
        o->release();
    }
}

// Names come back in delivery order, and duplicates are kept.
std::vector<std::string> Deliveries::names() const {
    std::vector<std::string> out;
    for (const auto& e : m_entries) {
        out.push_back(e.name);
    }
    return out;
}

size_t Deliveries::count(const std::string& name) const {
    size_t n = 0;
    for (const auto& e : m_entries) {
        n += e.name == name;
    }
    return n;
}

// The predicate is checked before each step, so this returns true without stepping if it already
// holds. Each round steps one 1/60 s frame and sleeps 2 ms so worker threads can progress. It
// returns false once the deadline has passed.
bool pumpUntil(const std::function<bool()>& pred, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        cc::TestHooks::step(1.0f / 60.0f, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void pumpFrames(int n) {
    cc::TestHooks::step(1.0f / 60.0f, n);
}

// Binding port 0 lets the system pick a free loopback port, and getsockname writes that port back
// through the reference.
int listenOnLoopback(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd, 16);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

int acceptNext(int listenFd) {
    pollfd p{listenFd, POLLIN, 0};
    // The 20 ms wait lets the caller's loop check its stop flag between accepts. A timeout returns
    // -1.
    if (poll(&p, 1, 20) <= 0) {
        return -1;
    }
    return accept(listenFd, nullptr, nullptr);
}

// Reading stops at the blank line that ends the header, after 5 s, on stop, or when recv reports
// close or error. Whatever has arrived is returned, even a partial header.
std::string readRequestHead(int fd, const std::atomic<bool>& stop) {
    std::string head;
    char buf[4096];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (head.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline && !stop) {
        pollfd q{fd, POLLIN, 0};
        if (poll(&q, 1, 20) <= 0) {
            continue;
        }
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) {
            break;
        }
        head.append(buf, static_cast<size_t>(n));
    }
    return head;
}

void sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // send may write only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of SIGPIPE.
        ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break;
        }
        sent += static_cast<size_t>(n);
    }
}

RawHttpPeer::RawHttpPeer(std::string response, bool stall) : m_stall(stall), m_response(std::move(response)) {
    m_listen = listenOnLoopback(m_port);
    // The listen socket and port are ready before the thread starts, so the loop never sees them
    // unset.
    m_thread = std::thread([this] { loop(); });
}

RawHttpPeer::~RawHttpPeer() {
    // The loop polls in 20 ms slices, so it sees m_stop quickly. The listen socket is closed only
    // after join, once the thread no longer uses it.
    m_stop = true;
    m_thread.join();
    close(m_listen);
}

std::vector<std::string> RawHttpPeer::requestLines() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The copy is made under the lock because the loop thread appends concurrently.
    return m_lines;
}

void RawHttpPeer::setResponse(const std::string& response) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_response = response;
}

// Connections are served one at a time. The response is copied under the lock per connection, so
// setResponse affects the next connection.
void RawHttpPeer::loop() {
    std::vector<int> held;
    while (!m_stop) {
        int fd = acceptNext(m_listen);
        if (fd < 0) {
            continue;
        }
        std::string head = readRequestHead(fd, m_stop);
        std::string response;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The first line is cut at CRLF, and a head without CRLF is recorded whole.
            m_lines.push_back(head.substr(0, head.find("\r\n")));
            response = m_response;
        }
        if (m_stall) {
            held.push_back(fd); // never answered; closed when the peer is destroyed
            continue;
        }
        sendAll(fd, response);
        // Shutting down writes before close marks the end of the reply, which matches the
        // Connection: close header.
        shutdown(fd, SHUT_WR);
        close(fd);
    }
    for (int fd : held) {
        close(fd);
    }
}

int closedPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);
    close(s); // bound but never listening, then closed: connecting is refused
    return port;
}

// For example, status "200 OK" and body "{}" give Content-Length: 2.
std::string httpReply(const std::string& status, const std::string& body) {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// With "GET /x?a=1&b=2 HTTP/1.1", the query is "a=1&b=2", and a lookup of b walks "a=1" then "b=2"
// and returns "2". A name with no '=' gives "", as does a missing name or a line without '?'.
std::string queryValue(const std::string& requestLine, const std::string& name) {
    size_t q = requestLine.find('?');
    if (q == std::string::npos) {
        return "";
    }
    size_t end = requestLine.find(' ', q);
    std::string query = requestLine.substr(q + 1, end == std::string::npos ? std::string::npos : end - q - 1);
    size_t pos = 0;
    while (pos <= query.size()) {
        size_t amp = query.find('&', pos);
        if (amp == std::string::npos) {
            amp = query.size();
        }
        std::string pair = query.substr(pos, amp - pos);
        size_t eq = pair.find('=');
        if (pair.substr(0, eq) == name) {
            return eq == std::string::npos ? "" : pair.substr(eq + 1);
        }
        pos = amp + 1;
    }
    return "";
}

GameServerSettings loopbackSettings(int port, long connectTimeoutMs, long timeoutMs) {
    GameServerSettings s;
    s.host = "127.0.0.1";
    s.port = port;
    s.connectTimeoutMs = connectTimeoutMs;
    s.timeoutMs = timeoutMs;
    return s;
}

std::string makeCaseDir(const std::string& parent, const std::string& prefix) {
    // The prefix is appended directly, so parent must end with a separator. mkdtemp fills in
    // XXXXXX, and a failure returns "".
    std::string tmpl = parent + prefix + "XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        return "";
    }
    return std::string(buf.data()) + "/";
}

void resetAccountInputs(GameManager* gm) {
    gm->setSessionKey("0");
    gm->setLogIn(false);
    gm->setLogInAccount("");
    gm->setLogInPassword("");
    gm->setRegisterAccount("");
    gm->setRegisterPassword("");
}

// A call counts as idle if it is null, never started, or finished. The check also needs
// reclaimFinished() to return 0 on that pass, and it gives up after 20 seconds.
bool waitForIdleCalls() {
    DownLoadManager* manager = DownLoadManager::sharedDownLoadManager();
    auto idle = [](ThreadBase* t) { return !t || !t->wasStarted() || t->hasFinished(); };
    return pumpUntil(
        [&] {
            return manager->reclaimFinished() == 0 && idle(manager->getSessionKeyCall()) &&
                   idle(manager->getLogInStateCall()) && idle(manager->getLogInCall()) &&
                   idle(manager->getRegisterCall()) && idle(manager->getIntegralCall()) &&
                   idle(manager->getUpdateIntegralCall());
        },
        20);
}

} // namespace nettest
