// tangseng-hostile-load: hostile clients against a running tangseng-server on this machine, with a
// normal player's calls timed alongside (see hostile-load.sh, which starts the server and reads
// its peak memory). Loopback only; every phase ends by itself.
//
//   tangseng-hostile-load --port N endless [CLIENTS [SECONDS]]
//       CLIENTS clients (127.0.0.2, 127.0.0.3 ...) send request heads that never end, as fast as
//       the server takes them (half of them valid 8 KB header lines, half one endless line),
//       reconnecting whenever the server ends one; a player at 127.0.0.200 calls once a second.
//   tangseng-hostile-load --port N slow [CONNECTIONS [SECONDS]]
//       CONNECTIONS connections from 127.0.0.2 each send one byte every 1.5 s (one the server
//       ends is opened again 1.5 s later); a player at 127.0.0.3 calls twice a second.
// Prints the player's calls: answered, failed, slowest.
#include "Crypto.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kAppKey = "61cbe7cb4b76f3f858e94a698e78d662";
const char* const kAppSecret = "bd820969f0157f77eed4b3c121f323d4";

int g_port = 0;

int connectFrom(const std::string& source, bool nonBlocking) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, source.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(g_port));
    ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        (::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0 && errno != EINPROGRESS)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string sessionTarget() {
    std::string text = std::string(kAppSecret) + "time=365&uuid=12345" + kAppSecret;
    return "/gateway/router?app_key=" + std::string(kAppKey) + "&method=org.zerantu.user.session&timestamp=" +
           std::to_string(static_cast<long>(std::time(nullptr))) +
           "&v=v1.0&format=json&sign_method=md5&sign=" + tsserver::md5HexOf(text) + "&uuid=12345&time=365";
}

// The player: one session call on a connection of its own; true when a uuid came back.
bool playerCall(const std::string& source) {
    int fd = connectFrom(source, false);
    if (fd < 0) {
        return false;
    }
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string req = "GET " + sessionTarget() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    std::string reply;
    if (::send(fd, req.data(), req.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(req.size())) {
        char buf[4096];
        ssize_t n;
        while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) {
            reply.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return reply.compare(0, 12, "HTTP/1.1 200") == 0 && reply.find("\"uuid\":\"") != std::string::npos;
}

struct PlayerStats {
    int answered = 0;
    int failed = 0;
    double slowest = 0;
};

PlayerStats playUntil(const std::string& source, Clock::time_point end, std::chrono::milliseconds every) {
    PlayerStats s;
    while (Clock::now() < end) {
        auto start = Clock::now();
        bool ok = playerCall(source);
        double took = std::chrono::duration<double>(Clock::now() - start).count();
        (ok ? s.answered : s.failed) += 1;
        s.slowest = std::max(s.slowest, took);
        std::this_thread::sleep_until(start + every);
    }
    return s;
}

void report(const char* what, const PlayerStats& s) {
    std::printf("%s: player calls answered %d, failed %d, slowest %.3f s\n", what, s.answered, s.failed, s.slowest);
}

int endless(int clients, int seconds) {
    auto end = Clock::now() + std::chrono::seconds(seconds);
    std::atomic<long long> sentBytes{0}, connections{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&, i] {
            std::string source = "127.0.0." + std::to_string(2 + i);
            bool oneLine = i % 2 == 1;
            std::string line = oneLine ? std::string(8192, 'x') : "X-Endless: " + std::string(8192, 'e') + "\r\n";
            while (Clock::now() < end) {
                int fd = connectFrom(source, false);
                if (fd < 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    continue;
                }
                ++connections;
                timeval tv{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
                std::string start = "GET /gateway/router HTTP/1.1\r\nHost: 127.0.0.1\r\n";
                if (oneLine) {
                    start += "X-Endless: ";
                }
                ::send(fd, start.data(), start.size(), MSG_NOSIGNAL);
                while (Clock::now() < end) {
                    ssize_t n = ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
                    if (n <= 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                        break; // ended by the server
                    }
                    sentBytes += n > 0 ? n : 0;
                }
                ::close(fd);
            }
        });
    }
    PlayerStats s = playUntil("127.0.0.200", end, std::chrono::milliseconds(1000));
    for (auto& t : threads) {
        t.join();
    }
    std::printf("endless heads: %d clients for %d s, %lld connections, %.1f MB handed to the kernel\n", clients,
                seconds, connections.load(), static_cast<double>(sentBytes.load()) / (1024 * 1024));
    report("endless heads", s);
    return s.failed == 0 && s.answered > 0 ? 0 : 1;
}

int slow(int count, int seconds) {
    auto end = Clock::now() + std::chrono::seconds(seconds);
    std::atomic<bool> done{false};
    std::atomic<long long> opened{0}, ended{0};
    std::thread dribbler([&] {
        // Each connection: a head begun, then one more byte every 1.5 s.
        std::vector<int> fds(static_cast<size_t>(count), -1);
        std::vector<Clock::time_point> next(fds.size(), Clock::now());
        while (!done) {
            auto now = Clock::now();
            for (size_t i = 0; i < fds.size(); ++i) {
                if (fds[i] < 0) {
                    if (now < next[i]) {
                        continue; // a slow client comes back 1.5 s after it was ended
                    }
                    fds[i] = connectFrom("127.0.0.2", true);
                    if (fds[i] >= 0) {
                        ++opened;
                        next[i] = now; // the first byte at once
                    }
                    continue;
                }
                char c;
                ssize_t r = ::recv(fds[i], &c, 1, MSG_DONTWAIT);
                if (r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOTCONN)) {
                    ::close(fds[i]);
                    fds[i] = -1;
                    ++ended;
                    next[i] = now + std::chrono::milliseconds(1500);
                    continue;
                }
                if (now >= next[i]) {
                    ::send(fds[i], "G", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                    next[i] = now + std::chrono::milliseconds(1500);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        int open = 0;
        for (int fd : fds) {
            open += fd >= 0;
            if (fd >= 0) {
                ::close(fd);
            }
        }
        std::printf("slow clients: %d connections from 127.0.0.2 for %d s, %lld opened, %lld ended by the server, "
                    "%d held by the client at the end\n",
                    count, seconds, opened.load(), ended.load(), open);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // let them connect
    PlayerStats s = playUntil("127.0.0.3", end, std::chrono::milliseconds(500));
    done = true;
    dribbler.join();
    report("slow clients", s);
    return s.failed == 0 && s.answered > 0 && s.slowest < 1.0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[1], "--port") != 0) {
        std::fprintf(stderr, "usage: %s --port N endless|slow [COUNT [SECONDS]]\n", argv[0]);
        return 2;
    }
    g_port = std::atoi(argv[2]);
    std::string mode = argv[3];
    int count = argc > 4 ? std::atoi(argv[4]) : (mode == "endless" ? 20 : 300);
    int seconds = argc > 5 ? std::atoi(argv[5]) : (mode == "endless" ? 30 : 20);
    if (g_port <= 0 || count <= 0 || count > 1000 || seconds <= 0 || seconds > 600) {
        std::fprintf(stderr, "bad port, count (1-1000) or seconds (1-600)\n");
        return 2;
    }
    if (mode == "endless") {
        return endless(std::min(count, 250), seconds);
    }
    if (mode == "slow") {
        return slow(count, seconds);
    }
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
}
