// A small program for the ThreadSanitizer suppression test, built only with the sanitizer: the
// request front of tangseng-server (its gate and worker pool, cpp-httplib's dispatch) and the
// same suppressions, serving one handler that bumps a counter without a lock, on purpose, while
// several clients call it at once. The sanitizer must report that race on standard error.
//   server_race_probe
// It prints "race probe: N of M requests answered" at the end; the exit status is the
// sanitizer's (66 after a report) when every request was answered, else 1.
#include "HttpGate.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

long g_unguarded = 0;

// The planted race: every worker thread writes this counter, no lock held. The pause keeps the
// handlers of concurrent requests overlapping.
__attribute__((noinline)) void plantedRaceInRequestHandler(httplib::Response& res) {
    ++g_unguarded;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    long seen = g_unguarded;
    res.set_content("{\"seen\":" + std::to_string(seen) + "}", "application/json");
}

} // namespace

int main() {
    std::signal(SIGPIPE, SIG_IGN);
    tsserver::RequestServer server;
    tsserver::GateLimits limits;
    tsserver::HttpGate gate(server, limits, [](const std::string&) {});
    server.Get("/race",
               [](const httplib::Request&, httplib::Response& res) { plantedRaceInRequestHandler(res); });

    std::string err;
    int port = gate.bind("127.0.0.1", 0, err);
    if (port < 0) {
        std::fprintf(stderr, "race probe: %s\n", err.c_str());
        return 1;
    }
    std::thread serving([&gate] { gate.run(); });

    const int kClients = 8, kRequests = 25;
    std::atomic<int> answered{0};
    std::atomic<int> ready{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&] {
            ++ready;
            while (ready < kClients) {
                std::this_thread::yield();
            }
            for (int n = 0; n < kRequests; ++n) {
                httplib::Client cli("127.0.0.1", port);
                cli.set_connection_timeout(5, 0);
                cli.set_read_timeout(10, 0);
                auto res = cli.Get("/race");
                answered += res && res->status == 200;
            }
        });
    }
    for (std::thread& t : clients) {
        t.join();
    }
    gate.stop();
    serving.join();
    std::fprintf(stderr, "race probe: %d of %d requests answered\n", answered.load(), kClients * kRequests);
    return answered == kClients * kRequests ? 0 : 1;
}
