// The local game server of a test suite (or of a whole program): its data file in a scratch
// directory of its own, the server process on an ephemeral port, both gone with the object.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ServerTestKit.h"

namespace nettest {

class SuiteServer {
public:
    // A started server on `dataFile`, or null when it did not start.
    static std::unique_ptr<SuiteServer> start(const std::string& dataFile, std::vector<std::string> extraArgs = {}) {
        std::unique_ptr<SuiteServer> server(new SuiteServer(dataFile, std::move(extraArgs)));
        if (!server->m_process.start()) server.reset();
        return server;
    }

    int port() const { return m_process.port(); }
    servertest::ServerProcess* process() { return &m_process; }

private:
    SuiteServer(const std::string& dataFile, std::vector<std::string> extraArgs)
        : m_process(m_dir.file(dataFile), std::move(extraArgs)) {}

    servertest::ScratchDir m_dir;  // outlives the process that writes into it
    servertest::ServerProcess m_process;
};

} // namespace nettest
