// The gateway of the game server: answers "/gateway/router" for the six methods of the game
// with compact JSON laid out as the game's reading rules expect.
//
// Every request is checked as a real server would: the app key, the MD5 signature over the
// method parameters (sorted by name, "name=value" joined by "&", wrapped in the app secret; the
// login and registration values percent-encoded as the game's GameManager::urlEncode does), a
// known session key for every method but the session call, and a logged-in session for the two
// points calls. A request that fails a check gets a reply without the key the game looks for.
#pragma once

#include "ServerConfig.h"
#include "Store.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tsserver {

struct GatewayReply {
    int httpStatus = 200;
    std::string body;
    std::string logLine; // what may be logged: method and outcome, never a secret, password or key
};

// Sessions live in the store (by the SHA-256 of their key), so a restart logs no one out; a
// session unused for kSessionIdle is refused like an unknown one.
class Gateway {
  public:
    // clock: seconds since the epoch (the wall clock unless a test sets another).
    Gateway(const ServerConfig& config, Store& store, std::function<int64_t()> clock = nullptr);

    // rawQuery: the text after "?" in the request target, still percent-encoded; clientAddress:
    // the peer's address, by which anonymous sessions are counted.
    GatewayReply handle(const std::string& rawQuery, const std::string& clientAddress = std::string());

    // Sessions known now, all or only those not logged in (for tests).
    size_t sessionCount(bool anonymousOnly = false);

    // Limits. Anonymous sessions (opened with the key and secret every copy of the game carries)
    // are capped in number, overall and per address (ServerConfig); logged-in sessions are not,
    // and end only when unused for kSessionIdle.
    static constexpr int64_t kMaxUpload = 1000000;
    static constexpr int64_t kSessionIdle = 30LL * 24 * 3600; // seconds
    // Expired and surplus anonymous sessions are pruned once every this many new sessions.
    static constexpr unsigned kPruneEvery = 256;

  private:
    GatewayReply session(const std::map<std::string, std::string>& p, const std::string& clientAddress);
    GatewayReply loginState(const std::string& key);
    GatewayReply login(const std::string& key, const std::map<std::string, std::string>& p);
    GatewayReply registration(const std::map<std::string, std::string>& p);
    GatewayReply points(const std::string& key);
    GatewayReply upload(const std::string& key, const std::map<std::string, std::string>& p);

    bool touchSession(const std::string& key, std::string* account);

    ServerConfig m_config;
    Store& m_store;
    std::function<int64_t()> m_clock;
    std::atomic<unsigned> m_newSessions{0};
};

// Helpers, public for tests.
// Splits and decodes a query ("+" is a space, %XX a byte). False on a malformed escape or a
// repeated name.
bool parseQuery(const std::string& raw, std::map<std::string, std::string>& out);
// The game's GameManager::urlEncode: letters and digits kept, white space to "+",
// "." and "_" kept, every other byte as %XX in upper case.
std::string urlEncode(const std::string& text);
// An e-mail address (local@domain.tld) or a mainland mobile number (11 digits, 1[3-9]...).
bool isAccountName(const std::string& account);
// Number of characters of a UTF-8 text, or -1 when it is not valid UTF-8.
int utf8Length(const std::string& text);

} // namespace tsserver
