// Settings of the game server: built-in defaults (equal to the game's, conf/server.ini), then a
// config file, then command-line options, later ones winning.
#pragma once

#include <string>

namespace tsserver {

struct ServerConfig {
    std::string address = "127.0.0.1";
    int port = 8360;
    std::string dataFile = "tangseng-server.db";
    std::string appKey = "61cbe7cb4b76f3f858e94a698e78d662";
    std::string appSecret = "bd820969f0157f77eed4b3c121f323d4";
    int pbkdf2Iterations = 100000;
    int threads = 8;
    // Hostile clients: a request head (request line and header lines) must arrive whole within
    // headTimeout seconds of its first byte; one address holds at most connectionsPerAddress open
    // connections; at most anonymousSessions sessions not logged in are kept, and at most
    // anonymousSessionsPerAddress of them per address (the oldest give way).
    int headTimeout = 10;
    int connectionsPerAddress = 32;
    int anonymousSessions = 100000;
    int anonymousSessionsPerAddress = 1000;
    std::string portFile; // when set, the bound port is written there once listening
    bool quiet = false;
};

// Reads an ini file: port, app_key and app_secret from [gateway] (the section the game reads),
// address, data, pbkdf2_iterations, threads, head_timeout, connections_per_address,
// anonymous_sessions and anonymous_sessions_per_address from [server]. Returns false with a message when
// the file cannot be read or holds a bad value.
bool loadConfigFile(const std::string& path, ServerConfig& config, std::string& error);

// Parses the command line (a --config option is applied first, then the other options).
// Returns 0 to go on, 1 for an error (message in error), 2 when --help was asked for.
int parseCommandLine(int argc, char** argv, ServerConfig& config, std::string& error);

const char* usageText();

// A value of 32 lower-case hexadecimal digits.
bool isLowerHex32(const std::string& value);

} // namespace tsserver
