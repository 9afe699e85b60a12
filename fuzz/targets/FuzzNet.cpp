// Outside data of the network side: the settings files (game and server), the reply reader,
// and the server's request handler (called without sockets).
#include <unistd.h>

#include <map>
#include <memory>
#include <string>

#include "FuzzTargets.h"
#include "Gateway.h"
#include "GameServerApi.h"
#include "ServerConfig.h"
#include "Store.h"
#include "engine.h"

namespace tsfuzz {

int fuzzSettings(const uint8_t* data, size_t size) {
    // The same file goes through both the game's settings reader and the server's config reader.
    std::string path = writeScratch("server.ini", data, size);
    GameServerSettings settings;
    std::string error;
    GameServerApi::loadSettings(path, settings, error);
    // Called even when loading failed, on whatever the reader filled in.
    settings.gatewayAddress();
    tsserver::ServerConfig config;
    tsserver::loadConfigFile(path, config, error);
    return 0;
}

int fuzzReply(const uint8_t* data, size_t size) {
    // One text goes through every reply field reader; n is reused across them.
    std::string text((const char*)data, size);
    std::string uuid;
    int n = 0;
    GameServerApi::readUuid(text, uuid);
    GameServerApi::readStatus(text, n);
    GameServerApi::readCode(text, n);
    GameServerApi::readIntegral(text, n);
    return 0;
}

namespace {

// One server setup with a store and a logged-in session; fuzzGateway keeps it in a static, so
// every run in the process shares it.
struct GatewayRig {
    tsserver::ServerConfig config;
    tsserver::Store store;
    std::unique_ptr<tsserver::Gateway> gateway;
    std::string key; // a logged-in session

    std::string path;

    GatewayRig() {
        // A single PBKDF2 iteration keeps register and login calls cheap.
        config.pbkdf2Iterations = 1;
        // Every call commits with a full sync: a memory file system keeps the runs fast.
        std::string dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : cc::CCFileUtils::sharedFileUtils()->getWritablePath();
        // The process ID in the file name keeps parallel fuzzing processes off each other's
        // database.
        path = dir + "ts-fuzz-gateway-" + std::to_string(getpid()) + ".db";
        // Files left behind by an earlier process with the same ID are removed before opening.
        removeFiles();
        std::string error;
        store.open(path, error);
        gateway.reset(new tsserver::Gateway(config, store));
        tsserver::GatewayReply r = call("org.zerantu.user.session", "", {{"uuid", "12345"}, {"time", "365"}});
        size_t at = r.body.find("\"uuid\":\"");
        // Takes the 32 characters after `"uuid":"`, which is 8 characters long, hence +8; key
        // stays empty when the marker is missing.
        if (at != std::string::npos) key = r.body.substr(at + 8, 32);
        // Register and then log in on that session, so later calls run as a logged-in user.
        call("org.zerantu.user.register", key, {{"account", "p@example.com"}, {"pwd", "password1"}, {"website_id", "z"}});
        call("org.zerantu.user.login", key, {{"user_name", "p@example.com"}, {"pwd", "password1"}, {"login_status", "1"}});
    }
    ~GatewayRig() {
        gateway.reset();
        store.close();
        // The store is closed before its files are deleted.
        removeFiles();
    }
    void removeFiles() {
        // Removes the database together with any side files that carry these suffixes.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) unlink((path + suffix).c_str());
    }
    // A correctly signed call, as the game composes it.
    tsserver::GatewayReply call(const std::string& method, const std::string& session,
                                const std::map<std::string, std::string>& params) {
        // Only login and register URL-encode the values in the signed text; the query itself
        // always encodes both names and values.
        bool encode = method == "org.zerantu.user.login" || method == "org.zerantu.user.register";
        // The signed text is the secret, the pairs in name order (std::map keeps them sorted),
        // then the secret again; e.g. {b:2, a:1} signs secret + "a=1&b=2" + secret.
        std::string text = config.appSecret, query;
        bool first = true;
        for (const auto& kv : params) {
            if (!first) text += "&";
            first = false;
            text += kv.first + "=" + (encode ? tsserver::urlEncode(kv.second) : kv.second);
            query += "&" + tsserver::urlEncode(kv.first) + "=" + tsserver::urlEncode(kv.second);
        }
        text += config.appSecret;
        std::string q = "app_key=" + config.appKey + "&method=" + method + "&session_key=" + session +
                        "&timestamp=1&v=v1.0&format=json&sign_method=md5&sign=" + md5(text) + query;
        return gateway->handle(q);
    }
    static std::string md5(const std::string& text);
};

}  // namespace

}  // namespace tsfuzz

#include "Crypto.h"

namespace tsfuzz {

std::string GatewayRig::md5(const std::string& text) { return tsserver::md5HexOf(text); }

// First byte even: the rest is a raw query. Odd: a method (by the next byte) and
// "name=value" lines signed as the game signs them, on a logged-in session or on a fuzzed key.
int fuzzGateway(const uint8_t* data, size_t size) {
    // Built on the first call and kept for the life of the process.
    static GatewayRig rig;
    // At least two bytes are needed, even for the raw branch.
    if (size < 2) return 0;
    std::string rest((const char*)data + 2, size - 2);
    if (data[0] % 2 == 0) {
        // The raw query starts at byte 1; byte 1 is part of the query here, not a method choice.
        rig.gateway->handle(std::string((const char*)data + 1, size - 1));
        return 0;
    }
    static const char* const methods[] = {"org.zerantu.user.session",  "org.zerantu.user.loginauth",
                                          "org.zerantu.user.login",    "org.zerantu.user.register",
                                          "org.zerantu.user.integral", "org.zerantu.user.upIntegral"};
    // The second byte picks one of the six methods.
    std::string method = methods[data[1] % 6];
    std::map<std::string, std::string> params;
    std::string session = rig.key;
    size_t pos = 0;
    // The <= also reads a last line that has no newline; pos = end + 1 then passes the size and
    // ends the loop.
    while (pos <= rest.size()) {
        size_t end = rest.find('\n', pos);
        if (end == std::string::npos) end = rest.size();
        std::string line = rest.substr(pos, end - pos);
        size_t eq = line.find('=');
        if (eq != std::string::npos) {
            std::string name = line.substr(0, eq), value = line.substr(eq + 1);
            // A session_key line replaces the session rather than becoming a parameter; for
            // repeated names, the last one wins.
            if (name == "session_key") {
                session = value;
            } else if (!name.empty()) {
                params[name] = value;
            }
        }
        pos = end + 1;
    }
    rig.call(method, session, params);
    return 0;
}

}  // namespace tsfuzz
