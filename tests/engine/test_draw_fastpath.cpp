// The software renderer's quick ways of drawing (copies, turned and pre-scaled copies kept
// between frames, the clear left out under an opaque background) against plain geometry,
// and textures that give up their pixel copy once uploaded.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "draw_test_util.h"

USING_NS_CC;

namespace {
const Rgba kBlue = {0, 0, 255, 255};
const Rgba kRed = {255, 0, 0, 255};
const Rgba kGreen = {0, 255, 0, 255};
const Rgba kWhite = {255, 255, 255, 255};
const Rgba kClear = {0, 0, 0, 0};

// A node that clips its children to a rectangle of the canvas.
class ClipNode : public CCNode {
public:
    static ClipNode* create(const CCRect& r) {
        ClipNode* n = new ClipNode();
        n->init();
        n->m_rect = r;
        n->autorelease();
        return n;
    }
    void visit() override {
        CCRenderer::pushClipRect(m_rect);
        CCNode::visit();
        CCRenderer::popClipRect();
    }

private:
    CCRect m_rect;
};

struct Frame {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    const unsigned char* at(int x, int y) const { return &px[((size_t)y * w + x) * 4]; }
};

Frame toFrame(SDL_Surface* s) {
    Frame f;
    f.w = s->w;
    f.h = s->h;
    f.px.resize((size_t)f.w * f.h * 4);
    for (int y = 0; y < f.h; ++y) {
        std::memcpy(&f.px[(size_t)y * f.w * 4], static_cast<const unsigned char*>(s->pixels) + (size_t)y * s->pitch,
               (size_t)f.w * 4);
    }
    return f;
}

Frame grabFrame() { return toFrame(CCRenderer::current()->getSurface()); }

bool near(const unsigned char* a, const unsigned char* b, int tol) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(a[c] - b[c]) > tol) return false;
    }
    return true;
}

// Differences between a frame and the reference: how many pixels differ, and how many of
// those are not at an edge of the reference picture (its colour is the same all around).
struct Difference {
    size_t differ = 0, inside = 0;
    int firstX = -1, firstY = -1;
};

Difference compare(const Frame& ref, const Frame& got) {
    const int tol = 24, radius = 2;
    Difference d;
    for (int y = 0; y < ref.h; ++y) {
        for (int x = 0; x < ref.w; ++x) {
            if (near(ref.at(x, y), got.at(x, y), tol)) continue;
            ++d.differ;
            bool edge = false;
            for (int dy = -radius; dy <= radius && !edge; ++dy) {
                for (int dx = -radius; dx <= radius && !edge; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= ref.w || ny >= ref.h) continue;
                    edge = !near(ref.at(nx, ny), ref.at(x, y), tol);
                }
            }
            if (!edge && d.inside++ == 0) {
                d.firstX = x;
                d.firstY = y;
            }
        }
    }
    return d;
}

class DrawFastPathTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        if (!RenderTestHooks::startHeadless(1.0f)) GTEST_SKIP() << "no offscreen renderer";
        ASSERT_TRUE(writeSolidPng(path("bg.png"), 480, 320, kBlue));
        // Left half green, right half white, one red corner: shows turns and mirrors.
        ASSERT_TRUE(writePng(path("arrow.png"), 40, 20, [](int x, int y) {
            if (x < 6 && y < 6) return kRed;
            return x < 20 ? kGreen : kWhite;
        }));
        // A disc with clear corners and a soft rim.
        ASSERT_TRUE(writePng(path("disc.png"), 32, 32, [](int x, int y) {
            float dx = x + 0.5f - 16, dy = y + 0.5f - 16, r2 = dx * dx + dy * dy;
            if (r2 > 16 * 16) return kClear;
            if (r2 > 14 * 14) return Rgba{255, 0, 0, 128};
            return y < 16 ? kRed : kWhite;
        }));
        // A sheet with the arrow stored turned (64 x 40: the turned arrow at (0, 0) is 20 x 40).
        ASSERT_TRUE(writePng(path("sheet.png"), 64, 40, [](int x, int y) {
            if (x >= 20) return kClear;
            return y < 20 ? kGreen : kWhite;
        }));
        scene = runScene();
    }
    CCSprite* add(const char* file, float x, float y, float rotation, float sx = 1, float sy = 1, int z = 0) {
        CCSprite* s = CCSprite::create(path(file).c_str());
        s->setPosition(ccp(x, y));
        s->setRotation(rotation);
        s->setScaleX(sx);
        s->setScaleY(sy);
        scene->addChild(s, z);
        return s;
    }
    void addBackground() {
        CCSprite* bg = CCSprite::create(path("bg.png").c_str());
        bg->setAnchorPoint(ccp(0, 0));
        bg->setScale(4);
        scene->addChild(bg, -10);
    }
    // Sprites turned, scaled, mirrored, tinted, faded, added, skewed, from a turned sheet
    // frame and clipped, over a stretched background.
    void addComposedScene() {
    addBackground();
        const float angles[] = {0, 30, 45.5f, 90, 135, 180, 200, 270, 333.3f};
        for (int i = 0; i < 9; ++i) {
            add("arrow.png", 150 + 200 * i, 1100, angles[i]);                  // turned
            add("arrow.png", 150 + 200 * i, 950, angles[i], 2, 2);              // turned and scaled
            add("arrow.png", 150 + 200 * i, 800, angles[i])->setFlipX(true);    // mirrored
            add("disc.png", 150 + 200 * i, 650, angles[i]);                      // clear corners, soft rim
            // Negative scale (mirrored quarter turns are checked below: geometry gets them wrong).
            if (angles[i] != 90 && angles[i] != 270) add("arrow.png", 150 + 200 * i, 500, angles[i], -1.5f, 1);
        }
        add("arrow.png", 300, 350, 0)->setFlipY(true);
        add("arrow.png", 400, 350, 20)->setColor(ccc3(255, 0, 0));  // tinted
        add("arrow.png", 500, 350, 60)->setOpacity(128);             // faded
        add("disc.png", 600, 350, 10)->setAdditiveBlend(true);
        CCSprite* skewed = add("arrow.png", 700, 350, 0, 2, 2);
        skewed->setSkewX(25);
        CCSprite* rotatedFrame = CCSprite::createWithSpriteFrame(
            CCSpriteFrame::createWithTexture(CCTextureCache::sharedTextureCache()->addImage(path("sheet.png").c_str()),
                                             CCRect(0, 0, 40, 20), true, CCPointZero, CCSize(40, 20)));
        rotatedFrame->setPosition(ccp(850, 350));
        rotatedFrame->setRotation(30);
        scene->addChild(rotatedFrame);
        // Clipped: only the part inside (1000..1100) x (300..400) shows.
        ClipNode* clip = ClipNode::create(CCRect(1000, 300, 100, 100));
        scene->addChild(clip);
        for (int i = 0; i < 3; ++i) {
            CCSprite* s = CCSprite::create(path("disc.png").c_str());
            s->setPosition(ccp(990 + 50 * i, 310 + 40 * i));
            s->setRotation(15.0f * i);
            clip->addChild(s);
        }
    }
    Frame drawWith(CCRenderer::DrawPath path) {
        CCRenderer::current()->setDrawPath(path);
        EXPECT_TRUE(RenderTestHooks::renderFrame());
        return grabFrame();
    }
    CCScene* scene = nullptr;
};

// A battle-like frame drawn by copies and by the caches looks like the one drawn as
// geometry: pixels differ only along sprite edges, and few of them.
TEST_F(DrawFastPathTest, ComposedFrameMatchesGeometryExceptAtEdges) {
    addComposedScene();
    TestHooks::step(1.0f / 64);

    Frame reference = drawWith(CCRenderer::kDrawPathGeometry);
    struct Case {
        const char* name;
        CCRenderer::DrawPath path;
    } cases[] = {
        {"copies", CCRenderer::kDrawPathCopy},
        {"caches, first frame", CCRenderer::kDrawPathCached},
        {"caches, from the kept copies", CCRenderer::kDrawPathCached},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Difference d = compare(reference, drawWith(c.path));
        EXPECT_LT(d.differ, reference.w * reference.h / 100u);
        EXPECT_EQ(0u, d.inside) << "first at (" << d.firstX << ", " << d.firstY << ")";
    }
    CCRenderer* r = CCRenderer::current();
    EXPECT_GT(r->getTurnedCopyCount(), 0u);
    EXPECT_EQ(1u, r->getScaledCopyCount());  // the background
    EXPECT_TRUE(r->lastFrameSkippedClear());
    // Spot checks on the cached frame: the clip holds, a mirrored arrow shows white on its left.
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(995, 310), 0, 0, 255));   // cut off by the clip
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(1040, 360), 255, 0, 0));  // disc inside the clip
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(140, 800), 255, 255, 255));
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(160, 800), 0, 255, 0));
}

// In a window the software renderer draws the kept copies as textures: the same picture.
TEST_F(DrawFastPathTest, WindowOnTheSoftwareRendererDrawsTheSamePicture) {
    // Half size: the composed scene's sizes stay whole, so the kept copies are used.
    RenderTestHooks::stopHeadless();
    ASSERT_TRUE(RenderTestHooks::startHeadless(0.5f));
    addComposedScene();
    TestHooks::step(1.0f / 64);
    Frame reference = drawWith(CCRenderer::kDrawPathGeometry);
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO));
    SDL_Window* window = SDL_CreateWindow("draw test", 0, 0, 960, 640, SDL_WINDOW_HIDDEN);
    if (!window) GTEST_SKIP() << "no window: " << SDL_GetError();
    ASSERT_TRUE(CCRenderer::initWithWindow(window));
    CCRenderer* r = CCRenderer::current();
    if (!r->isSoftware()) {
        CCRenderer::shutdown();
        SDL_DestroyWindow(window);
        GTEST_SKIP() << "the window has an accelerated renderer";
    }
    {
        EXPECT_EQ(CCRenderer::kDrawPathCached, r->getDrawPath());
        for (int frame = 0; frame < 2; ++frame) {  // fills the caches, then draws from them
            SCOPED_TRACE(frame);
            r->requestScreenshot(path("window.png"));
            r->drawScene(scene);
            SDL_Surface* loaded = IMG_Load(path("window.png").c_str());
            ASSERT_NE(nullptr, loaded);
            SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
            ASSERT_NE(nullptr, shot);
            Difference d = compare(reference, toFrame(shot));
            SDL_FreeSurface(shot);
            EXPECT_LT(d.differ, reference.w * reference.h / 100u);
            EXPECT_EQ(0u, d.inside) << "first at (" << d.firstX << ", " << d.firstY << ")";
        }
        EXPECT_GT(r->getTurnedCopyCount(), 0u);
    }
    CCRenderer::shutdown();
    SDL_DestroyWindow(window);
}

// A mirrored sprite turned by a quarter: mirrored, the arrow is white on its left and green
// on its right; turned a quarter clockwise, its left goes up (and down for three quarters).
TEST_F(DrawFastPathTest, MirroredQuarterTurnsAreCopiedTheRightWayRound) {
    addBackground();
    add("arrow.png", 500, 500, 90, -1.5f, 1);
    add("arrow.png", 800, 500, 270, -1.5f, 1);
    add("arrow.png", 1100, 500, 90)->setFlipX(true);
    TestHooks::step(1.0f / 64);
    const CCRenderer::DrawPath paths[] = {CCRenderer::kDrawPathCopy, CCRenderer::kDrawPathCached};
    for (CCRenderer::DrawPath p : paths) {
        SCOPED_TRACE(p == CCRenderer::kDrawPathCopy ? "copies" : "caches");
        drawWith(p);
        EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(500, 520), 255, 255, 255));
        EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(500, 480), 0, 255, 0));
        EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(800, 520), 0, 255, 0));
        EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(800, 480), 255, 255, 255));
        EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(1100, 510), 255, 255, 255));
        EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(1100, 490), 0, 255, 0));
        EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(510, 500), 0, 0, 255));  // 20 wide after the turn
    }
}

// The clear is left out only when the first quad paints the whole canvas opaquely; else
// nothing of the previous frame may show through.
TEST_F(DrawFastPathTest, ClearIsSkippedOnlyUnderAnOpaqueFullCanvasQuad) {
    struct Case {
        const char* name;
        GLubyte opacity;
        CCPoint offset;
        float rotation;
        bool skipped;
        CCPoint probe;
        int r, g, b;
    } cases[] = {
        {"opaque, covering", 255, CCPointZero, 0, true, ccp(0.5f, 0.5f), 0, 0, 255},
        {"faded", 128, CCPointZero, 0, false, ccp(0.5f, 0.5f), 0, 0, 128},
        {"one unit short", 255, ccp(1, 0), 0, false, ccp(0.5f, 0.5f), 0, 0, 0},
        {"slightly turned", 255, CCPointZero, 0.5f, false, ccp(1919.5f, 1279.5f), 0, 0, 0},
    };
    ASSERT_TRUE(writeSolidPng(path("red.png"), 4, 4, kRed));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A red frame first, so a missing clear would show red.
        scene->removeAllChildrenWithCleanup(true);
        CCSprite* red = CCSprite::create(path("red.png").c_str());
        red->setAnchorPoint(ccp(0, 0));
        red->setScale(1920 / 4.0f, 1280 / 4.0f);
        scene->addChild(red);
        ASSERT_TRUE(RenderTestHooks::renderFrame());
        ASSERT_TRUE(colourNear(RenderTestHooks::pixelAt(1, 1), 255, 0, 0));

        scene->removeAllChildrenWithCleanup(true);
        CCSprite* bg = CCSprite::create(path("bg.png").c_str());
        bg->setAnchorPoint(ccp(0, 0));
        bg->setScale(4);
        bg->setPosition(c.offset);
        bg->setRotation(c.rotation);
        bg->setOpacity(c.opacity);
        scene->addChild(bg);
        ASSERT_TRUE(RenderTestHooks::renderFrame());
        EXPECT_EQ(c.skipped, CCRenderer::current()->lastFrameSkippedClear());
        EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(c.probe.x, c.probe.y), c.r, c.g, c.b, 8));
    }
    // An empty scene is cleared too.
    scene->removeAllChildrenWithCleanup(true);
    ASSERT_TRUE(RenderTestHooks::renderFrame());
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(960, 640), 0, 0, 0));
}
// Turned copies are keyed by whole degrees and bounded; a texture's copies go with it.
TEST_F(DrawFastPathTest, TurnedCopiesAreBoundedAndDroppedWithTheirTexture) {
    ASSERT_TRUE(writeSolidPng(path("dot.png"), 4, 4, kWhite));
    CCRenderer* r = CCRenderer::current();
    // 29.8 and 30.2 degrees share the copy turned 30 degrees; 31 has its own.
    add("dot.png", 100, 100, 29.8f);
    add("dot.png", 200, 100, 30.2f);
    add("dot.png", 300, 100, 31);
    ASSERT_TRUE(RenderTestHooks::renderFrame());
    EXPECT_EQ(2u, r->getTurnedCopyCount());

    // More turns and sizes than the cache holds.
    scene->removeAllChildrenWithCleanup(true);
    for (int size = 1; size <= 6; ++size) {
        for (int angle = 1; angle < 360; ++angle) add("dot.png", (float)(angle * 5), (float)(size * 150), (float)angle, size, size);
    }
    ASSERT_TRUE(RenderTestHooks::renderFrame());
    EXPECT_EQ(CCRenderer::kTurnedCopyMaxCount, r->getTurnedCopyCount());
    EXPECT_LE(r->getCachedCopyBytes(), CCRenderer::kTurnedCopyMaxBytes);
    // The most recently drawn sprites still show after the oldest copies were dropped.
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(5 * 180, 900), 255, 255, 255));

    scene->removeAllChildrenWithCleanup(true);
    TestHooks::step(1.0f / 64);  // lets go of the removed sprites
    CCTextureCache::sharedTextureCache()->removeTextureForKey(path("dot.png").c_str());
    EXPECT_EQ(0u, r->getTurnedCopyCount());
}

// Only a scaled picture covering the canvas is pre-scaled, not one much larger than the
// canvas (a zoomed map), and only the most recent two are kept.
TEST_F(DrawFastPathTest, PreScaledCopiesAreMadeForCanvasSizedPicturesOnly) {
    CCRenderer* r = CCRenderer::current();
    struct Case {
        const char* name;
        float scale;  // of the 480 x 320 background
        size_t copies;
    } cases[] = {
        {"the canvas", 4, 1},
        {"a little larger", 5.5f, 1},   // 1.9 x the canvas
        {"a zoomed map", 6, 0},         // 2.25 x the canvas
        {"short of the canvas", 3.9f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeSolidPng(path(std::string(c.name) + ".png"), 480, 320, kGreen));
        scene->removeAllChildrenWithCleanup(true);
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        TestHooks::step(1.0f / 64);  // lets go of the earlier background and its copy
        CCSprite* bg = CCSprite::create(path(std::string(c.name) + ".png").c_str());
        bg->setAnchorPoint(ccp(0, 0));
        bg->setScale(c.scale);
        scene->addChild(bg);
        ASSERT_TRUE(RenderTestHooks::renderFrame());
        EXPECT_EQ(c.copies, r->getScaledCopyCount());
        EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(100, 100), 0, 255, 0));
    }
    // Three backgrounds over each other: the first two are kept, the third is stretched
    // every frame rather than pushing out a copy the same frame needs.
    scene->removeAllChildrenWithCleanup(true);
    CCSprite* third = nullptr;
    for (int i = 0; i < 3; ++i) {
        std::string file = path("bg" + std::to_string(i) + ".png");
        ASSERT_TRUE(writeSolidPng(file, 480, 320, Rgba{(unsigned char)(80 * i), 0, 255, 255}));
        CCSprite* bg = CCSprite::create(file.c_str());
        bg->setAnchorPoint(ccp(0, 0));
        bg->setScale(4);
        scene->addChild(bg, i);
        third = bg;
        ASSERT_TRUE(RenderTestHooks::renderFrame());
    }
    EXPECT_EQ(CCRenderer::kScaledCopyMaxCount, r->getScaledCopyCount());
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(100, 100), 160, 0, 255));
    // Once the third is gone, the copies kept stay in use.
    third->removeFromParent();
    ASSERT_TRUE(RenderTestHooks::renderFrame());
    EXPECT_EQ(CCRenderer::kScaledCopyMaxCount, r->getScaledCopyCount());
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(100, 100), 80, 0, 255));
}

// A picture read from a file drops its pixel copy once uploaded and reads the file again
// for a new renderer; pictures made from pixels keep theirs.
TEST_F(DrawFastPathTest, FilePixelsAreFreedAfterUploadAndReloadedForANewRenderer) {
    CCTexture2D* fromFile = CCTextureCache::sharedTextureCache()->addImage(path("arrow.png").c_str());
    ASSERT_NE(nullptr, fromFile->getSurface());
    const unsigned char white[4] = {255, 255, 255, 255};
    CCTexture2D* fromPixels = new CCTexture2D();
    ASSERT_TRUE(fromPixels->initWithData(white, kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSize(20, 20)));
    fromPixels->autorelease();
    CCSprite* a = CCSprite::createWithTexture(fromFile);
    a->setPosition(ccp(500, 500));
    a->setScale(4);
    scene->addChild(a);
    CCSprite* b = CCSprite::createWithTexture(fromPixels);
    b->setPosition(ccp(800, 500));
    scene->addChild(b);
    TestHooks::step(1.0f / 64);
    EXPECT_EQ(nullptr, fromFile->getSurface());
    EXPECT_NE(nullptr, fromPixels->getSurface());
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(460, 500), 0, 255, 0));

    struct Case {
        const char* name;
        CCRenderer::DrawPath path;
    } cases[] = {{"geometry", CCRenderer::kDrawPathGeometry}, {"caches", CCRenderer::kDrawPathCached}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderTestHooks::stopHeadless();
        ASSERT_TRUE(RenderTestHooks::startHeadless(1.0f));
        CCRenderer::current()->setDrawPath(c.path);
        ASSERT_TRUE(RenderTestHooks::renderFrame());
        EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(460, 500), 0, 255, 0));
        EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(540, 500), 255, 255, 255));
        EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(800, 500), 255, 255, 255));
        EXPECT_EQ(nullptr, fromFile->getSurface());
    }

    // The file is gone when the next renderer needs it: one log line, nothing drawn.
    ASSERT_EQ(0, std::remove(path("arrow.png").c_str()));
    RenderTestHooks::stopHeadless();
    ASSERT_TRUE(RenderTestHooks::startHeadless(1.0f));
    TestHooks::startCapturingLog();
    ASSERT_TRUE(RenderTestHooks::renderFrame());
    ASSERT_TRUE(RenderTestHooks::renderFrame());
    int lines = 0;
    for (const std::string& line : TestHooks::capturedLog()) {
        if (line.find("arrow.png") != std::string::npos) ++lines;
    }
    EXPECT_EQ(1, lines);
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(460, 500), 0, 0, 0));
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(800, 500), 255, 255, 255));
}

}  // namespace
