// Tangseng-server: the game server (see Gateway.h and README).
#include "Gateway.h"
#include "HttpGate.h"
#include "HttpWorkers.h"
#include "ServerConfig.h"
#include "Store.h"

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace {

// Request handlers and the gate call logLine from several threads at once; the lock keeps each
// stamped line whole on stdout.
std::mutex g_logMutex;
// Set once from the configuration before the gate or any other thread exists, so it is read
// without the lock.
bool g_quiet = false;

void logLine(const std::string& line) {
    if (g_quiet) {
        return;
    }
    std::lock_guard<std::mutex> lock(g_logMutex);
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // localtime_r rather than localtime, because several threads may stamp lines at the same
    // moment.
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    std::fprintf(stdout, "%s %s\n", stamp, line.c_str());
    // Flushed line by line, since stdout piped to a file or script is otherwise buffered and lines
    // would appear late.
    std::fflush(stdout);
}

// Writes path.tmp and then renames it over path, so a reader polling the port file sees either no
// file or the complete number, never a partial one.
bool writePortFile(const std::string& path, int port) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) {
            return false;
        }
        out << port << "\n";
        if (!out) {
            return false;
        }
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv) {
    tsserver::ServerConfig config;
    std::string err;
    // 2 means help was asked for (usage on stdout, exit 0); any other nonzero result is an error
    // (message and usage on stderr, exit 2).
    int rc = tsserver::parseCommandLine(argc, argv, config, err);
    if (rc == 2) {
        std::fputs(tsserver::usageText(), stdout);
        return 0;
    }
    if (rc != 0) {
        std::fprintf(stderr, "tangseng-server: %s\n%s", err.c_str(), tsserver::usageText());
        return 2;
    }
    g_quiet = config.quiet;

    // SIGINT and SIGTERM stop the server cleanly; they are taken by a thread of their own.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before any other thread is started, so every thread inherits the mask and only the
    // sigwait in signalThread receives these signals.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client already closed then fails with an error instead of
    // killing the process.
    std::signal(SIGPIPE, SIG_IGN);

    tsserver::Store store;
    if (!store.open(config.dataFile, err)) {
        std::fprintf(stderr, "tangseng-server: %s\n", err.c_str());
        return 1;
    }
    tsserver::Gateway gateway(config, store);

    tsserver::RequestServer server;
    server.set_payload_max_length(64 * 1024);

    // Hostile clients: every head is read by the gate within fixed bounds before a worker sees it,
    // and one address holds only a few connections. The pool grows past its size while requests
    // wait for a worker, up to a ceiling.
    tsserver::GateLimits limits;
    limits.headTimeout = std::chrono::seconds(config.headTimeout);
    limits.maxConnectionsPerAddress = static_cast<size_t>(config.connectionsPerAddress);
    limits.minWorkers = static_cast<size_t>(config.threads);
    limits.maxWorkers = tsserver::maxWorkerThreads(config.threads);
    tsserver::HttpGate gate(server, limits, logLine);

    // The query is everything after the first '?'; a target without one gives an empty query. GET
    // and POST share this handler and only the target's query is read.
    auto route = [&gateway](const httplib::Request& req, httplib::Response& res) {
        size_t q = req.target.find('?');
        std::string query = q == std::string::npos ? std::string() : req.target.substr(q + 1);
        tsserver::GatewayReply reply = gateway.handle(query, req.remote_addr);
        res.status = reply.httpStatus;
        res.set_content(reply.body, "application/json");
        logLine(req.method + " " + reply.logLine);
    };
    server.Get("/gateway/router", route);
    server.Post("/gateway/router", route);
    // An exception escaping a handler becomes a 500 with a JSON error body instead of ending the
    // connection without a reply.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content("{\"error\":\"server error\"}", "application/json");
    });

    // The returned port, not config.port, is what the port file and the start-up line report; a
    // negative value means the bind failed.
    int port = gate.bind(config.address, config.port, err);
    if (port < 0) {
        std::fprintf(stderr, "tangseng-server: %s\n", err.c_str());
        return 1;
    }
    if (!config.portFile.empty() && !writePortFile(config.portFile, port)) {
        std::fprintf(stderr, "tangseng-server: cannot write %s\n", config.portFile.c_str());
        return 1;
    }
    logLine("tangseng-server listening on http://" + config.address + ":" + std::to_string(port) +
            "/gateway/router (" + std::to_string(store.accountCount()) + " accounts in " + config.dataFile +
            ")");

    std::thread signalThread([&gate, stopSignals] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        gate.stop();
    });

    bool listened = gate.run();

    // Wake the signal thread if the server stopped on its own.
    pthread_kill(signalThread.native_handle(), SIGTERM);
    signalThread.join();
    store.close();
    logLine("tangseng-server stopped");
    return listened ? 0 : 1;
}
