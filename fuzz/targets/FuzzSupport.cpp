/*
 * Lists the fuzz targets by name and prepares a libFuzzer process. The preparation sets headless
 * SDL drivers, silent logging, the source tree as resource root, and a private temporary directory
 * as writable path, which is deleted at exit. writeScratch puts each input into that writable
 * directory. setUpProcess must run first for the files to land there.
 */
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "FuzzTargets.h"
#include "engine.h"

namespace tsfuzz {

const std::vector<FuzzTarget>& allTargets() {
    static const std::vector<FuzzTarget> targets = {
        {"tables", fuzzTables},     {"tmx", fuzzTmx},           {"sheet", fuzzSheet},
        {"armature", fuzzArmature}, {"userdefault", fuzzUserDefault}, {"settings", fuzzSettings},
        {"reply", fuzzReply},       {"gateway", fuzzGateway},
    };
    return targets;
}

namespace {
std::string s_scratch;
void removeScratch() {
    if (s_scratch.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(s_scratch, ignored);
}
}  // namespace

void setUpProcess() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    cc::CCLogSetSink([](const std::string&) {});  // the readers' log lines are expected noise here
    cc::CCLogSetEcho(false);
    cc::CCFileUtils::sharedFileUtils()->setResourceRoot(TS_SOURCE_ROOT);
    // The readers' scratch files go to a directory of their own under the system's temporary
    // directory (TMPDIR when set).
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "ts-fuzz-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // If the temporary directory cannot be found or made, the writable path is left unchanged and
    // nothing is removed at exit.
    if (!ec && mkdtemp(name.data())) {
        s_scratch = name.data();
        cc::CCFileUtils::sharedFileUtils()->setWritablePath(s_scratch);
        std::atexit(removeScratch);
    }
}

std::string writeScratch(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = cc::CCFileUtils::sharedFileUtils()->getWritablePath() + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    // If the file cannot be opened, the path is still returned and the reader sees whatever is
    // there.
    if (f) {
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

} // namespace tsfuzz
