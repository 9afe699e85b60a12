/*
 * Builds and runs the game's server requests and reads their replies. Settings come from the
 * [gateway] section of an ini file, are checked key by key and kept behind a mutex in a store that
 * is never freed, so settings() can hand a copy to any request thread. composeUrl lays out the
 * query; performTransfer fetches it with libcurl into memory, then saves it through a temporary
 * file and a rename, or keeps it in a map for keptReply. The read functions pull fields at fixed
 * offsets after a key and parse numbers with atoiText.
 */
#include "GameServerApi.h"

#include "IniFile.h"

#include "CCCommon.h"
#include "CCFileUtils.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <unistd.h>

std::string GameServerSettings::gatewayAddress() const {
    std::string h = host;
    if (h.find(':') != std::string::npos && h.front() != '[') {
        h = "[" + h + "]"; // an IPv6 literal
    }
    return scheme + "://" + h + ":" + std::to_string(port) + "/gateway/router?";
}

namespace GameServerApi {

const char* const kSettingsFile = "conf/server.ini";

namespace {

// The settings are read by request threads, which may still run while the process exits: they
// live until the very end (never destroyed), so no exit handler frees them under a thread.
std::mutex& settingsMutex() {
    static std::mutex* m = new std::mutex();
    return *m;
}
GameServerSettings& settingsStore() {
    static GameServerSettings* s = new GameServerSettings();
    return *s;
}
// g_initMutex guards both flags below; initialise sets g_initialised before trying libcurl, so a
// failed first attempt is not retried until shutdown clears the flags.
std::mutex g_initMutex;
bool g_initialised = false;
bool g_initResult = false;

// A key's value starts `distance` characters after the first character of the key's first
// occurrence; absent when the key is missing or the value would start at or past the end.
bool valueStart(const std::string& text, const char* key, size_t distance, size_t& keyPos, size_t& start) {
    // Only the first occurrence counts, even inside a longer word: in {"uuid":"ab" with distance
    // 7, keyPos is 2 and start is 9, just after the opening quote.
    keyPos = text.find(key);
    if (keyPos == std::string::npos) {
        return false;
    }
    start = keyPos + distance;
    return start < text.size();
}

} // namespace

bool loadSettings(const std::string& path, GameServerSettings& s, std::string& error) {
    std::vector<IniEntry> entries;
    if (!readIniFile(path, entries, error)) {
        return false;
    }
    bool ok = true;
    for (const IniEntry& entry : entries) {
        if (entry.section != "gateway") {
            continue;
        }
        const std::string& key = entry.key;
        const std::string& value = entry.value;
        std::string bad;
        long n = 0;
        if (key == "scheme") {
            if (value == "http" || value == "https") {
                s.scheme = value;
            } else {
                bad = "scheme must be http or https";
            }
        } else if (key == "host") {
            if (!value.empty() && value.find_first_of("/?#@ ") == std::string::npos) {
                s.host = value;
            } else {
                bad = "host is empty or not a host name";
            }
        } else if (key == "port") {
            if (iniParseLong(value, 1, 65535, n)) {
                s.port = static_cast<int>(n);
            } else {
                bad = "port must be a number from 1 to 65535";
            }
        } else if (key == "app_key") {
            if (iniIsLowerHex32(value)) {
                s.appKey = value;
            } else {
                bad = "app_key must be 32 lower-case hexadecimal digits";
            }
        } else if (key == "app_secret") {
            if (iniIsLowerHex32(value)) {
                s.appSecret = value;
            } else {
                bad = "app_secret must be 32 lower-case hexadecimal digits"; // the value is never shown
            }
        } else if (key == "connect_timeout_ms") {
            if (iniParseLong(value, 1, 600000, n)) {
                s.connectTimeoutMs = n;
            } else {
                bad = "connect_timeout_ms must be a number from 1 to 600000";
            }
        } else if (key == "timeout_ms") {
            if (iniParseLong(value, 1, 600000, n)) {
                s.timeoutMs = n;
            } else {
                bad = "timeout_ms must be a number from 1 to 600000";
            }
        }
        if (!bad.empty()) {
            if (ok) {
                error = path + ":" + std::to_string(entry.line) + ": " + bad;
            }
            ok = false;
        }
    }
    // The password travels in the query: a gateway elsewhere than on this machine is reached
    // over https only.
    if (s.scheme == "http" && !isLoopbackHost(s.host)) {
        cc::CCLog("game server settings: the gateway %s is not on this machine; https is used instead of http",
                  s.host.c_str());
        s.scheme = "https";
    }
    return ok;
}

bool isLoopbackHost(const std::string& host) {
    std::string h = host;
    for (char& c : h) c = (char)std::tolower((unsigned char)c);
    if (h == "localhost" || h == "localhost." || h == "::1" || h == "[::1]") return true;
    // 127.0.0.0/8 as a dotted quad.
    if (h.compare(0, 4, "127.") != 0) return false;
    int dots = 0;
    for (size_t i = 4; i < h.size(); ++i) {
        if (h[i] == '.') {
            if (h[i - 1] == '.') return false;
            ++dots;
        } else if (!std::isdigit((unsigned char)h[i])) {
            return false;
        }
    }
    return dots == 2 && h.back() != '.';
}

GameServerSettings settings() {
    std::lock_guard<std::mutex> lock(settingsMutex());
    return settingsStore();
}

void setSettings(const GameServerSettings& s) {
    std::lock_guard<std::mutex> lock(settingsMutex());
    settingsStore() = s;
}

bool initialise(const std::string& configPath) {
    std::lock_guard<std::mutex> lock(g_initMutex);
    if (g_initialised) {
        return g_initResult;
    }
    g_initialised = true;
    g_initResult = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!g_initResult) {
        cc::CCLog("game server: libcurl could not be initialised");
    }
    std::string path = configPath;
    if (path.empty()) {
        path = cc::CCFileUtils::sharedFileUtils()->fullPathForFilename(kSettingsFile);
    }
    // Starts from the built-in defaults, not the settings in force, and is stored even when
    // loading failed, so the good values of a partly bad file still apply.
    GameServerSettings s;
    std::string error;
    if (cc::CCFileUtils::sharedFileUtils()->isFileExist(path)) {
        if (!loadSettings(path, s, error)) {
            cc::CCLog("game server settings: %s (default kept)", error.c_str());
        }
    } else {
        cc::CCLog("game server settings: %s not found, using the defaults", path.c_str());
    }
    setSettings(s);
    return g_initResult;
}

void shutdown() {
    std::lock_guard<std::mutex> lock(g_initMutex);
    // Cleans up only after a successful curl_global_init, keeping the two paired; clearing both
    // flags lets a later initialise run in full and reload the settings.
    if (g_initialised && g_initResult) {
        curl_global_cleanup();
    }
    g_initialised = false;
    g_initResult = false;
}

std::string signedText(const std::string& secret, const std::string& parameterText) {
    std::string text;
    // For the secret ab and the parameter text x=1 the result is abx=1ab; reserve sizes the buffer
    // for all three parts at once.
    text.reserve(secret.size() * 2 + parameterText.size());
    text += secret;
    text += parameterText;
    text += secret;
    return text;
}

std::string composeUrl(const GameServerSettings& s, const std::string& method, bool withSessionKey,
                       const std::string& encodedSessionKey, long timestamp, const std::string& sign,
                       const std::vector<std::pair<std::string, std::string>>& encodedParams) {
    // Nothing is encoded here: method m, timestamp 100, sign s and the parameter (a, 1) give
    // app_key=K&method=m&session_key=E&timestamp=100&v=v1.0&format=json&sign_method=md5&sign=s&a=1.
    std::string url = s.gatewayAddress();
    url += "app_key=";
    url += s.appKey;
    url += "&method=";
    url += method;
    if (withSessionKey) {
        url += "&session_key=";
        url += encodedSessionKey;
    }
    url += "&timestamp=";
    url += std::to_string(timestamp);
    url += "&v=v1.0&format=json&sign_method=md5";
    url += "&sign=";
    url += sign;
    for (const auto& p : encodedParams) {
        url += '&';
        url += p.first;
        url += '=';
        url += p.second;
    }
    return url;
}

namespace {

size_t collectBody(char* data, size_t size, size_t count, void* user) {
    std::string* body = static_cast<std::string*>(user);
    size_t n = size * count;
    // The cap counts the body gathered so far: 60 KiB held plus a 5 KiB chunk passes 64 KiB and
    // stops the transfer.
    if (body->size() + n > kMaxReplyBytes) {
        return 0; // too long: libcurl fails the transfer with a write error
    }
    body->append(data, n);
    return n;
}

std::atomic<unsigned long> g_tempSerial{0};

// Replies whose file could not be written, the latest of each file, by path. Read by request
// threads, which may outlive the exit handlers: never destroyed.
std::mutex& keptMutex() {
    static std::mutex* m = new std::mutex();
    return *m;
}
std::map<std::string, std::string>& keptReplies() {
    static std::map<std::string, std::string>* kept = new std::map<std::string, std::string>();
    return *kept;
}
void keepReply(const std::string& path, const std::string& text) {
    std::lock_guard<std::mutex> lock(keptMutex());
    keptReplies()[path] = text;
}
void forgetReply(const std::string& path) {
    std::lock_guard<std::mutex> lock(keptMutex());
    keptReplies().erase(path);
}

// Writes the text to path through a unique temporary file in the same directory and a rename.
bool replaceFile(const std::string& path, const std::string& text) {
    std::string temp = path + ".part-" + std::to_string(static_cast<long>(getpid())) + "-" +
                       std::to_string(g_tempSerial.fetch_add(1));
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        return false;
    }
    // Both the write count and fclose are checked, as buffered data may only fail to flush at
    // close; on failure the temporary file is removed and the reply file keeps its old contents.
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

TransferResult performTransfer(const GameServerSettings& s, const std::string& url, bool post,
                               const std::string& replyPath) {
    TransferResult result;
    // Open (create or truncate) the reply file first, as the protocol expects: a failed transfer leaves
    // it empty. A file that cannot be opened (read-only, a directory in its place) does not stop the
    // call: the player's folder is not the network, so its reply is kept in memory instead.
    forgetReply(replyPath);
    FILE* file = std::fopen(replyPath.c_str(), "w+");
    if (file) {
        std::fclose(file);
        result.fileOpened = true;
    } else {
        cc::CCLog("game server: the reply file %s cannot be written; its reply is kept in memory",
                  replyPath.c_str());
    }

    CURL* curl = curl_easy_init();
    if (!curl) {
        result.curlCode = CURLE_FAILED_INIT;
        result.error = curl_easy_strerror(CURLE_FAILED_INIT);
        return result;
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    if (post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
    }
    std::string body;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, s.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, s.timeoutMs);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif

    CURLcode code = curl_easy_perform(curl);
    // The status is read before the failure check, so it is filled in (0 when no reply came) even
    // for a failed transfer.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    curl_easy_cleanup(curl);
    result.curlCode = static_cast<int>(code);
    // Only libcurl's result decides failure: a 500 reply with a body is saved like a 200 one,
    // while a failed transfer keeps nothing, so keptReply then returns false.
    if (code != CURLE_OK) {
        result.error = curl_easy_strerror(code);
        return result;
    }
    result.body = body;
    // A file that could not be opened sends the body straight to memory; one that opened but could
    // not be replaced sends it there after a log line.
    if (!result.fileOpened) {
        keepReply(replyPath, body);
    } else if (!replaceFile(replyPath, body)) {
        cc::CCLog("game server: the reply file %s could not be written; its reply is kept in memory",
                  replyPath.c_str());
        keepReply(replyPath, body);
    }
    return result;
}

bool keptReply(const std::string& replyPath, std::string& text) {
    std::lock_guard<std::mutex> lock(keptMutex());
    auto it = keptReplies().find(replyPath);
    if (it == keptReplies().end()) {
        return false;
    }
    text = it->second;
    return true;
}

bool readWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

int atoiText(const std::string& text) {
    size_t i = 0;
    // Skips the C locale's white space (space, then tab through carriage return), one optional
    // sign, then digits up to the first non-digit; empty text or no digits give 0.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Holding v at INT_MAX + 1 keeps a long digit run from overflowing, and the one extra lets
        // a minus reach INT_MIN exactly: -99999999999 gives INT_MIN, 99999999999 gives INT_MAX.
        if (v > static_cast<long long>(INT_MAX) + 1) {
            v = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) {
        v = -v;
    }
    if (v > INT_MAX) {
        v = INT_MAX;
    }
    if (v < INT_MIN) {
        v = INT_MIN;
    }
    return static_cast<int>(v);
}

bool readUuid(const std::string& text, std::string& uuid) {
    size_t key, start;
    if (!valueStart(text, "uuid", 7, key, start)) {
        return false;
    }
    // substr stops at the end of the text, so start 9 in a 20-character text gives an 11-character
    // uuid.
    uuid = text.substr(start, 32);
    return true;
}

bool readStatus(const std::string& text, int& status) {
    size_t key, start;
    if (!valueStart(text, "status", 8, key, start)) {
        return false;
    }
    // Only one character is taken: "status":1 gives 1, a non-digit there gives 0.
    status = atoiText(text.substr(start, 1));
    return true;
}

bool readCode(const std::string& text, int& code) {
    size_t key, start;
    if (!valueStart(text, "code", 7, key, start)) {
        return false;
    }
    // With "code":"42", the six characters are 42 followed by a quote and a comma, where atoiText
    // stops, giving 42.
    code = atoiText(text.substr(start, 6));
    return true;
}

bool readIntegral(const std::string& text, int& points) {
    size_t key, start;
    if (!valueStart(text, "Integral", 10, key, start)) {
        return false;
    }
    size_t end = text.size();
    // key + 8 searches just past the word Integral: for {"Integral":150,"code":"0"} start is 12,
    // code 17, end 15, giving 150; when end is not past start the points are 0, still with true.
    size_t code = text.find("code", key + 8);
    if (code != std::string::npos) {
        end = code >= 2 ? code - 2 : 0;
    }
    points = end > start ? atoiText(text.substr(start, end - start)) : 0;
    return true;
}

} // namespace GameServerApi
