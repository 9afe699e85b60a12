// A faded sprite over a bright background lets the background through in proportion to
// its opacity, on every way the renderer draws a quad: geometry, copies, the kept copies
// (a scaled full-screen picture is pre-scaled once), and in a window.
#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "draw_test_util.h"

USING_NS_CC;

namespace {
const Rgba kBright = {200, 160, 120, 255};
const Rgba kBlack = {0, 0, 0, 255};

// The background seen through black at `opacity`.
int shaded(int channel, int opacity) { return (channel * (255 - opacity) + 127) / 255; }

struct PathCase {
    const char* name;
    CCRenderer::DrawPath path;
};
const PathCase kPaths[] = {
    {"geometry", CCRenderer::kDrawPathGeometry},
    {"copies", CCRenderer::kDrawPathCopy},
    {"caches, first frame", CCRenderer::kDrawPathCached},
    {"caches, from the kept copies", CCRenderer::kDrawPathCached},
};

// A black 20 x 13 picture (the end panel's shade) at the canvas centre, over a 480 x 320
// background stretched to the canvas.
class DrawOpacityTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        if (!RenderTestHooks::startHeadless(1.0f)) GTEST_SKIP() << "no offscreen renderer";
        ASSERT_TRUE(writeSolidPng(path("bg.png"), 480, 320, kBright));
        ASSERT_TRUE(writeSolidPng(path("black.png"), 20, 13, kBlack));
        scene = runScene();
        CCSprite* bg = CCSprite::create(path("bg.png").c_str());
        bg->setAnchorPoint(ccp(0, 0));
        bg->setScale(4);
        scene->addChild(bg, -1);
        shade = CCSprite::create(path("black.png").c_str());
        shade->setPosition(ccp(960, 640));
        scene->addChild(shade);
        TestHooks::step(1.0f / 64);
    }
    ::testing::AssertionResult shadedAt(float x, float y, int opacity) {
        return colourNear(RenderTestHooks::pixelAt(x, y), shaded(kBright.r, opacity), shaded(kBright.g, opacity),
                          shaded(kBright.b, opacity), 3);
    }
    CCScene* scene = nullptr;
    CCSprite* shade = nullptr;
};

struct ShadeCase {
    const char* name;
    float scaleX, scaleY;
    GLubyte opacity;
    bool coversCanvas;
};
const ShadeCase kShades[] = {
    {"the end panel's shade: scaled 100", 100, 100, 150, true},  // 2000 x 1300, pre-scaled
    {"unscaled", 1, 1, 150, false},
    {"scaled 10", 10, 10, 150, false},
    {"scaled to the canvas exactly", 96, 1280.0f / 13, 150, true},  // not a whole height
    {"scaled 200", 200, 200, 150, true},                            // too large to pre-scale
    {"scaled 100, lightly faded", 100, 100, 60, true},
    {"scaled 100, opaque", 100, 100, 255, true},
    {"unscaled, opaque", 1, 1, 255, false},
};

TEST_F(DrawOpacityTest, FadedBlackDarkensTheBackgroundByItsOpacityOnEveryPath) {
    for (const ShadeCase& s : kShades) {
        SCOPED_TRACE(s.name);
        shade->setScaleX(s.scaleX);
        shade->setScaleY(s.scaleY);
        shade->setOpacity(s.opacity);
        for (const PathCase& p : kPaths) {
            SCOPED_TRACE(p.name);
            CCRenderer::current()->setDrawPath(p.path);
            ASSERT_TRUE(RenderTestHooks::renderFrame());
            EXPECT_TRUE(shadedAt(960, 640, s.opacity));
            EXPECT_TRUE(shadedAt(955, 637, s.opacity));
            if (s.coversCanvas) {
                EXPECT_TRUE(shadedAt(0.5f, 0.5f, s.opacity));
                EXPECT_TRUE(shadedAt(1919.5f, 1279.5f, s.opacity));
            } else {
                EXPECT_TRUE(shadedAt(100, 100, 0));  // the background as it is
            }
        }
    }
}

// A shade whose opacity changes between frames (a fade) over a kept pre-scaled copy made at
// another opacity: each frame shows the opacity of that frame.
TEST_F(DrawOpacityTest, KeptPreScaledCopyTakesEachFramesOpacity) {
    shade->setScale(100);
    CCRenderer::current()->setDrawPath(CCRenderer::kDrawPathCached);
    const GLubyte opacities[] = {255, 150, 0, 60, 150, 255};
    for (GLubyte o : opacities) {
        SCOPED_TRACE(int(o));
        shade->setOpacity(o);
        ASSERT_TRUE(RenderTestHooks::renderFrame());
        EXPECT_TRUE(shadedAt(960, 640, o));
        EXPECT_TRUE(shadedAt(10, 10, o));
    }
    EXPECT_EQ(2u, CCRenderer::current()->getScaledCopyCount());  // the background and the shade
}

// In a window (the renderer SDL gives it: the software one under the dummy video driver,
// where the kept copies are drawn as textures) the screenshot shows the same shade.
TEST_F(DrawOpacityTest, WindowFrameShowsTheShadeAtItsOpacity) {
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO));
    SDL_Window* window = SDL_CreateWindow("opacity test", 0, 0, 960, 640, SDL_WINDOW_HIDDEN);
    if (!window) GTEST_SKIP() << "no window: " << SDL_GetError();
    ASSERT_TRUE(CCRenderer::initWithWindow(window));
    for (const ShadeCase& s : kShades) {
        SCOPED_TRACE(s.name);
        shade->setScaleX(s.scaleX);
        shade->setScaleY(s.scaleY);
        shade->setOpacity(s.opacity);
        for (int frame = 0; frame < 2; ++frame) {  // fills the caches, then draws from them
            SCOPED_TRACE(frame);
            CCRenderer::current()->requestScreenshot(path("window.png"));
            CCRenderer::current()->drawScene(scene);
            SDL_Surface* loaded = IMG_Load(path("window.png").c_str());
            ASSERT_NE(nullptr, loaded);
            SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
            ASSERT_NE(nullptr, shot);
            // Half size: design (x, y) is window pixel (x / 2, (1280 - y) / 2).
            auto at = [shot](int x, int y) {
                const Uint8* p = static_cast<const Uint8*>(shot->pixels) + (size_t)y * shot->pitch + x * 4;
                return ccc4(p[0], p[1], p[2], p[3]);
            };
            const int o = s.opacity;
            EXPECT_TRUE(colourNear(at(480, 320), shaded(kBright.r, o), shaded(kBright.g, o), shaded(kBright.b, o), 3));
            if (s.coversCanvas) {
                EXPECT_TRUE(colourNear(at(0, 0), shaded(kBright.r, o), shaded(kBright.g, o), shaded(kBright.b, o), 3));
            } else {
                EXPECT_TRUE(colourNear(at(50, 50), kBright.r, kBright.g, kBright.b, 3));
            }
            SDL_FreeSurface(shot);
        }
    }
    CCRenderer::shutdown();
    SDL_DestroyWindow(window);
}

}  // namespace
