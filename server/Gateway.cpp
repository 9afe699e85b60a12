/*
 * Answers the six gateway calls from one query string. handle decodes the query into a map sorted
 * by name and checks, in order, the method name, app key, timestamp form and MD5 signature. It
 * then routes to one private handler per method, and every call except the session call must first
 * present a live session key. Sessions, accounts and points all live in the Store, keyed by the
 * SHA-256 hex of the session key. The gateway itself keeps only a counter of new sessions, which
 * paces pruning. Replies are built by error and ok, which also write a log line holding only the
 * method, status and outcome.
 */
#include "Gateway.h"

#include "Crypto.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <ctime>

namespace tsserver {

namespace {

// These exact strings are the only accepted "method" values; any other value is refused with 400
// before the app key is even looked at.
const char* const kSessionMethod = "org.zerantu.user.session";
const char* const kLoginStateMethod = "org.zerantu.user.loginauth";
const char* const kLoginMethod = "org.zerantu.user.login";
const char* const kRegisterMethod = "org.zerantu.user.register";
const char* const kPointsMethod = "org.zerantu.user.integral";
const char* const kUploadMethod = "org.zerantu.user.upIntegral";

// Common parameters: not signed.
bool isCommonParameter(const std::string& name) {
    // These names are left out of the signed text; every other parameter, including names no
    // handler reads, is signed.
    return name == "app_key" || name == "method" || name == "session_key" || name == "timestamp" ||
           name == "v" || name == "format" || name == "sign_method" || name == "sign";
}

// Replies the game reads. None of the error texts contains a key the game looks for
// ("uuid", "status", "code", "Integral").
GatewayReply error(int status, const char* what, const std::string& method) {
    // The body is {"error":"what"} and the log line is "method status what", with "-" for a method
    // not yet known, e.g. "- 400 bad request". upload also calls this with status 200.
    GatewayReply r;
    r.httpStatus = status;
    r.body = std::string("{\"error\":\"") + what + "\"}";
    r.logLine = (method.empty() ? std::string("-") : method) + " " + std::to_string(status) + " " + what;
    return r;
}

GatewayReply ok(const std::string& body, const std::string& method, const std::string& outcome) {
    // Always HTTP 200; outcome goes only into the log line, never into the body.
    GatewayReply r;
    r.httpStatus = 200;
    r.body = body;
    r.logLine = method + " 200 " + outcome;
    return r;
}

// Error codes of the registration dialog's messages and the login rule.
const char* const kCodeOk = "0";
// These are sent as strings in a 200 reply's "code" field, e.g. codeReply(kCodeBadLogin) gives
// {"code":"100001"}.
const char* const kCodeBadLogin = "100001";
const char* const kCodeBadPassword = "100003";
const char* const kCodeBadAccount = "100004";
const char* const kCodeAccountExists = "100005";

std::string codeReply(const char* code) {
    return std::string("{\"code\":\"") + code + "\"}";
}

// Takes an optional leading '-' and then only ASCII digits, with no '+' or spaces. Twelve
// characters at most keeps v below 10^12, so v * 10 cannot overflow. The range is checked after
// the sign is applied, and out is written only on success. Example: "007" with range 0..10 gives
// 7; "-" alone and "1e3" fail.
bool parseDecimal(const std::string& text, int64_t minValue, int64_t maxValue, int64_t& out) {
    if (text.empty() || text.size() > 12) {
        return false;
    }
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-') {
        negative = true;
        i = 1;
        if (text.size() == 1) {
            return false;
        }
    }
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        v = v * 10 + (text[i] - '0');
    }
    if (negative) {
        v = -v;
    }
    if (v < minValue || v > maxValue) {
        return false;
    }
    out = v;
    return true;
}

// Returns -1 for any character that is not a hexadecimal digit; either case is accepted.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// '+' becomes a space and %XX becomes one byte, which may be any value including NUL. A '%' needs
// two more characters: for "a%2" (size 3, '%' at 1), 1 + 2 >= 3 fails. On failure out keeps what
// was decoded so far.
bool decode(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            if (i + 2 >= in.size()) {
                return false;
            }
            int hi = hexValue(in[i + 1]), lo = hexValue(in[i + 2]);
            if (hi < 0 || lo < 0) {
                return false;
            }
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return true;
}

} // namespace

// The loop runs while pos <= size so the text after the last '&' is also read. Empty pieces, as in
// "a=1&&b=2" or a trailing '&', are skipped. A piece without '=' decodes whole as the name and
// gets an empty value. An empty name, as in "=x", fails. So does a name repeated after decoding,
// e.g. "a=1&%61=2". An empty query yields true with an empty map.
bool parseQuery(const std::string& raw, std::map<std::string, std::string>& out) {
    out.clear();
    size_t pos = 0;
    while (pos <= raw.size()) {
        size_t amp = raw.find('&', pos);
        if (amp == std::string::npos) {
            amp = raw.size();
        }
        std::string pair = raw.substr(pos, amp - pos);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            std::string name, value;
            if (!decode(pair.substr(0, eq), name)) {
                return false;
            }
            if (eq != std::string::npos && !decode(pair.substr(eq + 1), value)) {
                return false;
            }
            if (name.empty() || !out.emplace(name, value).second) {
                return false;
            }
        }
        pos = amp + 1;
    }
    return true;
}

// Bytes are taken unsigned, so high bytes index kHex correctly, e.g. 0xE4 gives "%E4". Each of the
// six whitespace characters becomes '+', and '-' and '~' are escaped, e.g. "a-b c" gives
// "a%2Db+c". handle signs login and registration values in this form, so any change here changes
// which signatures match.
std::string urlEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') {
            out.push_back('+');
        } else if (c == '.' || c == '_') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

bool isAccountName(const std::string& account) {
    // The mobile-number branch is tried first: exactly 11 ASCII digits, '1', then 3 to 9, e.g.
    // "13800000000" passes before the 64-byte limit is checked.
    if (account.size() == 11 && account[0] == '1' && account[1] >= '3' && account[1] <= '9' &&
        std::all_of(account.begin(), account.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return true;
    }
    if (account.size() > 64) {
        return false;
    }
    // There must be exactly one '@', not in the first position, so the local part is never empty;
    // it may hold letters, digits and "._%+-".
    size_t at = account.find('@');
    if (at == std::string::npos || at == 0 || account.find('@', at + 1) != std::string::npos) {
        return false;
    }
    auto isAsciiAlnum = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    for (size_t i = 0; i < at; ++i) {
        char c = account[i];
        if (!isAsciiAlnum(c) && std::string("._%+-").find(c) == std::string::npos) {
            return false;
        }
    }
    std::string domain = account.substr(at + 1);
    size_t lastDot = domain.rfind('.');
    if (domain.empty() || lastDot == std::string::npos || lastDot == 0 || domain.size() - lastDot - 1 < 2) {
        return false;
    }
    // Every label between dots must be non-empty and hold only letters, digits and '-'; "a@b..cn"
    // fails on the second dot.
    bool labelStart = true;
    for (size_t i = 0; i < domain.size(); ++i) {
        char c = domain[i];
        if (c == '.') {
            if (labelStart) {
                return false; // empty label
            }
            labelStart = true;
            continue;
        }
        if (!isAsciiAlnum(c) && c != '-') {
            return false;
        }
        labelStart = false;
    }
    if (labelStart) {
        return false;
    }
    for (size_t i = lastDot + 1; i < domain.size(); ++i) {
        char c = domain[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            return false;
        }
    }
    return true;
}

// Counts characters by their lead bytes. C0 and C1 leads, leads above F4 and stray continuation
// bytes (80 to BF) all return -1, as does a sequence cut short by the end of the text. Example:
// "é" (C3 A9) counts 1, and a two-character CJK text of six bytes counts 2.
int utf8Length(const std::string& text) {
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n;
        if (c < 0x80) {
            n = 1;
        } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
            n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            n = 3;
        } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
            n = 4;
        } else {
            return -1;
        }
        if (i + n > text.size()) {
            return -1;
        }
        for (size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return -1;
            }
        }
        i += n;
        ++count;
    }
    return count;
}

Gateway::Gateway(const ServerConfig& config, Store& store, std::function<int64_t()> clock)
    : m_config(config), m_store(store), m_clock(std::move(clock)) {
    // Without an injected clock, session ages are measured in wall-clock seconds from std::time.
    if (!m_clock) {
        m_clock = [] { return static_cast<int64_t>(std::time(nullptr)); };
    }
}

size_t Gateway::sessionCount(bool anonymousOnly) {
    int64_t n = m_store.sessionCount(anonymousOnly);
    // A negative count from the store is reported as 0.
    return n < 0 ? 0 : static_cast<size_t>(n);
}

GatewayReply Gateway::handle(const std::string& rawQuery, const std::string& clientAddress) {
    std::map<std::string, std::string> params;
    if (!parseQuery(rawQuery, params)) {
        return error(400, "bad request", "");
    }
    // Copies the named value into value; false when the name is absent.
    auto get = [&params](const char* name, std::string& value) {
        auto it = params.find(name);
        if (it == params.end()) {
            return false;
        }
        value = it->second;
        return true;
    };
    std::string method, appKey, timestamp, signMethod, sign, sessionKey;
    if (!get("method", method)) {
        return error(400, "no method", "");
    }
    if (method != kSessionMethod && method != kLoginStateMethod && method != kLoginMethod &&
        method != kRegisterMethod && method != kPointsMethod && method != kUploadMethod) {
        return error(400, "unknown method", "");
    }
    // Compared in constant time; from here on the log line carries the method name.
    if (!get("app_key", appKey) || !constantTimeEquals(appKey, m_config.appKey)) {
        return error(403, "bad app key", method);
    }
    if (!get("timestamp", timestamp) || !get("sign_method", signMethod) || !get("sign", sign) ||
        signMethod != "md5") {
        return error(400, "missing parameter", method);
    }
    int64_t ts = 0;
    // Only the form is checked: 0 to 99999999999, i.e. at most 11 digits.
    if (!parseDecimal(timestamp, 0, 99999999999LL, ts)) {
        return error(400, "bad timestamp", method);
    }

    // Signature: the method parameters sorted by name (std::map orders bytes), joined by "&",
    // wrapped in the secret. The login and registration calls sign the encoded values.
    bool encodeValues = (method == kLoginMethod || method == kRegisterMethod);
    // Example: secret S with params a=2, b=x plus the common ones gives "Sa=2&b=xS". Its MD5 is 32
    // lower-case hex digits, and sign must equal it exactly, so an upper-case sign fails. std::map
    // orders names bytewise, so "B" sorts before "a".
    std::string signedText = m_config.appSecret;
    bool first = true;
    for (const auto& kv : params) {
        if (isCommonParameter(kv.first)) {
            continue;
        }
        if (!first) {
            signedText += '&';
        }
        first = false;
        signedText += kv.first;
        signedText += '=';
        // Values were decoded by parseQuery and are re-encoded here, so for login a pwd sent as
        // "a+b" or "a%20b" is signed as "pwd=a+b".
        signedText += encodeValues ? urlEncode(kv.second) : kv.second;
    }
    signedText += m_config.appSecret;
    if (!constantTimeEquals(md5HexOf(signedText), sign)) {
        return error(403, "bad signature", method);
    }

    // Only the session call works without a session key; it is how a client obtains one.
    if (method == kSessionMethod) {
        return session(params, clientAddress);
    }
    // This refreshes the session's last-use time before dispatch; handlers that need the account
    // look the session up again.
    if (!get("session_key", sessionKey) || !touchSession(sessionKey, nullptr)) {
        return error(403, "unknown session", method);
    }
    if (method == kLoginStateMethod) {
        return loginState(sessionKey);
    }
    if (method == kLoginMethod) {
        return login(sessionKey, params);
    }
    if (method == kRegisterMethod) {
        return registration(params);
    }
    if (method == kPointsMethod) {
        return points(sessionKey);
    }
    // Only the upload method is left, since method was checked against the six names above.
    return upload(sessionKey, params);
}

// An empty key fails without asking the store. Otherwise the store is queried by the key's SHA-256
// hex with the current time and the idle limit, and account is filled only when non-null. Any
// result other than Found counts as unknown.
bool Gateway::touchSession(const std::string& key, std::string* account) {
    if (key.empty()) {
        return false;
    }
    return m_store.touchSession(sha256HexOf(key), m_clock(), kSessionIdle, account) == Store::SessionResult::Found;
}

GatewayReply Gateway::session(const std::map<std::string, std::string>& p, const std::string& clientAddress) {
    // Both uuid and time must be present, though only uuid's value is used. A random failure gives
    // 500 before the store is touched.
    auto uuid = p.find("uuid");
    if (uuid == p.end() || p.find("time") == p.end()) {
        return error(400, "missing parameter", kSessionMethod);
    }
    std::string key;
    try {
        key = randomHex(16);
    } catch (const std::exception&) {
        return error(500, "server error", kSessionMethod);
    }
    int64_t now = m_clock();
    // The previous session of this device (its uuid) is superseded by the new one.
    if (!uuid->second.empty()) {
        // A non-empty uuid is taken as the device's previous session key, and that session is
        // deleted.
        m_store.deleteSession(sha256HexOf(uuid->second));
    }
    // Counted on every session call that reaches here, even one whose creation then fails: the
    // 256th, 512th and so on call prunes first.
    if (++m_newSessions % kPruneEvery == 0) {
        m_store.pruneSessions(now, kSessionIdle, m_config.anonymousSessions);
    }
    // The store gets the new key's hash, the time, the peer address and the per-address anonymous
    // cap; any false is reported as a server error. The outcome text only affects the log.
    if (!m_store.createSession(sha256HexOf(key), now, clientAddress, m_config.anonymousSessionsPerAddress)) {
        return error(500, "server error", kSessionMethod);
    }
    return ok("{\"uuid\":\"" + key + "\",\"code\":\"0\"}", kSessionMethod,
              uuid->second == "12345" ? "new session" : "renewed session");
}

GatewayReply Gateway::loginState(const std::string& key) {
    std::string account;
    if (!touchSession(key, &account)) {
        return error(403, "unknown session", kLoginStateMethod);
    }
    // A session with an account attached answers status 1; one without answers status 0.
    bool in = !account.empty();
    return ok(std::string("{\"status\":") + (in ? "1" : "0") + ",\"code\":\"0\"}", kLoginStateMethod,
              in ? "logged in" : "not logged in");
}

GatewayReply Gateway::login(const std::string& key, const std::map<std::string, std::string>& p) {
    auto user = p.find("user_name");
    auto pwd = p.find("pwd");
    // login_status must be present but its value is not read.
    if (user == p.end() || pwd == p.end() || p.find("login_status") == p.end()) {
        return error(400, "missing parameter", kLoginMethod);
    }
    // Wrong credentials, or a name or password over 256 bytes, get a 200 reply with a code rather
    // than an error, so the client reads them as a refused login.
    if (user->second.empty() || user->second.size() > 256 || pwd->second.size() > 256 ||
        !m_store.verifyPassword(user->second, pwd->second)) {
        return ok(codeReply(kCodeBadLogin), kLoginMethod, "rejected");
    }
    // The account is attached to the session found by the key's hash; if the store no longer has
    // it, 403.
    if (!m_store.setSessionAccount(sha256HexOf(key), user->second, m_clock())) {
        return error(403, "unknown session", kLoginMethod);
    }
    return ok(codeReply(kCodeOk), kLoginMethod, "accepted");
}

GatewayReply Gateway::registration(const std::map<std::string, std::string>& p) {
    auto account = p.find("account");
    auto pwd = p.find("pwd");
    // website_id must be present but is not read. The session account plays no part in
    // registration, only a valid session.
    if (account == p.end() || pwd == p.end() || p.find("website_id") == p.end()) {
        return error(400, "missing parameter", kRegisterMethod);
    }
    if (!isAccountName(account->second)) {
        return ok(codeReply(kCodeBadAccount), kRegisterMethod, "100004");
    }
    // Length is in UTF-8 characters, not bytes; invalid UTF-8 gives -1 and so also counts as a bad
    // password.
    int length = utf8Length(pwd->second);
    if (length < 6 || length > 16) {
        return ok(codeReply(kCodeBadPassword), kRegisterMethod, "100003");
    }
    // The store hashes the password with the configured PBKDF2 iteration count. Failed, or a
    // result not handled above, falls through to 500.
    switch (m_store.registerAccount(account->second, pwd->second, m_config.pbkdf2Iterations)) {
    case Store::RegisterResult::Created:
        return ok(codeReply(kCodeOk), kRegisterMethod, "created");
    case Store::RegisterResult::Exists:
        return ok(codeReply(kCodeAccountExists), kRegisterMethod, "100005");
    case Store::RegisterResult::Failed:
        break;
    }
    return error(500, "server error", kRegisterMethod);
}

GatewayReply Gateway::points(const std::string& key) {
    std::string account;
    if (!touchSession(key, &account)) {
        return error(403, "unknown session", kPointsMethod);
    }
    // Requires a session with an account attached; the reply carries the stored total under
    // "Integral".
    if (account.empty()) {
        return error(403, "not logged in", kPointsMethod);
    }
    int64_t total = 0;
    if (!m_store.getPoints(account, total)) {
        return error(500, "server error", kPointsMethod);
    }
    return ok("{\"Integral\":" + std::to_string(total) + ",\"code\":\"0\"}", kPointsMethod, "sent");
}

GatewayReply Gateway::upload(const std::string& key, const std::map<std::string, std::string>& p) {
    auto value = p.find("integral");
    if (value == p.end()) {
        return error(400, "missing parameter", kUploadMethod);
    }
    int64_t amount = 0;
    // The amount is validated before the session is looked up: 0 to kMaxUpload, so "-5" and
    // "1000001" get 400.
    if (!parseDecimal(value->second, 0, kMaxUpload, amount)) {
        return error(400, "bad points value", kUploadMethod);
    }
    std::string account;
    if (!touchSession(key, &account)) {
        return error(403, "unknown session", kUploadMethod);
    }
    if (account.empty()) {
        return error(403, "not logged in", kUploadMethod);
    }
    int64_t total = 0;
    // On Added, total is the new stored sum. NoAccount and Failed both become 500.
    switch (m_store.addPoints(account, amount, total)) {
    case Store::UploadResult::Added:
        return ok("{\"Integral\":" + std::to_string(total) + ",\"code\":\"0\"}", kUploadMethod, "added");
    case Store::UploadResult::OutOfRange:
        // A refusal the game reads as a failed upload (no "Integral"); the total is unchanged.
        return error(200, "points total limit reached", kUploadMethod);
    case Store::UploadResult::NoAccount:
    case Store::UploadResult::Failed:
        break;
    }
    return error(500, "server error", kUploadMethod);
}

} // namespace tsserver
