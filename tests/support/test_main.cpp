// Test main: headless SDL drivers, a scratch writable directory per run, quiet logs.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "engine.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char tmpl[] = "/tmp/ts-test-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    cc::CCFileUtils::sharedFileUtils()->setResourceRoot(TS_SOURCE_ROOT);
    if (dir) cc::CCFileUtils::sharedFileUtils()->setWritablePath(dir);
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    if (dir) {
        std::string cmd = std::string("rm -rf '") + dir + "'";
        if (system(cmd.c_str()) != 0) {
        }
    }
    return rc;
}
