// Test main: headless SDL drivers, a scratch writable directory per run, quiet logs.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "CCLabelTTF.h"
#include "CCTestHooks.h"
#include "SimpleAudioEngine.h"
#include "engine.h"

namespace {
// What the desktop shutdown does, so a leak checker sees only real leaks: objects a plain
// test autoreleased (no frame ever drained them) and the opened fonts.
void releaseEngineAtExit() {
    cc::TestHooks::resetEngine();
    cc::CCPoolManager* pool = cc::CCPoolManager::sharedPoolManager();
    // Releasing an object may autorelease others; drain until nothing is pending.
    for (int pass = 0; pass < 64 && pool->pendingCount() > 0; ++pass) pool->drain();
    CocosDenshion::SimpleAudioEngine::end();
    cc::CCLabelTTF::purgeFonts();
}
}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char tmpl[] = "/tmp/ts-test-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    cc::CCFileUtils::sharedFileUtils()->setResourceRoot(TS_SOURCE_ROOT);
    if (dir) cc::CCFileUtils::sharedFileUtils()->setWritablePath(dir);
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    releaseEngineAtExit();
    if (dir) {
        std::string cmd = std::string("rm -rf '") + dir + "'";
        if (system(cmd.c_str()) != 0) {
        }
    }
    return rc;
}
