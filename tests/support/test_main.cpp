// Test main: headless SDL drivers, a scratch writable directory per run, quiet logs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>

#include "CCLabelTTF.h"
#include "CCTestHooks.h"
#include "ScratchDir.h"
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
    // Without a scratch directory the tests would write into the player's own data folder.
    tstest::ScratchDir scratch("ts-test");
    if (!scratch.ok()) {
        std::fprintf(stderr, "test main: %s\n", scratch.error().c_str());
        return 1;
    }
    cc::CCFileUtils::sharedFileUtils()->setResourceRoot(TS_SOURCE_ROOT);
    cc::CCFileUtils::sharedFileUtils()->setWritablePath(scratch.path());
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    releaseEngineAtExit();
    return rc;
}
