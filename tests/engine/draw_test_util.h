// Helpers for drawing tests: pictures written at run time, and a headless-drawing fixture.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"

struct Rgba {
    unsigned char r, g, b, a;
};

// Writes a w x h PNG whose pixel (x, y) (y down, as in the file) is fn(x, y).
inline bool writePng(const std::string& path, int w, int h, const std::function<Rgba(int, int)>& fn) {
    std::vector<unsigned char> px((size_t)w * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgba c = fn(x, y);
            unsigned char* p = &px[((size_t)y * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return cc::RenderTestHooks::writePNG(path, w, h, px.data());
}

inline bool writeSolidPng(const std::string& path, int w, int h, Rgba c) {
    return writePng(path, w, h, [c](int, int) { return c; });
}

inline bool writeText(const std::string& path, const std::string& text) {
    return cc::CCFileUtils::sharedFileUtils()->writeFileAtomically(path, text);
}

// Colour within a tolerance per channel.
inline ::testing::AssertionResult colourNear(const cc::ccColor4B& got, int r, int g, int b, int tol = 6) {
    if (std::abs(got.r - r) <= tol && std::abs(got.g - g) <= tol && std::abs(got.b - b) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                         << ") expected (" << r << "," << g << "," << b << ")";
}

// Engine test with pictures in a scratch directory and the caches emptied around each case.
class DrawTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = cc::CCFileUtils::sharedFileUtils()->getWritablePath() + "draw_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::string cmd = "mkdir -p '" + dir + "'";
        ASSERT_EQ(0, system(cmd.c_str()));
        purgeCaches();
    }
    void TearDown() override {
        cc::RenderTestHooks::stopHeadless();
        EngineTest::TearDown();
        purgeCaches();
    }
    static void purgeCaches() {
        cc::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        cc::CCTextureCache::purgeSharedTextureCache();
    }
    std::string path(const std::string& name) const { return dir + name; }
    std::string dir;
};
