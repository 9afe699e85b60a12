// The local game server shared by the login and registration tests of one program: started
// on first use, stopped at exit. Accounts are unique per run.
#pragma once

#include <memory>
#include <string>

#include "ServerTestKit.h"

namespace logintest {

inline servertest::ServerProcess* server() {
    static std::unique_ptr<servertest::ScratchDir> dir;
    static std::unique_ptr<servertest::ServerProcess> process;
    if (!process) {
        dir.reset(new servertest::ScratchDir());
        process.reset(new servertest::ServerProcess(dir->file("login.db"), {"--pbkdf2-iterations", "1000"}));
        if (!process->start()) process.reset();
    }
    return process.get();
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
