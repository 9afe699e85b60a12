// The gateway of another host is reached over https only, since the login's password travels
// in the query: an http scheme in the settings file for such a host becomes https. The local
// server stays on http.
#include <gtest/gtest.h>

#include <fstream>

#include "CCTestHooks.h"
#include "GameServerApi.h"
#include "ScratchDir.h"

namespace {

TEST(GatewayScheme, OnlyLoopbackHostsKeepHttp) {
    struct Case {
        const char* host;
        bool loopback;
    };
    const Case cases[] = {
        {"127.0.0.1", true},       {"127.1.2.3", true},     {"localhost", true},  {"LocalHost", true},
        {"::1", true},             {"game.example", false}, {"10.0.0.1", false},  {"127.0.0.1.example", false},
        {"127.example.com", false}, {"128.0.0.1", false},   {"1270.0.0.1", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(c.loopback, GameServerApi::isLoopbackHost(c.host));
    }
}

TEST(GatewayScheme, AnHttpSchemeForAnotherHostIsLoggedAndTakenAsHttps) {
    tstest::ScratchDir scratch("ts-gateway");
    ASSERT_TRUE(scratch.ok()) << scratch.error();
    const std::string path = scratch.path() + "/server.ini";
    struct Case {
        const char* text;
        const char* scheme;
        bool logged;
    };
    const Case cases[] = {
        {"[gateway]\nscheme = http\nhost = game.example\n", "https", true},
        {"[gateway]\nscheme = https\nhost = game.example\n", "https", false},
        {"[gateway]\nscheme = http\nhost = 127.0.0.1\n", "http", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        {
            std::ofstream out(path, std::ios::trunc);
            out << c.text;
        }
        cc::TestHooks::startCapturingLog();
        GameServerSettings s;
        std::string error;
        EXPECT_TRUE(GameServerApi::loadSettings(path, s, error)) << error;
        EXPECT_EQ(c.scheme, s.scheme);
        EXPECT_EQ(c.logged, cc::TestHooks::logContains("https is used instead of http"));
        cc::TestHooks::stopCapturingLog();
    }
}

} // namespace
