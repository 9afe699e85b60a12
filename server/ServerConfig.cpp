/*
 * Turns a config file and command-line options into a ServerConfig, with every key from either
 * source checked and stored by the one function apply. loadConfigFile feeds apply the [server]
 * entries and the three [gateway] keys shared with the game, stopping at the first bad one.
 * parseCommandLine collects the options, loads any config file, then applies the options, so an
 * option overrides the file and the file overrides the defaults already in the struct.
 */
#include "ServerConfig.h"

#include "IniFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace tsserver {

namespace {

// out is written only after iniParseLong succeeds, so text that does not parse or falls outside
// [minValue, maxValue] leaves it untouched.
bool parseInt(const std::string& text, int minValue, int maxValue, int& out) {
    long v = 0;
    if (!iniParseLong(text, minValue, maxValue, v)) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// The whole-number settings: key, range, field and what a number means there.
struct IntSetting {
    const char* key;
    int minValue;
    int maxValue;
    // A pointer to an int member of ServerConfig, so the one loop in apply can set any of these
    // fields.
    int ServerConfig::*field;
    const char* what;
};
// Each entry's range is enforced by apply, and its what text goes into the error: threads=0 gives
// "threads must be a number from 1 to 256".
const IntSetting kIntSettings[] = {
    {"port", 0, 65535, &ServerConfig::port, "a number"},
    {"pbkdf2_iterations", 1000, 10000000, &ServerConfig::pbkdf2Iterations, "a number"},
    {"threads", 1, 256, &ServerConfig::threads, "a number"},
    {"head_timeout", 1, 600, &ServerConfig::headTimeout, "a number of seconds"},
    {"connections_per_address", 1, 100000, &ServerConfig::connectionsPerAddress, "a number"},
    {"anonymous_sessions", 1, 100000000, &ServerConfig::anonymousSessions, "a number"},
    {"anonymous_sessions_per_address", 1, 100000000, &ServerConfig::anonymousSessionsPerAddress, "a number"},
};

bool apply(const std::string& key, const std::string& value, ServerConfig& c, std::string& error) {
    // Whole-number keys are looked up first; a match returns here, success or not.
    for (const IntSetting& s : kIntSettings) {
        if (key == s.key) {
            if (!parseInt(value, s.minValue, s.maxValue, c.*s.field)) {
                error = key + " must be " + s.what + " from " + std::to_string(s.minValue) + " to " +
                        std::to_string(s.maxValue);
                return false;
            }
            return true;
        }
    }
    if (key == "address") {
        if (value.empty()) {
            error = "address is empty";
            return false;
        }
        c.address = value;
    } else if (key == "data") {
        if (value.empty()) {
            error = "data file is empty";
            return false;
        }
        c.dataFile = value;
    } else if (key == "app_key") {
        if (!isLowerHex32(value)) {
            error = "app_key must be 32 lower-case hexadecimal digits";
            return false;
        }
        c.appKey = value;
    } else if (key == "app_secret") {
        if (!isLowerHex32(value)) {
            error = "app_secret must be 32 lower-case hexadecimal digits";
            return false;
        }
        c.appSecret = value;
    } else if (key == "port_file") {
        // Any value is taken for port_file; an empty one clears an earlier setting.
        c.portFile = value;
    } else {
        // Any other key is an error, so a misspelt key in [server] stops loading rather than being
        // ignored.
        error = "unknown setting '" + key + "'";
        return false;
    }
    return true;
}

} // namespace

bool isLowerHex32(const std::string& value) { return iniIsLowerHex32(value); }

bool loadConfigFile(const std::string& path, ServerConfig& config, std::string& error) {
    std::vector<IniEntry> entries;
    if (!readIniFile(path, entries, error)) {
        // An unreadable file gets a message naming it in full; other errors from readIniFile pass
        // through as they are.
        if (error.rfind("cannot read ", 0) == 0) {
            error = "cannot read config file " + path;
        }
        return false;
    }
    for (const IniEntry& e : entries) {
        // [gateway]: the game's own settings; the server takes the ones it shares with the game.
        bool shared = e.section == "gateway" && (e.key == "port" || e.key == "app_key" || e.key == "app_secret");
        // Only port, app_key and app_secret are taken from [gateway]; its other keys and every
        // other section are skipped.
        if (shared || e.section == "server") {
            if (!apply(e.key, e.value, config, error)) {
                // Errors point at the entry, as path:line: message.
                error = path + ":" + std::to_string(e.line) + ": " + error;
                return false;
            }
        }
    }
    return true;
}

const char* usageText() {
    return "usage: tangseng-server [options]\n"
           "  --config FILE             read settings from FILE ([gateway] port, app_key, app_secret;\n"
           "                            [server] address, data, pbkdf2_iterations, threads,\n"
           "                            head_timeout, connections_per_address, anonymous_sessions,\n"
           "                            anonymous_sessions_per_address)\n"
           "  --address ADDR            address to listen on (default 127.0.0.1)\n"
           "  --port N                  port to listen on, 0 for any free port (default 8360)\n"
           "  --data FILE               SQLite store (default tangseng-server.db)\n"
           "  --app-key HEX32           app key the game sends\n"
           "  --app-secret HEX32        app secret the game signs with (prefer the config file)\n"
           "  --pbkdf2-iterations N     PBKDF2 iterations for new password hashes (default 100000)\n"
           "  --threads N               request worker threads (default 8)\n"
           "  --head-timeout SECONDS    a request head must arrive whole within this time of its\n"
           "                            first byte (default 10)\n"
           "  --connections-per-address N\n"
           "                            open connections one client address may hold (default 32)\n"
           "  --anonymous-sessions N    sessions not logged in kept at most (default 100000)\n"
           "  --anonymous-sessions-per-address N\n"
           "                            of those, kept at most per client address (default 1000)\n"
           "  --port-file FILE          write the bound port to FILE once listening\n"
           "  --quiet                   log nothing but errors\n"
           "  --help                    show this text\n";
}

int parseCommandLine(int argc, char** argv, ServerConfig& config, std::string& error) {
    std::vector<std::pair<std::string, std::string>> options;
    std::string configFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Help is recognised only where an option is expected: a value is taken from the next
        // argument whatever it is, so --port --help gives --help as the port.
        if (arg == "--help" || arg == "-h") {
            return 2;
        }
        // --quiet and --help are the only options that take no value.
        if (arg == "--quiet") {
            config.quiet = true;
            continue;
        }
        if (arg.compare(0, 2, "--") != 0) {
            error = "unexpected argument '" + arg + "'";
            return 1;
        }
        std::string name = arg.substr(2), value;
        // A value may follow an equals sign, split at the first one as in --port=0, or come as the
        // next argument.
        size_t eq = name.find('=');
        if (eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            error = "option --" + name + " needs a value";
            return 1;
        }
        if (name == "config") {
            // Only the last --config is read, and only after every argument has been scanned.
            configFile = value;
            continue;
        }
        // Maps option spellings to the ini key names apply knows, so both sources share its checks
        // and error messages.
        static const std::map<std::string, std::string> kKeys = {
            {"address", "address"},
            {"port", "port"},
            {"data", "data"},
            {"app-key", "app_key"},
            {"app-secret", "app_secret"},
            {"pbkdf2-iterations", "pbkdf2_iterations"},
            {"threads", "threads"},
            {"port-file", "port_file"},
            {"head-timeout", "head_timeout"},
            {"connections-per-address", "connections_per_address"},
            {"anonymous-sessions", "anonymous_sessions"},
            {"anonymous-sessions-per-address", "anonymous_sessions_per_address"},
        };
        auto it = kKeys.find(name);
        if (it == kKeys.end()) {
            error = "unknown option --" + name;
            return 1;
        }
        // Options are held until the config file is loaded, so they override its values whatever
        // their order on the line.
        options.emplace_back(it->second, value);
    }
    if (!configFile.empty() && !loadConfigFile(configFile, config, error)) {
        return 1;
    }
    for (const auto& kv : options) {
        // Errors from options carry no path:line prefix, unlike those from the file.
        if (!apply(kv.first, kv.second, config, error)) {
            return 1;
        }
    }
    return 0;
}

} // namespace tsserver
