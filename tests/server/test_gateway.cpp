// The game server's gateway in process: parsing, encoding, the account rules, the checks of
// every request and the six methods' replies, laid out as the game's reading rules expect.
#include "Crypto.h"
#include "Gateway.h"
#include "ServerConfig.h"
#include "ServerTestKit.h"
#include "Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

using namespace tsserver;
using servertest::signedQuery;

namespace {

// parseQuery fills the map and returns false on a malformed escape, a repeated name or an empty
// name. A '+' decodes to a space and %XX decodes to its byte, so "%26" becomes '&' inside the
// value instead of splitting the pair. A name given without '=' ("f") is kept with an empty value.
TEST(ServerQuery, DecodesPlusPercentAndRejectsBadEscapes) {
    std::map<std::string, std::string> p;
    ASSERT_TRUE(parseQuery("a=1&pwd=a%26b%23c+d%E5%AF%86&e=&f", p));
    EXPECT_EQ("1", p["a"]);
    EXPECT_EQ("a&b#c d\xE5\xAF\x86", p["pwd"]);
    EXPECT_EQ("", p["e"]);
    EXPECT_EQ(1u, p.count("f"));
    // "%4" ends after one hex digit and "%zz" has no hex digits; either one fails the whole parse
    // rather than passing the text through.
    EXPECT_FALSE(parseQuery("a=%4", p));
    EXPECT_FALSE(parseQuery("a=%zz", p));
    EXPECT_FALSE(parseQuery("a=1&a=2", p)) << "a repeated name is refused";
    EXPECT_FALSE(parseQuery("=1", p));
}

// urlEncode leaves letters, digits, '.' and '_' as they are. It writes space, newline and tab as
// '+', and every other byte shown here as %XX in upper-case hex, '-', '~' and '*' included.
TEST(ServerQuery, UrlEncodeFollowsTheGameRules) {
    EXPECT_EQ("", urlEncode(""));
    EXPECT_EQ("A1._", urlEncode("A1._"));
    EXPECT_EQ("+++", urlEncode(" \n\t"));
    EXPECT_EQ("%2F%2D%7E%2A%26%23%3D", urlEncode("/-~*&#="));
    // The explicit length 2 keeps the NUL byte in the string. A plain literal would stop at it,
    // and only one byte would be encoded.
    EXPECT_EQ("%FF%00", urlEncode(std::string("\xFF\0", 2)));
    EXPECT_EQ("%C3%A9", urlEncode("\xC3\xA9"));
}

// An account is either eleven digits or an address with exactly one '@' and a non-empty local
// part. The domain must have dots, no empty label and a last label of letters only. The
// eleven-digit "128…" case and the ten-digit case show that both the leading digits and the length
// are checked.
TEST(ServerRules, AccountNames) {
    EXPECT_TRUE(isAccountName("13800138000"));
    EXPECT_TRUE(isAccountName("player@example.com"));
    EXPECT_TRUE(isAccountName("a.b+c_d-e@mail.example.cn"));
    EXPECT_FALSE(isAccountName(""));
    EXPECT_FALSE(isAccountName("player"));
    EXPECT_FALSE(isAccountName("12800138000"));
    EXPECT_FALSE(isAccountName("1380013800"));
    EXPECT_FALSE(isAccountName("player@localhost"));
    EXPECT_FALSE(isAccountName("@example.com"));
    EXPECT_FALSE(isAccountName("a@b@example.com"));
    EXPECT_FALSE(isAccountName("a@example..com"));
    EXPECT_FALSE(isAccountName("a b@example.com"));
    EXPECT_FALSE(isAccountName("a@example.c0m"));
}

// utf8Length counts characters, not bytes. It returns -1 for a byte that cannot start a sequence,
// and for a sequence cut short, such as the first two bytes of a three-byte character.
TEST(ServerRules, Utf8Length) {
    EXPECT_EQ(0, utf8Length(""));
    EXPECT_EQ(6, utf8Length("abcdef"));
    EXPECT_EQ(6, utf8Length("密码密码密码"));
    EXPECT_EQ(-1, utf8Length("\xFF"));
    EXPECT_EQ(-1, utf8Length("\xE5\xAF"));
}

// File values are read first and options then override them, wherever the options stand. --port
// comes before --config, yet 9100 still beats the file's 9000, and --data=y.db beats data = x.db.
// Both "--opt value" and "--opt=value" forms are accepted.
TEST(ServerConfigTest, CommandLineOverridesConfigFile) {
    servertest::ScratchDir dir;
    std::string ini = dir.file("s.ini");
    {
        std::ofstream out(ini);
        out << "; comment\n[gateway]\nscheme = http\nhost = 127.0.0.1\nport = 9000\n"
               "app_key = 0123456789abcdef0123456789abcdef\napp_secret = fedcba9876543210fedcba9876543210\n"
               "connect_timeout_ms = 10\n[server]\naddress = 127.0.0.2\ndata = x.db\n";
    }
    ServerConfig c;
    std::string err;
    const char* argv[] = {"tangseng-server", "--port", "9100", "--config", ini.c_str(), "--data=y.db"};
    ASSERT_EQ(0, parseCommandLine(6, const_cast<char**>(argv), c, err)) << err;
    EXPECT_EQ(9100, c.port);
    EXPECT_EQ("127.0.0.2", c.address);
    EXPECT_EQ("y.db", c.dataFile);
    EXPECT_EQ("0123456789abcdef0123456789abcdef", c.appKey);
    EXPECT_EQ("fedcba9876543210fedcba9876543210", c.appSecret);

    // The return codes are 0 to run, 1 on error with the text in err, and 2 when help was asked
    // for. A too-short secret and an unknown option both give 1.
    ServerConfig d;
    const char* bad[] = {"tangseng-server", "--app-secret", "short"};
    EXPECT_EQ(1, parseCommandLine(3, const_cast<char**>(bad), d, err));
    const char* help[] = {"tangseng-server", "--help"};
    EXPECT_EQ(2, parseCommandLine(2, const_cast<char**>(help), d, err));
    const char* unknown[] = {"tangseng-server", "--nope", "1"};
    EXPECT_EQ(1, parseCommandLine(3, const_cast<char**>(unknown), d, err));
}

// The file sets four limits and the command line overrides only the head timeout; the other three
// keep the file's values.
TEST(ServerConfigTest, LimitsForHostileClients) {
    ServerConfig defaults;
    EXPECT_EQ(10, defaults.headTimeout);
    EXPECT_EQ(32, defaults.connectionsPerAddress);
    EXPECT_EQ(100000, defaults.anonymousSessions);
    EXPECT_EQ(1000, defaults.anonymousSessionsPerAddress);

    servertest::ScratchDir dir;
    std::string ini = dir.file("s.ini");
    {
        std::ofstream out(ini);
        out << "[server]\nhead_timeout = 3\nconnections_per_address = 4\nanonymous_sessions = 500\n"
               "anonymous_sessions_per_address = 7\n";
    }
    ServerConfig c;
    std::string err;
    const char* argv[] = {"tangseng-server", "--config", ini.c_str(), "--head-timeout", "1"};
    ASSERT_EQ(0, parseCommandLine(5, const_cast<char**>(argv), c, err)) << err;
    EXPECT_EQ(1, c.headTimeout);
    EXPECT_EQ(4, c.connectionsPerAddress);
    EXPECT_EQ(500, c.anonymousSessions);
    EXPECT_EQ(7, c.anonymousSessionsPerAddress);

    // Each pair goes alone into a fresh config and is refused: a zero or 601 head timeout, zero
    // connections per address, a negative session count and a non-number.
    const char* const refused[][2] = {
        {"--head-timeout", "0"},           {"--head-timeout", "601"},
        {"--connections-per-address", "0"}, {"--anonymous-sessions", "-1"},
        {"--anonymous-sessions-per-address", "x"},
    };
    for (const auto& option : refused) {
        ServerConfig d;
        const char* args[] = {"tangseng-server", option[0], option[1]};
        EXPECT_EQ(1, parseCommandLine(3, const_cast<char**>(args), d, err)) << option[0] << " " << option[1];
    }
}

TEST(ServerConfigTest, DefaultsEqualTheGameConfigFile) {
    // conf/server.ini is the game's settings file; the server's built-in defaults must match it.
    ServerConfig defaults;
    ServerConfig fromFile;
    std::string err;
    ASSERT_TRUE(loadConfigFile(std::string(TS_SOURCE_ROOT) + "/conf/server.ini", fromFile, err)) << err;
    EXPECT_EQ(defaults.port, fromFile.port);
    EXPECT_EQ(defaults.appKey, fromFile.appKey);
    EXPECT_EQ(defaults.appSecret, fromFile.appSecret);
    EXPECT_EQ(defaults.address, fromFile.address);
    EXPECT_EQ(defaults.dataFile, fromFile.dataFile);
}

// Every test gets its own scratch directory, store file and Gateway. PBKDF2 iterations are lowered
// to 2000 so registering and logging in stay fast. PasswordsAreStoredOnlyAsSaltedHashes checks
// that this count is saved with each hash.
class GatewayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string err;
        config.pbkdf2Iterations = 2000;
        ASSERT_TRUE(store.open(dir.file("store.db"), err)) << err;
        gateway.reset(new Gateway(config, store));
    }
    GatewayReply call(const std::string& method, const std::string& key,
                      const std::vector<std::pair<std::string, std::string>>& params) {
        // call signs the query with the test kit's key and secret, so each call passes the
        // signature check unless a test alters the query.
        return gateway->handle(signedQuery(method, key, params));
    }
    // newSession sends the previous uuid ("12345" for a first session). It returns the new
    // 32-character key that later calls pass as session_key.
    std::string newSession(const std::string& previous = "12345") {
        GatewayReply r = call("org.zerantu.user.session", "", {{"uuid", previous}, {"time", "365"}});
        EXPECT_EQ(200, r.httpStatus);
        return servertest::jsonString(r.body, "uuid");
    }
    GatewayReply reg(const std::string& key, const std::string& account, const std::string& pwd) {
        return call("org.zerantu.user.register", key,
                    {{"account", account}, {"pwd", pwd}, {"website_id", "zerantu"}});
    }
    GatewayReply login(const std::string& key, const std::string& user, const std::string& pwd) {
        return call("org.zerantu.user.login", key,
                    {{"user_name", user}, {"pwd", pwd}, {"login_status", "1"}});
    }

    // Members are destroyed in reverse order. The gateway therefore goes before the store it was
    // given, and the store before the directory that holds its file.
    servertest::ScratchDir dir;
    ServerConfig config;
    Store store;
    std::unique_ptr<Gateway> gateway;
};

TEST_F(GatewayTest, SessionReplyCarriesA32CharacterUuidWhereTheGameReadsIt) {
    GatewayReply r = call("org.zerantu.user.session", "", {{"uuid", "12345"}, {"time", "365"}});
    ASSERT_EQ(200, r.httpStatus);
    // The reply layout is fixed. The value starts 7 characters after the "u" of "uuid": the four
    // letters, a closing quote, a colon and an opening quote. The test then reads 32 characters
    // from there.
    size_t k = r.body.find("uuid");
    ASSERT_NE(std::string::npos, k);
    std::string uuid = r.body.substr(k + 7, 32);
    EXPECT_TRUE(isLowerHex32(uuid)) << r.body;
    EXPECT_EQ("{\"uuid\":\"" + uuid + "\",\"code\":\"0\"}", r.body);
}

TEST_F(GatewayTest, ANewSessionSupersedesThePreviousUuid) {
    std::string first = newSession();
    std::string second = newSession(first);
    EXPECT_NE(first, second);
    // A key the gateway no longer knows gets a reply with no "status" field, while the new key
    // reports status 0, not logged in.
    GatewayReply r = call("org.zerantu.user.loginauth", first, {{"login_method", "1"}});
    EXPECT_EQ(std::string::npos, r.body.find("status")) << "the superseded key is no longer known";
    r = call("org.zerantu.user.loginauth", second, {{"login_method", "1"}});
    EXPECT_EQ("{\"status\":0,\"code\":\"0\"}", r.body);
}

TEST_F(GatewayTest, RegistrationCodes) {
    std::string key = newSession();
    // Refusal codes: 100004 for an account that fails the name rules, 100003 for a password
    // outside 6 to 16 characters, and 100005 for an account already registered. "short" has 5
    // characters and "seventeen-chars-x" has 17; "sixteen-chars-xx" has 16, the longest accepted.
    EXPECT_EQ("{\"code\":\"100004\"}", reg(key, "not-an-account", "secret1").body);
    EXPECT_EQ("{\"code\":\"100004\"}", reg(key, "", "secret1").body);
    EXPECT_EQ("{\"code\":\"100003\"}", reg(key, "13800138000", "short").body);
    EXPECT_EQ("{\"code\":\"100003\"}", reg(key, "13800138000", "seventeen-chars-x").body);
    EXPECT_EQ("{\"code\":\"0\"}", reg(key, "13800138000", "sixteen-chars-xx").body);
    EXPECT_EQ("{\"code\":\"100005\"}", reg(key, "13800138000", "another1").body);
    // Six multi-byte characters are six characters.
    EXPECT_EQ("{\"code\":\"0\"}", reg(key, "p@example.com", "密码密码密码").body);
    // Only two registrations succeeded, and refused ones leave no row behind, so the count is
    // exactly 2.
    EXPECT_EQ(2, store.accountCount());
}

TEST_F(GatewayTest, LoginStateLoginAndPoints) {
    std::string key = newSession();
    // This password holds '&', '#', a space and a multi-byte character, so it must survive
    // encoding and signing intact. Logging in without its last character then fails.
    ASSERT_EQ("{\"code\":\"0\"}", reg(key, "p@example.com", "a&b #c密").body);
    EXPECT_EQ("{\"status\":0,\"code\":\"0\"}",
              call("org.zerantu.user.loginauth", key, {{"login_method", "1"}}).body);
    // Points need a logged-in session.
    GatewayReply r = call("org.zerantu.user.integral", key, {{"date", "20140601"}});
    EXPECT_EQ(403, r.httpStatus);
    EXPECT_EQ(std::string::npos, r.body.find("Integral"));
    // Code 100001 answers both a wrong password and an unknown account, so the reply does not tell
    // which one was wrong.
    EXPECT_EQ("{\"code\":\"100001\"}", login(key, "p@example.com", "a&b #c").body);
    EXPECT_EQ("{\"code\":\"100001\"}", login(key, "q@example.com", "a&b #c密").body);
    EXPECT_EQ("{\"code\":\"0\"}", login(key, "p@example.com", "a&b #c密").body);
    EXPECT_EQ("{\"status\":1,\"code\":\"0\"}",
              call("org.zerantu.user.loginauth", key, {{"login_method", "1"}}).body);
    EXPECT_EQ("{\"Integral\":0,\"code\":\"0\"}",
              call("org.zerantu.user.integral", key, {{"date", "20140601"}}).body);
    // upIntegral adds to the stored points and replies with the new total: 0 + 20 = 20, then 20 +
    // 5 = 25, and adding 0 leaves 25.
    EXPECT_EQ("{\"Integral\":20,\"code\":\"0\"}",
              call("org.zerantu.user.upIntegral", key, {{"integral", "20"}}).body);
    EXPECT_EQ("{\"Integral\":25,\"code\":\"0\"}",
              call("org.zerantu.user.upIntegral", key, {{"integral", "5"}}).body);
    EXPECT_EQ("{\"Integral\":25,\"code\":\"0\"}",
              call("org.zerantu.user.upIntegral", key, {{"integral", "0"}}).body);
    EXPECT_EQ("{\"Integral\":25,\"code\":\"0\"}",
              call("org.zerantu.user.integral", key, {{"date", "20140601"}}).body);
    // A negative, non-numeric, empty, fractional or too-large value (1000001) gets no Integral
    // field. The store total checked below stays at 25.
    for (const char* bad : {"-1", "x", "", "1000001", "1.5"}) {
        r = call("org.zerantu.user.upIntegral", key, {{"integral", bad}});
        EXPECT_EQ(std::string::npos, r.body.find("Integral")) << bad;
    }
    int64_t points = 0;
    ASSERT_TRUE(store.getPoints("p@example.com", points));
    EXPECT_EQ(25, points);
}

TEST_F(GatewayTest, ChecksAppKeySignatureAndSession) {
    std::string key = newSession();
    // hasNoKeys checks that none of the reply fields the game reads appear anywhere in the body,
    // so a refused request reveals nothing.
    auto hasNoKeys = [](const GatewayReply& r) {
        for (const char* k : {"uuid", "status", "code", "Integral"}) {
            if (r.body.find(k) != std::string::npos) {
                return false;
            }
        }
        return true;
    };
    // Wrong secret: wrong signature.
    GatewayReply r =
        gateway->handle(signedQuery("org.zerantu.user.session", "", {{"uuid", "12345"}, {"time", "365"}},
                                    "00000000000000000000000000000000"));
    EXPECT_EQ(403, r.httpStatus);
    EXPECT_TRUE(hasNoKeys(r)) << r.body;
    // Wrong app key.
    r = gateway->handle(signedQuery("org.zerantu.user.session", "", {{"uuid", "12345"}, {"time", "365"}},
                                    servertest::kAppSecret, "00000000000000000000000000000000"));
    EXPECT_EQ(403, r.httpStatus);
    EXPECT_TRUE(hasNoKeys(r));
    // A parameter changed after signing.
    std::string q = signedQuery("org.zerantu.user.upIntegral", key, {{"integral", "5"}});
    // "integral=5" and "integral=9" are both 10 characters long, so the value is swapped in place
    // and the sign still covers 5.
    q.replace(q.find("integral=5"), 10, "integral=9");
    r = gateway->handle(q);
    EXPECT_TRUE(hasNoKeys(r)) << r.body;
    // Login values are signed encoded (user_name=a+b): signed that way the call is answered...
    r = gateway->handle(signedQuery("org.zerantu.user.login", key,
                                    {{"user_name", "a b"}, {"pwd", "x"}, {"login_status", "1"}}));
    EXPECT_EQ("{\"code\":\"100001\"}", r.body);
    // ...while the same call signed over the raw values (user_name=a b) is refused.
    std::string rawSigned = md5HexOf(std::string(servertest::kAppSecret) +
                                     "login_status=1&pwd=x&user_name=a b" + servertest::kAppSecret);
    r = gateway->handle(std::string("app_key=") + servertest::kAppKey +
                        "&method=org.zerantu.user.login&session_key=" + key +
                        "&timestamp=1&v=v1.0&format=json&sign_method=md5&sign=" + rawSigned +
                        "&user_name=a+b&pwd=x&login_status=1");
    EXPECT_TRUE(hasNoKeys(r)) << r.body;
    // Unknown session key.
    r = call("org.zerantu.user.loginauth", "0123456789abcdef0123456789abcdef", {{"login_method", "1"}});
    EXPECT_TRUE(hasNoKeys(r));
    // An empty session_key is refused just like an unknown one.
    r = call("org.zerantu.user.loginauth", "", {{"login_method", "1"}});
    EXPECT_TRUE(hasNoKeys(r));
    // Unknown method, missing parameters, junk.
    EXPECT_TRUE(hasNoKeys(call("org.zerantu.user.delete", key, {})));
    EXPECT_TRUE(hasNoKeys(call("org.zerantu.user.register", key, {{"account", "13800138000"}})));
    // An empty query, and "%%%", which fails parsing, are both answered without any fields.
    EXPECT_TRUE(hasNoKeys(gateway->handle("")));
    EXPECT_TRUE(hasNoKeys(gateway->handle("%%%")));
}

TEST_F(GatewayTest, PasswordsAreStoredOnlyAsSaltedHashes) {
    std::string key = newSession();
    ASSERT_EQ("{\"code\":\"0\"}", reg(key, "a@example.com", "SamePassword1").body);
    ASSERT_EQ("{\"code\":\"0\"}", reg(key, "b@example.com", "SamePassword1").body);
    // The store is closed before a second, direct sqlite3 connection opens the same file.
    store.close();
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(dir.file("store.db").c_str(), &db));
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(SQLITE_OK,
              sqlite3_prepare_v2(db, "SELECT salt, hash, iterations FROM accounts ORDER BY account", -1, &st,
                                 nullptr));
    std::vector<std::string> salts, hashes;
    while (sqlite3_step(st) == SQLITE_ROW) {
        salts.emplace_back(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
        hashes.emplace_back(static_cast<const char*>(sqlite3_column_blob(st, 1)),
                            sqlite3_column_bytes(st, 1));
        EXPECT_EQ(2000, sqlite3_column_int(st, 2));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    ASSERT_EQ(2u, hashes.size());
    // Salts are 16 bytes and hashes 32 bytes. Two accounts with the same password differ in salt,
    // and so in hash.
    EXPECT_EQ(16u, salts[0].size());
    EXPECT_EQ(32u, hashes[0].size());
    EXPECT_NE(salts[0], salts[1]);
    EXPECT_NE(hashes[0], hashes[1]) << "same password, different salt, different hash";
    // Both the database file and its write-ahead log are scanned as raw bytes, so the password
    // text must appear in neither one.
    for (const char* f : {"store.db", "store.db-wal"}) {
        std::ifstream in(dir.file(f), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(std::string::npos, bytes.find("SamePassword1")) << f;
    }
}

// Each reply's log line must hold no password, session key, app secret or account name. Searching
// for "Pass" also catches a partial copy of the password.
TEST_F(GatewayTest, LogLinesHoldNoSecrets) {
    std::string key = newSession();
    std::vector<GatewayReply> replies = {reg(key, "p@example.com", "Pass#word1"),
                                         login(key, "p@example.com", "Pass#word1"),
                                         call("org.zerantu.user.upIntegral", key, {{"integral", "3"}})};
    for (const auto& r : replies) {
        EXPECT_EQ(std::string::npos, r.logLine.find("Pass")) << r.logLine;
        EXPECT_EQ(std::string::npos, r.logLine.find(key)) << r.logLine;
        EXPECT_EQ(std::string::npos, r.logLine.find(servertest::kAppSecret)) << r.logLine;
        EXPECT_EQ(std::string::npos, r.logLine.find("p@example.com")) << r.logLine;
    }
}

} // namespace
