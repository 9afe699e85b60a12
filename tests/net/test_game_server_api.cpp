// The reading rules (bounds-checked), the URL and signed text, the settings file.
#include "GameManager.h"
#include "GameServerApi.h"
#include "MD5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace GameServerApi;

namespace {

TEST(ReadingRules, Uuid) {
    std::string uuid;
    // The value is taken from a fixed window after the key.
    ASSERT_TRUE(readUuid("{\"uuid\":\"0123456789abcdef0123456789abcdef\",\"code\":\"0\"}", uuid));
    EXPECT_EQ("0123456789abcdef0123456789abcdef", uuid);
    ASSERT_TRUE(readUuid("{\"uuid\":\"abc\"}", uuid)) << "a shorter value takes what is there";
    // The window stops at the end of the text, so a short value also takes the closing quote and
    // brace.
    EXPECT_EQ("abc\"}", uuid);
    EXPECT_FALSE(readUuid("{\"code\":\"0\"}", uuid));
    EXPECT_FALSE(readUuid("", uuid));
    // At least one character must follow the key's opening quote. With none, the value reads as
    // absent, while a single character (below) is enough.
    EXPECT_FALSE(readUuid("{\"uuid\":\"", uuid)) << "a key too close to the end reads as absent";
    EXPECT_FALSE(readUuid("uuid", uuid));
    ASSERT_TRUE(readUuid("{\"uuid\":\"x", uuid));
    EXPECT_EQ("x", uuid);
}

TEST(ReadingRules, Status) {
    int status = -1;
    ASSERT_TRUE(readStatus("{\"status\":1,\"code\":\"0\"}", status));
    EXPECT_EQ(1, status);
    ASSERT_TRUE(readStatus("{\"status\":0}", status));
    EXPECT_EQ(0, status);
    // The character right after the colon is parsed, so a quote there gives 0 instead of failing.
    ASSERT_TRUE(readStatus("{\"status\":\"1\"}", status)) << "a quoted digit reads the quote: 0";
    EXPECT_EQ(0, status);
    EXPECT_FALSE(readStatus("{\"status\":", status));
    EXPECT_FALSE(readStatus("{\"code\":\"0\"}", status));
}

TEST(ReadingRules, Code) {
    int code = -1;
    ASSERT_TRUE(readCode("{\"code\":\"0\"}", code));
    EXPECT_EQ(0, code);
    // Six characters after the opening quote are parsed as a number, so "000000" and "0" both give
    // 0.
    ASSERT_TRUE(readCode("{\"code\":\"000000\"}", code)) << "zero padded or not, both read 0";
    EXPECT_EQ(0, code);
    ASSERT_TRUE(readCode("{\"code\":\"100001\"}", code));
    EXPECT_EQ(100001, code);
    ASSERT_TRUE(readCode("{\"code\":100001}", code)) << "unquoted: the six characters start one late";
    // Without quotes, the window still skips one character, leaving "00001}", which parses as 1.
    EXPECT_EQ(1, code);
    ASSERT_TRUE(readCode("{\"code\":\"100005\",\"x\":1}", code));
    EXPECT_EQ(100005, code);
    EXPECT_FALSE(readCode("{\"code\":\"", code));
    EXPECT_FALSE(readCode("{\"error\":\"bad signature\"}", code));
}

TEST(ReadingRules, Integral) {
    int points = -1;
    ASSERT_TRUE(readIntegral("{\"Integral\":123,\"code\":\"0\"}", points));
    EXPECT_EQ(123, points);
    // The value runs up to the next ,"code" or to the end of the text, and parsing stops at the
    // first non-digit, such as the brace.
    ASSERT_TRUE(readIntegral("{\"Integral\":77}", points)) << "no code after it: up to the end";
    EXPECT_EQ(77, points);
    ASSERT_TRUE(readIntegral("{\"Integral\":0,\"code\":\"0\"}", points));
    EXPECT_EQ(0, points);
    // A code that comes before the key does not end the value, so "42}" is read and parsing stops
    // at the brace.
    ASSERT_TRUE(readIntegral("{\"code\":\"0\",\"Integral\":42}", points))
        << "only a code after the key ends it";
    EXPECT_EQ(42, points);
    EXPECT_FALSE(readIntegral("{\"Integral\":", points));
    EXPECT_FALSE(readIntegral("{\"status\":1}", points));
    // A value past the int range is clamped to INT_MAX rather than wrapping around.
    ASSERT_TRUE(readIntegral("{\"Integral\":99999999999999,\"code\":\"0\"}", points))
        << "clamped, no overflow";
    EXPECT_EQ(2147483647, points);
}

TEST(ReadingRules, AtoiText) {
    // Leading spaces and a sign are accepted, parsing stops at the first non-digit, text with no
    // digits gives 0, and out-of-range values clamp to INT_MIN or INT_MAX.
    EXPECT_EQ(0, atoiText(""));
    EXPECT_EQ(0, atoiText("abc"));
    EXPECT_EQ(12, atoiText("  12ab"));
    EXPECT_EQ(-7, atoiText("-7"));
    EXPECT_EQ(5, atoiText("+5\""));
    EXPECT_EQ(-2147483647 - 1, atoiText("-99999999999"));
}

TEST(RequestComposition, UrlOrderAndTheSessionCallWithoutSessionKey) {
    GameServerSettings s;
    s.host = "example.test";
    s.port = 8080;
    // The fixed parameters come first in a set order, then the session key when the flag is true,
    // then timestamp, version, format, sign method and sign, and finally the call's own parameters
    // in the order given.
    std::string url =
        composeUrl(s, "org.zerantu.user.loginauth", true, "KEY", 1400000000, "SIGN", {{"login_method", "1"}});
    EXPECT_EQ("http://example.test:8080/gateway/router?app_key=" + s.appKey +
                  "&method=org.zerantu.user.loginauth&session_key=KEY&timestamp=1400000000"
                  "&v=v1.0&format=json&sign_method=md5&sign=SIGN&login_method=1",
              url);
    url =
        composeUrl(s, "org.zerantu.user.session", false, "", 365, "S", {{"uuid", "12345"}, {"time", "365"}});
    EXPECT_EQ(std::string::npos, url.find("session_key"));
    EXPECT_NE(std::string::npos,
              url.find("&timestamp=365&v=v1.0&format=json&sign_method=md5&sign=S&uuid=12345&time=365"));
}

TEST(RequestComposition, SignedTextWrapsTheParametersInTheSecretAndGrowsWithoutLimit) {
    // The secret is placed on both sides of the parameter text.
    EXPECT_EQ("SECRETlogin_method=1SECRET", signedText("SECRET", "login_method=1"));
    std::string wide(5000, 'x');
    std::string text = signedText("s", "pwd=" + GameManager::urlEncode(wide));
    // Encoding leaves 'x' unchanged, so the length is 1 + 4 + 5000 + 1 with the one-letter secret.
    EXPECT_EQ(2 + 4 + 5000u, text.size()) << "no fixed buffer, no truncation";
    EXPECT_EQ(32u, md5Hex(text).size());
}

TEST(RequestComposition, GatewayAddress) {
    GameServerSettings s;
    EXPECT_EQ("http://127.0.0.1:8360/gateway/router?", s.gatewayAddress());
    // An IPv6 literal host is put in brackets so that its colons are not read as the port
    // separator.
    s.host = "::1";
    EXPECT_EQ("http://[::1]:8360/gateway/router?", s.gatewayAddress());
}

TEST(GameServerSettingsFile, TheGameFileHoldsTheDefaults) {
    GameServerSettings defaults, fromFile;
    std::string error;
    // The settings file shipped with the game must match the built-in defaults, field by field.
    ASSERT_TRUE(loadSettings(std::string(TS_SOURCE_ROOT) + "/conf/server.ini", fromFile, error)) << error;
    EXPECT_EQ(defaults.scheme, fromFile.scheme);
    EXPECT_EQ(defaults.host, fromFile.host);
    EXPECT_EQ(defaults.port, fromFile.port);
    EXPECT_EQ(defaults.appKey, fromFile.appKey);
    EXPECT_EQ(defaults.appSecret, fromFile.appSecret);
    EXPECT_EQ(defaults.connectTimeoutMs, fromFile.connectTimeoutMs);
    EXPECT_EQ(defaults.timeoutMs, fromFile.timeoutMs);
}

TEST(GameServerSettingsFile, ValuesAreReadAndBadOnesKeepTheirDefaultWithoutShowingTheSecret) {
    // mkstemp creates a uniquely named empty file, so parallel runs do not collide. It is then
    // reopened by name for writing.
    std::string pattern = (std::filesystem::temp_directory_path() / "ts-settings-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    ASSERT_GE(fd, 0);
    close(fd);
    const std::string path = name.data();
    {
        std::ofstream out(path);
        out << "[other]\nport = 1\n[gateway]\nscheme=https\nhost = game.example\nport = 9443\n"
               "app_key = 0123456789abcdef0123456789abcdef\napp_secret = NOT-A-SECRET-VALUE\n"
               "connect_timeout_ms = 250\ntimeout_ms = 900\n";
    }
    GameServerSettings s;
    std::string error;
    // One bad value makes loadSettings return false, yet the other values are still applied. The
    // error names the app_secret key without its rejected value.
    EXPECT_FALSE(loadSettings(path, s, error));
    EXPECT_EQ(std::string::npos, error.find("NOT-A-SECRET-VALUE"));
    EXPECT_NE(std::string::npos, error.find("app_secret"));
    EXPECT_EQ("https", s.scheme);
    EXPECT_EQ("game.example", s.host);
    EXPECT_EQ(9443, s.port);
    EXPECT_EQ("0123456789abcdef0123456789abcdef", s.appKey);
    // The rejected secret leaves the default in place.
    EXPECT_EQ(GameServerSettings().appSecret, s.appSecret);
    EXPECT_EQ(250, s.connectTimeoutMs);
    EXPECT_EQ(900, s.timeoutMs);
    std::remove(path.c_str());
    // A file that cannot be opened also returns false.
    EXPECT_FALSE(loadSettings("/nonexistent/server.ini", s, error));
}

} // namespace
