/*
 * Helpers for driving the built server from tests. signedQuery builds a signed gateway query.
 * ServerProcess forks the binary, learns its ephemeral port from a port file and reaps the child
 * when stopping it. Requests go either through httplib (httpGet) or over raw sockets bound to a
 * chosen loopback address (connectFrom, exchange, httpFrom), and jsonString and jsonNumber pull
 * fields out of compact JSON by plain text search. Each GatewayClient method sends one signed call
 * with its stored sessionKey, keeps the reply in last and returns a single field. openSession must
 * succeed before the calls that need a session.
 */
#include "ServerTestKit.h"

#include "Crypto.h"
#include "Gateway.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef TS_SERVER_BINARY
#error "TS_SERVER_BINARY must name the built tangseng-server"
#endif

namespace servertest {

const char* const kAppKey = "61d4cb0fb39599037eaa74b757456625";
const char* const kAppSecret = "bdb28dec52593e221d0c15f72f83498b";

// done() is asked once more after the deadline, so a condition that became true during the last
// sleep still counts.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
               std::chrono::milliseconds step) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(step);
    }
    return done();
}

// The signed text is the secret, then the parameters sorted by key as k=v joined with &, then the
// secret again. With secret S and params {b:2, a:1}, that gives "Sa=1&b=2S", hashed to MD5 hex.
// For duplicate keys, the map keeps the first value in the signature, while the query carries all
// of them. The timestamp comes from the real clock.
std::string signedQuery(const std::string& method, const std::string& sessionKey,
                        const std::vector<std::pair<std::string, std::string>>& params,
                        const std::string& secret, const std::string& appKey) {
    bool encode = method == "org.zerantu.user.login" || method == "org.zerantu.user.register";
    std::map<std::string, std::string> sorted(params.begin(), params.end());
    std::string text = secret;
    bool first = true;
    for (const auto& kv : sorted) {
        text += first ? "" : "&";
        first = false;
        text += kv.first + "=" + (encode ? tsserver::urlEncode(kv.second) : kv.second);
    }
    text += secret;
    std::string q = "app_key=" + appKey + "&method=" + method;
    if (!sessionKey.empty()) {
        q += "&session_key=" + tsserver::urlEncode(sessionKey);
    }
    q += "&timestamp=" + std::to_string(static_cast<long>(std::time(nullptr)));
    q += "&v=v1.0&format=json&sign_method=md5&sign=" + tsserver::md5HexOf(text);
    for (const auto& kv : params) {
        q += "&" + kv.first + "=" + tsserver::urlEncode(kv.second);
    }
    return q;
}

ServerProcess::ServerProcess(std::string dataFile, std::vector<std::string> extraArgs)
    : m_dataFile(std::move(dataFile)), m_extraArgs(std::move(extraArgs)) {
    m_portFile = m_dataFile + ".port";
}

ServerProcess::~ServerProcess() {
    if (m_pid > 0) {
        kill(SIGKILL);
    }
}

// A stale port file is removed first so that an old port is never read. Port 0 lets the server
// pick a free one and write it to the port file.
bool ServerProcess::start() {
    std::remove(m_portFile.c_str());
    std::vector<std::string> args = {TS_SERVER_BINARY, "--address", "127.0.0.1",   "--port",   "0",
                                     "--data",         m_dataFile,  "--port-file", m_portFile, "--quiet"};
    args.insert(args.end(), m_extraArgs.begin(), m_extraArgs.end());
    pid_t pid = fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // _exit leaves the parent's atexit handlers and stdio buffers alone when exec fails.
        _exit(127);
    }
    m_pid = pid;
    bool exited = false;
    bool listening = waitUntil([&] {
        std::ifstream in(m_portFile);
        int port = 0;
        if (in >> port && port > 0) {
            m_port = port;
            return true;
        }
        int status = 0;
        // A child that has already exited, for example with 127 after a failed exec, is reaped
        // here by WNOHANG, so start gives up without waiting out the 10 s.
        exited = waitpid(m_pid, &status, WNOHANG) == m_pid;
        return exited;
    });
    if (listening && !exited) {
        return true;
    }
    if (exited) {
        // The child is already reaped, so it is only forgotten. A child that is still running but
        // never wrote a port is killed.
        m_pid = -1;
    } else {
        kill(SIGKILL);
    }
    return false;
}

// The blocking waitpid reaps the child, and m_pid = -1 turns later kill and stop calls, and the
// destructor, into no-ops.
void ServerProcess::kill(int signal) {
    if (m_pid <= 0) {
        return;
    }
    ::kill(m_pid, signal);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

// SIGTERM is followed by up to 10 s of polling. A normal exit returns its status, for example 0. A
// signal death returns -1, and a timeout falls back to SIGKILL and also returns -1.
int ServerProcess::stop() {
    if (m_pid <= 0) {
        return -1;
    }
    ::kill(m_pid, SIGTERM);
    int status = 0;
    if (!waitUntil([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; })) {
        kill(SIGKILL);
        return -1;
    }
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// With post set, the query still travels in the URL and the form body is empty. A request with no
// response leaves status at 0.
HttpReply httpGet(int port, const std::string& query, bool post) {
    httplib::Client cli("127.0.0.1", port);
    cli.set_connection_timeout(5, 0);
    cli.set_read_timeout(10, 0);
    std::string target = "/gateway/router?" + query;
    auto res =
        post ? cli.Post(target.c_str(), "", "application/x-www-form-urlencoded") : cli.Get(target.c_str());
    HttpReply r;
    if (res) {
        r.status = res->status;
        r.body = res->body;
    }
    return r;
}

// local keeps port 0, so bind picks an ephemeral port on the given source address. Any failed step
// closes the socket and returns -1.
int connectFrom(const std::string& source, int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port));
    if (::inet_pton(AF_INET, source.c_str(), &local.sin_addr) != 1 ||
        ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

RawReply exchange(int fd, const std::string& bytes, int waitMs) {
    RawReply r;
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of
        // SIGPIPE.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break; // the server stopped taking it: what it answered is read below
        }
        sent += static_cast<size_t>(n);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        // Running out of time returns what was read, with closed left false. Only end of stream or
        // a receive error sets closed.
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            return r;
        }
        char buf[4096];
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) {
            r.closed = true;
            return r;
        }
        r.text.append(buf, static_cast<size_t>(n));
    }
}

// A zero poll timeout makes this a check, not a wait. MSG_PEEK leaves pending data unread: data
// gives n > 0 and false, end of stream gives 0, and an error other than would-block, such as a
// reset, also counts as ended.
bool endedByServer(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) {
        return false;
    }
    char c;
    ssize_t n = ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// For "HTTP/1.1 200 OK", the three characters at offset 9 give 200. Text shorter than 12
// characters cannot hold three digits.
int statusOf(const std::string& rawReply) {
    if (rawReply.compare(0, 9, "HTTP/1.1 ") != 0 || rawReply.size() < 12) {
        return 0;
    }
    return std::atoi(rawReply.substr(9, 3).c_str());
}

HttpReply httpFrom(const std::string& source, int port, const std::string& query) {
    HttpReply reply;
    int fd = connectFrom(source, port);
    if (fd < 0) {
        return reply;
    }
    // Connection: close makes the server end the stream, so exchange returns on closed instead of
    // waiting out the 10 s.
    RawReply raw = exchange(fd, "GET /gateway/router?" + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Connection: close\r\n\r\n", 10000);
    ::close(fd);
    reply.status = statusOf(raw.text);
    size_t body = raw.text.find("\r\n\r\n");
    if (reply.status != 0 && body != std::string::npos) {
        // The body is whatever follows the first blank line, as sent.
        reply.body = raw.text.substr(body + 4);
    }
    return reply;
}

// The first "key":" match wins, and the value runs to the next quote. For {"uuid":"ab12"} and key
// uuid, that gives ab12. A missing key or a missing closing quote gives "".
std::string jsonString(const std::string& body, const std::string& key) {
    std::string k = "\"" + key + "\":\"";
    size_t p = body.find(k);
    if (p == std::string::npos) {
        return "";
    }
    size_t s = p + k.size();
    size_t e = body.find('"', s);
    return e == std::string::npos ? "" : body.substr(s, e - s);
}

long long jsonNumber(const std::string& body, const std::string& key, long long absent) {
    std::string k = "\"" + key + "\":";
    size_t p = body.find(k);
    if (p == std::string::npos) {
        return absent;
    }
    // atoll reads the leading digits after the colon, so {"Integral":150} gives 150.
    return std::atoll(body.c_str() + p + k.size());
}

bool GatewayClient::openSession(const std::string& previous) {
    last =
        httpGet(m_port, signedQuery("org.zerantu.user.session", "", {{"uuid", previous}, {"time", "365"}}));
    std::string key = jsonString(last.body, "uuid");
    // Only a 32-character key is accepted. Otherwise sessionKey keeps its old value.
    if (key.size() != 32) {
        return false;
    }
    sessionKey = key;
    return true;
}

int GatewayClient::loginState() {
    last = httpGet(m_port, signedQuery("org.zerantu.user.loginauth", sessionKey, {{"login_method", "1"}}));
    return static_cast<int>(jsonNumber(last.body, "status"));
}

std::string GatewayClient::login(const std::string& user, const std::string& pwd) {
    // Login and registration go by POST. Their values are URL-encoded inside the signature too.
    last = httpGet(m_port,
                   signedQuery("org.zerantu.user.login", sessionKey,
                               {{"user_name", user}, {"pwd", pwd}, {"login_status", "1"}}),
                   true);
    return jsonString(last.body, "code");
}

std::string GatewayClient::registerAccount(const std::string& account, const std::string& pwd) {
    last = httpGet(m_port,
                   signedQuery("org.zerantu.user.register", sessionKey,
                               {{"account", account}, {"pwd", pwd}, {"website_id", "zerantu"}}),
                   true);
    return jsonString(last.body, "code");
}

long long GatewayClient::points() {
    // The reply's Integral field is read, with -1 when it is absent.
    last = httpGet(m_port, signedQuery("org.zerantu.user.integral", sessionKey, {{"date", "20140601"}}));
    return jsonNumber(last.body, "Integral");
}

// The amount is sent as decimal text, and the total in the reply's Integral field is returned.
long long GatewayClient::upload(long long amount) {
    last = httpGet(m_port, signedQuery("org.zerantu.user.upIntegral", sessionKey,
                                       {{"integral", std::to_string(amount)}}));
    return jsonNumber(last.body, "Integral");
}

} // namespace servertest
