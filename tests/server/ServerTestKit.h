// Test helpers for the game server: signed request composition (as the game composes them),
// a running server process on 127.0.0.1 with an ephemeral port, and a small HTTP client.
#pragma once

#include <httplib.h>

#include "ScratchDir.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace servertest {

extern const char* const kAppKey;
extern const char* const kAppSecret;

// Asks done() every `step` until it holds or `limit` has passed (and once more at the end); true
// when it held. What a test waits for (a server that took its connections, a closed connection, a
// finished call) is polled this way, with a deadline of seconds, never slept for a fixed time.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10),
               std::chrono::milliseconds step = std::chrono::milliseconds(10));

// A fresh scratch directory under the system temp dir, removed by the destructor.
class ScratchDir : public tstest::ScratchDir {
  public:
    ScratchDir() : tstest::ScratchDir("tsserver") {}
    std::string file(const std::string& name) const { return path() + "/" + name; }
};

// Builds the query of a call: common parameters in the protocol's order, then the method parameters
// in URL order; values percent-encoded; the signature over the sorted method parameters
// (values encoded for the login and registration calls).
std::string signedQuery(const std::string& method, const std::string& sessionKey,
                        const std::vector<std::pair<std::string, std::string>>& params,
                        const std::string& secret = kAppSecret, const std::string& appKey = kAppKey);

// The server binary run as a child process.
class ServerProcess {
  public:
    explicit ServerProcess(std::string dataFile, std::vector<std::string> extraArgs = {});
    ~ServerProcess();
    bool start();          // waits until the port file appears (at most 10 s)
    void kill(int signal); // sends the signal and reaps the process
    int stop();            // SIGTERM, returns the exit status (-1 if it did not exit normally)
    int port() const { return m_port; }
    bool running() const { return m_pid > 0; }

  private:
    std::string m_dataFile;
    std::vector<std::string> m_extraArgs;
    std::string m_portFile;
    pid_t m_pid = -1;
    int m_port = 0;
};

struct HttpReply {
    int status = 0; // 0: no reply
    std::string body;
};

HttpReply httpGet(int port, const std::string& query, bool post = false);

// One client of the gateway with its own session.
class GatewayClient {
  public:
    explicit GatewayClient(int port) : m_port(port) {}
    std::string sessionKey;
    bool openSession(const std::string& previous = "12345");
    int loginState();                                                   // status digit, -1 without one
    std::string login(const std::string& user, const std::string& pwd); // code text, "" without one
    std::string registerAccount(const std::string& account, const std::string& pwd);
    long long points();                 // -1 without "Integral"
    long long upload(long long amount); // new total, -1 without "Integral"
    HttpReply last;

  private:
    int m_port;
};

// Raw connections from a chosen loopback address (127.0.0.2, 127.0.0.3 ... are distinct clients).
// A blocking socket bound to source and connected to 127.0.0.1:port, or -1.
int connectFrom(const std::string& source, int port);
// Sends bytes (as far as the server takes them), then reads until the server closes or waitMs
// pass. closed: the server ended the connection (end of stream or reset).
struct RawReply {
    std::string text;
    bool closed = false;
};
RawReply exchange(int fd, const std::string& bytes, int waitMs = 3000);
// Whether the server has ended the connection (end of stream or reset) with nothing left to read;
// does not wait.
bool endedByServer(int fd);
// A gateway call from a chosen address, on a connection of its own.
HttpReply httpFrom(const std::string& source, int port, const std::string& query);
// The status of a raw reply's status line, 0 without one.
int statusOf(const std::string& rawReply);

// Reading helpers on the compact JSON the server sends.
std::string jsonString(const std::string& body, const std::string& key);
long long jsonNumber(const std::string& body, const std::string& key, long long absent = -1);

} // namespace servertest
