// The local game server shared by the login and registration tests of one program: started
// on first use, stopped at exit. Accounts are unique per run. The screen fixture that talks
// to it.
#pragma once

#include <memory>
#include <string>

#include "LoginTestKit.h"
#include "ServerTestKit.h"
#include "SuiteServer.h"

namespace logintest {

inline servertest::ServerProcess* server() {
    static std::unique_ptr<nettest::SuiteServer> suite;
    if (!suite) suite = nettest::SuiteServer::start("login.db", {"--pbkdf2-iterations", "1000"});
    return suite ? suite->process() : nullptr;
}

// A mobile number no test of this run used before.
inline std::string freshMobile() {
    static int n = 0;
    return "138" + std::to_string(10000000 + (++n));
}

// Makes an account directly at the server; true when it was made.
inline bool makeAccount(const std::string& account, const std::string& password) {
    servertest::GatewayClient client(server()->port());
    return client.openSession() && client.registerAccount(account, password) == "0";
}

} // namespace logintest

// The screen fixture pointed at the local game server.
class LogInServerTest : public LogInTest {
protected:
    void SetUp() override {
        LogInTest::SetUp();
        ASSERT_NE(nullptr, logintest::server());
        useServer(logintest::server()->port());
    }
};
