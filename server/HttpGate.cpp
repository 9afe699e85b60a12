/*
 * Accepts HTTP connections on one epoll thread and hands each complete request head to a worker
 * pool running cpp-httplib. The epoll thread owns m_waiting, m_perAddress, m_open and every
 * Connection that is Waiting or Closing. It reads bytes until the head's blank line, enforcing
 * size, line-count and time limits, and refuses a violator itself with a short JSON reply.
 * dispatch takes the socket out of epoll and queues serve, which runs one request through
 * GateStream (buffered bytes first, then the socket). serve then queues the connection on m_back
 * under a mutex and signals the eventfd. takeBack, back on the epoll thread, closes the connection
 * or rearms it. sweep expires deadlines about every 50 ms, and stop only sets a flag and signals
 * the eventfd.
 */
#include "HttpGate.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace tsserver {

namespace {

using Clock = std::chrono::steady_clock;

// The status of the last reply a worker thread wrote (cpp-httplib reports it to the logger).
thread_local int t_lastStatus = 0;

int millisecondsUntil(Clock::time_point t) {
    // Past deadlines give 0, so poll returns at once; huge spans are clamped to INT_MAX.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
    return ms <= 0 ? 0 : ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

// True when the descriptor is ready for the events within ms (a hang-up or error counts as ready:
// the next read or write reports it).
bool waitFor(int fd, short events, int ms) {
    // After EINTR, polling resumes with only the time left until the original deadline, so signals
    // cannot stretch the wait.
    auto until = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        pollfd p{fd, events, 0};
        int r = ::poll(&p, 1, ms);
        if (r >= 0) {
            return r > 0;
        }
        if (errno != EINTR) {
            return false;
        }
        ms = millisecondsUntil(until);
    }
}

// Families other than IPv4 and IPv6 give an empty string and port 0. A v4-mapped IPv6 address is
// printed from its last four bytes, so per-address limits count a client the same on either stack.
std::string addressText(const sockaddr_storage& ss, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    port = 0;
    if (ss.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&ss);
        ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        port = ntohs(in->sin_port);
    } else if (ss.ss_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&ss);
        port = ntohs(in6->sin6_port);
        if (IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr)) {
            // A v4 client of a dual-stack socket counts as its v4 address.
            ::inet_ntop(AF_INET, &in6->sin6_addr.s6_addr[12], text, sizeof text);
        } else {
            ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
        }
    }
    return text;
}

} // namespace

struct HttpGate::Connection {
    // Waiting: in m_waiting and watched by epoll for input. Serving: owned by a worker, in
    // neither. Closing: refused and being drained until closed.
    enum class State { Waiting, Serving, Closing };

    int fd = -1;
    std::string address;
    int port = 0;
    State state = State::Waiting;
    // Depending on state, this is the idle limit before the first byte, the head limit after it,
    // or the one-second drain window.
    Clock::time_point deadline;
    // Bytes received and not yet taken by a request: the head being read, and whatever followed it.
    std::string buffer;
    // Scan of the head: bytes looked at, start of the current line, complete lines, and the
    // head's length once its empty line is found.
    size_t scanned = 0;
    size_t lineStart = 0;
    size_t lines = 0;
    size_t headLength = 0;
    // Requests served on this connection, compared with maxRequestsPerConnection.
    size_t requests = 0;
    size_t drained = 0; // bytes dropped after a refusal
    // Set by the worker in serve and read by takeBack on the epoll thread.
    bool keepOpen = false;

    // Leaves buffer alone: bytes already received may belong to the next request.
    void resetHead() { scanned = lineStart = lines = headLength = 0; }
};

namespace {

// What cpp-httplib reads and writes for one request: the head (and any bytes after it) the gate
// already read, then the socket, each wait bounded and the whole body due by a deadline.
class GateStream : public httplib::Stream {
  public:
    // bodyDeadline bounds all socket reads for the request; m_pos is how far into the connection's
    // buffer cpp-httplib has read.
    GateStream(HttpGate::Connection& c, const GateLimits& limits, Clock::time_point bodyDeadline)
        : m_c(c), m_limits(limits), m_bodyDeadline(bodyDeadline) {}

    // Readable at once while buffered bytes remain, otherwise after a wait bounded by readWait.
    bool is_readable() const override { return m_pos < m_c.buffer.size() || waitFor(m_c.fd, POLLIN, readWait()); }
    bool is_writable() const override {
        return waitFor(m_c.fd, POLLOUT, static_cast<int>(m_limits.writeTimeout.count()));
    }

    // Buffered bytes are returned first, without mixing in socket bytes in the same call. After
    // that, recv on the non-blocking socket, where 0 (peer closed) is passed through. On EAGAIN it
    // waits at most readWait, and -1 once that reaches zero.
    ssize_t read(char* ptr, size_t size) override {
        if (m_pos < m_c.buffer.size()) {
            size_t n = std::min(size, m_c.buffer.size() - m_pos);
            std::memcpy(ptr, m_c.buffer.data() + m_pos, n);
            m_pos += n;
            return static_cast<ssize_t>(n);
        }
        for (;;) {
            ssize_t n = ::recv(m_c.fd, ptr, size, 0);
            if (n >= 0) {
                return n;
            }
            if (errno == EINTR) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                return -1;
            }
            int ms = readWait();
            if (ms <= 0 || !waitFor(m_c.fd, POLLIN, ms)) {
                return -1;
            }
        }
    }

    // Loops until every byte is sent. Each EAGAIN waits up to writeTimeout, and a 0 send or any
    // other error returns -1. MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE.
    ssize_t write(const char* ptr, size_t size) override {
        size_t sent = 0;
        while (sent < size) {
            ssize_t n = ::send(m_c.fd, ptr + sent, size - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
                waitFor(m_c.fd, POLLOUT, static_cast<int>(m_limits.writeTimeout.count()))) {
                continue;
            }
            return -1;
        }
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = m_c.address;
        port = m_c.port;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        // ip is left unchanged when getsockname fails.
        sockaddr_storage ss{};
        socklen_t len = sizeof ss;
        if (::getsockname(m_c.fd, reinterpret_cast<sockaddr*>(&ss), &len) == 0) {
            ip = addressText(ss, port);
        }
    }
    socket_t socket() const override { return m_c.fd; }

    // Buffered bytes cpp-httplib did not consume; serve keeps them as the start of the next
    // request.
    std::string leftover() const { return m_pos < m_c.buffer.size() ? m_c.buffer.substr(m_pos) : std::string(); }

  private:
    int readWait() const {
        // The smaller of the per-read limit and the time left: readTimeout 5000 ms with the
        // deadline 1200 ms away gives 1200.
        return std::min(static_cast<int>(m_limits.readTimeout.count()), millisecondsUntil(m_bodyDeadline));
    }

    HttpGate::Connection& m_c;
    const GateLimits& m_limits;
    Clock::time_point m_bodyDeadline;
    size_t m_pos = 0;
};

} // namespace

bool RequestServer::serveOne(httplib::Stream& stream, bool closeAfter, bool& closed) {
    // Runs cpp-httplib's handling of exactly one request on the given stream; closed reports
    // whether it decided the connection must close.
    return process_request(stream, closeAfter, closed, [](httplib::Request&) {});
}

HttpGate::HttpGate(RequestServer& server, GateLimits limits, Logger log)
    : m_server(server), m_limits(limits), m_log(std::move(log)) {
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Replies' statuses, so that a connection is kept alive only after a request that went well.
    m_server.set_logger([](const httplib::Request&, const httplib::Response& res) { t_lastStatus = res.status; });
    // What the replies announce matches what the gate does.
    m_server.set_keep_alive_max_count(m_limits.maxRequestsPerConnection);
    // In whole seconds, at least 1: idleTimeout 2500 ms announces 2, and 500 ms announces 1.
    m_server.set_keep_alive_timeout(
        std::max<time_t>(1, static_cast<time_t>(m_limits.idleTimeout.count() / 1000)));
}

HttpGate::~HttpGate() {
    for (int fd : {m_listener, m_epoll, m_wake}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

// Tries each resolved address until one both binds and listens, and returns the bound port, which
// also reveals the port chosen when 0 was asked for. On failure error collects one reason per
// attempt and -1 is returned.
int HttpGate::bind(const std::string& address, int port, std::string& error) {
    if (m_epoll < 0 || m_wake < 0) {
        error = std::string("cannot set up the connection watch: ") + std::strerror(errno);
        return -1;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // AI_NUMERICSERV because the service is always the decimal port; AI_PASSIVE gives wildcard
    // addresses when address is null.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    int rc = ::getaddrinfo(address.c_str(), service.c_str(), &hints, &found);
    if (rc != 0) {
        error = "cannot resolve " + address + ": " + ::gai_strerror(rc);
        return -1;
    }
    error = "cannot listen on " + address + ":" + service;
    for (addrinfo* ai = found; ai; ai = ai->ai_next) {
        int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0) {
            continue;
        }
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, ai->ai_addr, ai->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0) {
            m_listener = fd;
            break;
        }
        error += std::string(": ") + std::strerror(errno);
        ::close(fd);
    }
    ::freeaddrinfo(found);
    if (m_listener < 0) {
        return -1;
    }
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    int bound = -1;
    if (::getsockname(m_listener, reinterpret_cast<sockaddr*>(&ss), &len) == 0) {
        addressText(ss, bound);
    }
    error.clear();
    return bound;
}

void HttpGate::stop() {
    // Only sets the flag and writes the eventfd, so it may be called from another thread; the
    // write wakes epoll_wait instead of waiting out its 100 ms timeout.
    m_stop = true;
    if (m_wake >= 0) {
        uint64_t one = 1;
        ssize_t ignored = ::write(m_wake, &one, sizeof one);
        (void)ignored;
    }
}

void HttpGate::watchListener(bool on) {
    if (m_listening == on || m_listener < 0) {
        return;
    }
    epoll_event ev{};
    // Events 0 keeps the listener registered but silent, so turning it back on needs only another
    // MOD. m_listening avoids repeating either change.
    ev.events = on ? static_cast<uint32_t>(EPOLLIN) : 0u;
    ev.data.fd = m_listener;
    ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, m_listener, &ev);
    m_listening = on;
}

// Blocks until stop or an epoll failure, and returns false if nothing is bound, setup failed or
// epoll_wait failed. With a soft descriptor limit of 1024 the cap is 960; limits of 128 or less
// give 64, and no limit gives 65536.
bool HttpGate::run() {
    if (m_listener < 0) {
        return false;
    }
    // Descriptors are the one resource a crowd of connections could exhaust: keep some for the store.
    rlimit lim{};
    if (::getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY) {
        m_maxConnections = lim.rlim_cur > 128 ? static_cast<size_t>(lim.rlim_cur) - 64 : 64;
    } else {
        m_maxConnections = 65536;
    }
    m_pool.reset(new ElasticTaskQueue(m_limits.minWorkers, m_limits.maxWorkers));

    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = m_wake;
    bool ok = ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &ev) == 0;
    ev.data.fd = m_listener;
    ok = ok && ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_listener, &ev) == 0;
    m_listening = ok;

    // 256 events per wait with a 100 ms timeout, so m_stop, sweep and the paused listener are
    // checked at least that often.
    epoll_event events[256];
    Clock::time_point lastSweep = Clock::now();
    while (ok && !m_stop) {
        int n = ::epoll_wait(m_epoll, events, 256, 100);
        if (n < 0 && errno != EINTR) {
            if (m_log) {
                m_log(std::string("connection watch failed: ") + std::strerror(errno));
            }
            ok = false;
            break;
        }
        for (int i = 0; i < n; ++i) {
            int fd = events[i].data.fd;
            if (fd == m_wake) {
                uint64_t count = 0;
                // Reading the eventfd resets its counter, so however many workers signalled, one
                // takeBack collects all their connections.
                ssize_t ignored = ::read(m_wake, &count, sizeof count);
                (void)ignored;
                takeBack();
            } else if (fd == m_listener) {
                accept();
            } else {
                auto it = m_waiting.find(fd);
                // A descriptor closed or dispatched earlier in the same batch is no longer in
                // m_waiting and is skipped.
                if (it == m_waiting.end()) {
                    continue;
                }
                // The copy keeps the Connection alive while close or dispatch removes it from
                // m_waiting.
                std::shared_ptr<Connection> c = it->second;
                if (c->state == Connection::State::Closing) {
                    drain(*c);
                } else {
                    readHead(*c);
                }
            }
        }
        Clock::time_point now = Clock::now();
        if (now - lastSweep >= std::chrono::milliseconds(50)) {
            sweep(now);
            lastSweep = now;
        }
        // Accepting resumes only below the connection cap and after any pause set by accept.
        if (!m_listening && m_open < m_maxConnections && now >= m_acceptPausedUntil) {
            watchListener(true);
        }
    }

    // Stop: no new connections, the waiting ones closed, the requests in hand finished.
    watchListener(false);
    ::close(m_listener);
    m_listener = -1;
    // Copied first because close erases from m_waiting. After the pool shuts down, takeBack closes
    // whatever the workers handed back, since m_stop is set.
    std::vector<std::shared_ptr<Connection>> waiting;
    for (auto& kv : m_waiting) {
        waiting.push_back(kv.second);
    }
    for (auto& c : waiting) {
        close(*c);
    }
    m_pool->shutdown();
    takeBack();
    return ok;
}

// Accepts until the listener reports EAGAIN or the cap is reached, which switches the listener
// off. EMFILE, ENFILE, ENOBUFS and ENOMEM pause accepting for 100 ms.
void HttpGate::accept() {
    for (;;) {
        if (m_open >= m_maxConnections) {
            watchListener(false);
            return;
        }
        sockaddr_storage ss{};
        socklen_t len = sizeof ss;
        int fd = ::accept4(m_listener, reinterpret_cast<sockaddr*>(&ss), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors or memory: pause accepting rather than spin on the listener.
                note("cannot accept: " + std::string(std::strerror(errno)), "-");
                watchListener(false);
                m_acceptPausedUntil = Clock::now() + std::chrono::milliseconds(100);
            }
            return;
        }
        auto c = std::make_shared<Connection>();
        c->fd = fd;
        c->address = addressText(ss, c->port);
        // With maxConnectionsPerAddress 8, a ninth open connection from one address is closed at
        // once without being counted.
        size_t& count = m_perAddress[c->address];
        if (count >= m_limits.maxConnectionsPerAddress) {
            ::close(fd);
            note("connection refused: too many open connections", c->address);
            continue;
        }
        ++count;
        ++m_open;
        // Until its first byte, a connection may sit idle for idleTimeout.
        c->deadline = Clock::now() + m_limits.idleTimeout;
        m_waiting[fd] = c;
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = fd;
        // The counts and m_waiting were updated first, so close undoes them all if epoll refuses
        // the descriptor.
        if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &ev) != 0) {
            close(*c);
        }
    }
}

void HttpGate::readHead(Connection& c) {
    char chunk[4096];
    for (;;) {
        // At most maxHeadBytes + 1 bytes are kept before checkHead, enough to see that a head is
        // too long without buffering more.
        size_t limit = m_limits.maxHeadBytes + 1;
        if (c.buffer.size() >= limit) {
            break; // more than a head may hold: refused below
        }
        size_t want = std::min(sizeof chunk, limit - c.buffer.size());
        ssize_t n = ::recv(c.fd, chunk, want, 0);
        if (n > 0) {
            if (c.buffer.empty()) {
                // Set only on the first byte, so a head trickled in slowly is still due
                // headTimeout after it began.
                c.deadline = Clock::now() + m_limits.headTimeout; // the head is due from its first byte
            }
            c.buffer.append(chunk, static_cast<size_t>(n));
            // A short read means the socket is likely empty, which saves a recv that would only
            // return EAGAIN.
            if (static_cast<size_t>(n) < want) {
                break;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        // recv returned 0 or a hard error.
        close(c); // the client went away (or the socket failed)
        return;
    }
    checkHead(c);
}

void HttpGate::checkHead(Connection& c) {
    // The head is the request line and the header lines up to the first line that is just CRLF
    // (where cpp-httplib stops reading it).
    const std::string& b = c.buffer;
    for (size_t i = c.scanned; i < b.size() && c.headLength == 0; ++i) {
        if (b[i] != '\n') {
            continue;
        }
        size_t length = i + 1 - c.lineStart;
        bool blank = c.lines > 0 && length == 2 && b[c.lineStart] == '\r';
        ++c.lines;
        c.lineStart = i + 1;
        if (blank) {
            c.headLength = i + 1;
        }
    }
    c.scanned = c.headLength ? c.headLength : b.size();
    // Lines other than the request line and the closing blank line; only complete lines are
    // counted. The example above gives 3 - 1 - 1 = 1.
    size_t headerLines = c.lines > 1 ? c.lines - 1 - (c.headLength ? 1 : 0) : 0;
    if (headerLines > m_limits.maxHeaderLines) {
        refuse(c, 431, "Request Header Fields Too Large", "too many header lines");
        return;
    }
    // A complete head may be at most maxHeadBytes. An incomplete one is refused once the buffer
    // reaches maxHeadBytes, since it could not end within the limit.
    if (c.headLength ? c.headLength > m_limits.maxHeadBytes : b.size() >= m_limits.maxHeadBytes) {
        refuse(c, 431, "Request Header Fields Too Large", "request head too large");
        return;
    }
    if (c.headLength) {
        // Looked up to get the owning shared_ptr that the worker task will hold.
        auto it = m_waiting.find(c.fd);
        if (it != m_waiting.end()) {
            dispatch(it->second);
        }
    }
}

void HttpGate::dispatch(std::shared_ptr<Connection> c) {
    ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, c->fd, nullptr);
    m_waiting.erase(c->fd);
    c->state = Connection::State::Serving;
    m_pool->enqueue([this, c] { serve(c); });
}

// On a worker thread.
void HttpGate::serve(const std::shared_ptr<Connection>& c) {
    // Runs on a worker thread and touches only this connection, the server and m_back; the socket
    // goes back to the epoll thread through takeBack.
    Connection& conn = *c;
    ++conn.requests;
    // With maxRequestsPerConnection 100, the 100th request is answered with the connection
    // closing; a stop in progress does the same.
    bool closeAfter = conn.requests >= m_limits.maxRequestsPerConnection || m_stop;
    bool closed = false;
    // Reset so that a request that produced no reply (status still 0) is never kept alive.
    t_lastStatus = 0;
    std::string rest;
    bool served;
    {
        // The request and its body must be read within headTimeout of serving starting.
        GateStream stream(conn, m_limits, Clock::now() + m_limits.headTimeout);
        served = m_server.serveOne(stream, closeAfter, closed);
        rest = stream.leftover();
    }
    // Bytes of a following pipelined request become the buffer for takeBack to examine.
    conn.buffer.swap(rest);
    // Kept alive only after a request that was read and answered well.
    conn.keepOpen = served && !closed && !closeAfter && t_lastStatus > 0 && t_lastStatus < 400;
    {
        std::lock_guard<std::mutex> lock(m_backMutex);
        m_back.push_back(c);
    }
    // Wakes the epoll thread to take the connection back.
    uint64_t one = 1;
    ssize_t ignored = ::write(m_wake, &one, sizeof one);
    (void)ignored;
}

// The list is swapped out under the lock so workers are blocked only briefly. Each connection is
// closed, or is rearmed as Waiting with a fresh scan. A rearmed connection gets idleTimeout if
// nothing is buffered and headTimeout if part of its next request already arrived.
void HttpGate::takeBack() {
    std::vector<std::shared_ptr<Connection>> back;
    {
        std::lock_guard<std::mutex> lock(m_backMutex);
        back.swap(m_back);
    }
    for (auto& c : back) {
        if (!c->keepOpen || m_stop) {
            close(*c);
            continue;
        }
        c->state = Connection::State::Waiting;
        c->resetHead();
        c->deadline = Clock::now() + (c->buffer.empty() ? m_limits.idleTimeout : m_limits.headTimeout);
        m_waiting[c->fd] = c;
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = c->fd;
        if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, c->fd, &ev) != 0) {
            close(*c);
            continue;
        }
        // Bytes already read will not raise an epoll event, so the carried-over head is checked at
        // once.
        if (!c->buffer.empty()) {
            checkHead(*c); // the next request may have come along with the last one
        }
    }
}

void HttpGate::sweep(Clock::time_point now) {
    // Collected first because refuse and close change m_waiting. Serving connections are not in
    // m_waiting, so requests in a worker are never timed out here.
    std::vector<std::shared_ptr<Connection>> late;
    for (auto& kv : m_waiting) {
        if (kv.second->deadline <= now) {
            late.push_back(kv.second);
        }
    }
    for (auto& c : late) {
        // A head begun but not finished gets 408; an idle connection, or a Closing one whose
        // second is up, is closed.
        if (c->state == Connection::State::Waiting && !c->buffer.empty()) {
            refuse(*c, 408, "Request Timeout", "request head too slow");
        } else {
            close(*c); // idle, or done closing
        }
    }
}

// The reply says Connection: close, and SHUT_WR sends FIN after it. The connection stays in
// m_waiting with epoll still watching input, so run passes further bytes to drain.
void HttpGate::refuse(Connection& c, int status, const char* reason, const char* what) {
    std::string body = std::string("{\"error\":\"") + what + "\"}";
    std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + reason +
                        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\nConnection: close\r\n\r\n" + body;
    // Best effort: the reply fits an empty send buffer; a client that reads nothing loses it.
    ssize_t ignored = ::send(c.fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    (void)ignored;
    ::shutdown(c.fd, SHUT_WR);
    // What the client still sends is read and dropped for a moment, so that the reply is not
    // lost to a reset; the connection is closed at the client's end, after a second, or once
    // kMaxDrained bytes were dropped.
    c.state = Connection::State::Closing;
    // Swapping with an empty string frees the buffer's capacity, not just its contents.
    std::string().swap(c.buffer);
    c.deadline = Clock::now() + std::chrono::seconds(1);
    note(std::to_string(status) + " " + what, c.address);
}

// Reads and drops at most 64 KiB. EAGAIN waits for more input or for the deadline in sweep, while
// the client closing or an error closes at once.
void HttpGate::drain(Connection& c) {
    const size_t kMaxDrained = 64 * 1024;
    char chunk[4096];
    while (c.drained < kMaxDrained) {
        ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            c.drained += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        close(c);
        return;
    }
    close(c);
}

void HttpGate::close(Connection& c) {
    // Calling this twice is harmless: the first call sets fd to -1.
    if (c.fd < 0) {
        return;
    }
    int fd = c.fd;
    c.fd = -1;
    // Copied because erasing from m_waiting may destroy the Connection.
    std::string address = c.address;
    ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
    ::close(fd);
    m_waiting.erase(fd); // may release c: nothing of it is used below
    auto it = m_perAddress.find(address);
    // The per-address entry disappears when its count reaches zero, so m_perAddress holds only
    // addresses with open connections.
    if (it != m_perAddress.end() && --it->second == 0) {
        m_perAddress.erase(it);
    }
    if (m_open > 0) {
        --m_open;
    }
}

// Rate-limited per message text: a repeat within a second of the last logged line is only counted.
// For three refusals 0.2 s apart, the first is logged and the next two are suppressed. The next
// one logged after a second ends with "and 2 more".
void HttpGate::note(const std::string& what, const std::string& address) {
    Clock::time_point now = Clock::now();
    Quiet& q = m_quiet[what];
    if (q.last != Clock::time_point{} && now - q.last < std::chrono::seconds(1)) {
        ++q.suppressed;
        return;
    }
    std::string line = what + " (" + address + ")";
    if (q.suppressed) {
        line += " and " + std::to_string(q.suppressed) + " more";
    }
    q.last = now;
    q.suppressed = 0;
    if (m_log) {
        m_log(line);
    }
}

} // namespace tsserver
