#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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
    std::string cmd = "rm -rf '" + s_scratch + "'";
    if (std::system(cmd.c_str()) != 0) {
    }
}
}  // namespace

void setUpProcess() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    cc::CCLogSetSink([](const std::string&) {});  // the readers' log lines are expected noise here
    cc::CCLogSetEcho(false);
    cc::CCFileUtils::sharedFileUtils()->setResourceRoot(TS_SOURCE_ROOT);
    char tmpl[] = "/tmp/ts-fuzz-XXXXXX";
    if (const char* dir = mkdtemp(tmpl)) {
        cc::CCFileUtils::sharedFileUtils()->setWritablePath(dir);
        s_scratch = dir;
        std::atexit(removeScratch);
    }
}

std::string writeScratch(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = cc::CCFileUtils::sharedFileUtils()->getWritablePath() + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

} // namespace tsfuzz
