// What the six server calls share: the settings (gateway, app key and secret, read
// from the game's configuration file conf/server.ini), the signed text, the URL, the transfer
// through libcurl into a reply file, and the reading rules of the replies.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct GameServerSettings {
    // Defaults: the local server's (server/, tangseng-server), as in conf/server.ini.
    std::string scheme = "http";
    std::string host = "127.0.0.1";
    int port = 8360;
    std::string appKey = "61cbe7cb4b76f3f858e94a698e78d662";
    std::string appSecret = "bd820969f0157f77eed4b3c121f323d4";
    long connectTimeoutMs = 5000; // libcurl connect time-out
    long timeoutMs = 30000;       // libcurl time-out of the whole transfer

    // scheme://host:port/gateway/router?  (the query follows the "?" directly)
    std::string gatewayAddress() const;
};

namespace GameServerApi {

// The game's configuration file of the server settings, relative to the resource root.
extern const char* const kSettingsFile; // "conf/server.ini"

// Start-up, once, on the main thread before any request: libcurl's global initialisation, then
// the settings from configPath (empty: conf/server.ini through the engine's file utilities).
// A missing file keeps the defaults; a bad value is logged and keeps its default. Returns false
// only when libcurl cannot be initialised. Later calls do nothing and return the first result.
bool initialise(const std::string& configPath = std::string());
// Undoes initialise (process end; tests need not call it).
void shutdown();

// Reads [gateway] of an ini file over the values already in settings. False with a message
// when the file cannot be read or a value is bad (the other values are still applied).
bool loadSettings(const std::string& path, GameServerSettings& settings, std::string& error);
// True for a host of this machine: "localhost", 127.0.0.0/8 as a dotted quad, "::1". loadSettings
// takes an http scheme for any other gateway host as https, and logs it.
bool isLoopbackHost(const std::string& host);
// The settings in force (a copy; thread-safe). setSettings replaces them (tests, start-up).
GameServerSettings settings();
void setSettings(const GameServerSettings& settings);

// app secret + method parameter text + app secret (the parameter text as the call composes it).
std::string signedText(const std::string& secret, const std::string& parameterText);

// The URL in its exact order. The caller passes values already percent-encoded
// (GameManager::urlEncode); withSessionKey false leaves session_key out (the session call only).
std::string composeUrl(const GameServerSettings& s, const std::string& method, bool withSessionKey,
                       const std::string& encodedSessionKey, long timestamp, const std::string& sign,
                       const std::vector<std::pair<std::string, std::string>>& encodedParams);

struct TransferResult {
    bool fileOpened = false; // false: the reply file could not be opened (the reply is kept in memory)
    int curlCode = -1;       // 0: a body was received, whatever the HTTP status
    long httpStatus = 0;
    std::string body;  // the reply body (valid when curlCode is 0)
    std::string error; // libcurl's text for a failure (no URL, no secret)
};
// The transfer. The reply file is opened "w+" first (created or truncated). The body is
// gathered in memory (at most kMaxReplyBytes; a longer one fails the transfer) and, on success
// only, written to the reply file through a temporary file and a rename, so that two calls of a
// kind running at once never read each other's half-written reply. When the reply file cannot be
// opened or written (a read-only file, a directory in its place) the call still goes ahead: the
// reply is logged as kept in memory instead, where keptReply finds it, until the next call of
// that file. The easy handle has CURLOPT_NOSIGNAL and the connect and total
// time-outs of s; POST with an empty body when post is true. A time-out is a failure.
TransferResult performTransfer(const GameServerSettings& s, const std::string& url, bool post,
                               const std::string& replyPath);
const size_t kMaxReplyBytes = 64 * 1024;
// The last reply of replyPath that could not be written to its file; false when there is none
// (the last call of that file wrote it, failed, or none was made).
bool keptReply(const std::string& replyPath, std::string& text);

// The whole file as text; false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& text);

// The reading rules, bounds-checked: a key found so close to the end of the text
// that its value would start at or past the end reads as absent (false).
// "uuid": up to 32 characters from 7 after the key.
bool readUuid(const std::string& text, std::string& uuid);
// "status": 1 character from 8 after the key, as atoi.
bool readStatus(const std::string& text, int& status);
// "code": up to 6 characters from 7 after the key, as atoi.
bool readCode(const std::string& text, int& code);
// "Integral": from 10 after the key up to 2 characters before the next "code" (or the end), as atoi.
bool readIntegral(const std::string& text, int& points);
// The C library's atoi over a bounded text (white space, sign, digits), clamped to the int range.
int atoiText(const std::string& text);

} // namespace GameServerApi
