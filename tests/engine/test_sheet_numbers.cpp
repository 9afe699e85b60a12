// Sprite sheets whose frame numbers are not finite or far out of range, and pictures whose
// corners are not numbers: the sheet reader skips such frames with a log line, and the renderer
// leaves such quads undrawn instead of turning a NaN into a pixel position.
#include <cmath>
#include <limits>
#include <string>

#include "draw_test_util.h"

USING_NS_CC;

namespace {

const std::string kHostileSheet = std::string(TS_TEST_FIXTURES) + "/hostile/sheets/non_finite.plist";
const Rgba kRed = {255, 0, 0, 255};

class SheetNumbersTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        ASSERT_TRUE(writeSolidPng(path("sheet.png"), 32, 32, kRed));
        texture = CCTextureCache::sharedTextureCache()->addImage(path("sheet.png").c_str());
        ASSERT_NE(nullptr, texture);
        TestHooks::startCapturingLog();
    }
    CCScene* runScene() {
        CCScene* scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        TestHooks::step(1.0f / 64);
        return scene;
    }
    CCTexture2D* texture = nullptr;
};

}  // namespace

TEST_F(SheetNumbersTest, FramesWithNumbersThatAreNotFiniteOrOutOfRangeAreSkippedWithALogLine) {
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile(kHostileSheet.c_str(), texture);
    EXPECT_EQ(1u, cache->count()) << "only the sound frame";
    CCSpriteFrame* good = cache->spriteFrameByName("good.png");
    ASSERT_NE(nullptr, good);
    EXPECT_TRUE(good->getRect().equals(CCRect(0, 0, 16, 16)));
    struct Case {
        const char* frame;
        const char* key;
    } cases[] = {
        {"nan_size.png", "frame"},
        {"overflowing_width.png", "frame"},
        {"infinite_offset.png", "offset"},
        {"huge_source.png", "sourceSize"},
        {"format3_nan_rect.png", "textureRect"},
        {"format0_nan_height.png", "height"},
        {"format0_infinite_x.png", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        std::string line = std::string("frame ") + c.frame + " \"" + c.key +
                           "\" holds a number that is not finite or out of range; frame skipped";
        EXPECT_TRUE(TestHooks::logContains(line.c_str()));
    }
}

TEST_F(SheetNumbersTest, AQuadWhoseCornersAreNotNumbersIsNotDrawn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ASSERT_TRUE(RenderTestHooks::startHeadless(0.5f));
    CCScene* scene = runScene();
    // A frame made in code with a size that is not a number (the reader refuses such sheets),
    // a sprite scaled by NaN and one scaled to infinity: none has a place on the canvas.
    CCSpriteFrame* frame =
        CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, nan, nan), false, CCPointZero, CCSize(nan, nan));
    CCSprite* nanFrame = CCSprite::createWithSpriteFrame(frame);
    nanFrame->setPosition(ccp(400, 400));
    scene->addChild(nanFrame);
    CCSprite* nanScale = CCSprite::createWithTexture(texture);
    nanScale->setPosition(ccp(800, 400));
    nanScale->setScale(nan);
    scene->addChild(nanScale);
    CCSprite* infScale = CCSprite::createWithTexture(texture);
    infScale->setPosition(ccp(1200, 400));
    infScale->setScale(inf);
    scene->addChild(infScale);
    // A sound sprite beside them is drawn as always.
    CCSprite* sound = CCSprite::createWithTexture(texture);
    sound->setScale(4);
    sound->setPosition(ccp(1600, 400));
    scene->addChild(sound);
    // Each path of the software renderer: plain geometry, copies, and copies kept between frames.
    for (CCRenderer::DrawPath drawPath :
         {CCRenderer::kDrawPathGeometry, CCRenderer::kDrawPathCopy, CCRenderer::kDrawPathCached}) {
        SCOPED_TRACE(drawPath);
        CCRenderer::current()->setDrawPath(drawPath);
        ASSERT_TRUE(RenderTestHooks::renderFrame());
        EXPECT_EQ(1u, CCRenderer::current()->getDrawCallCount()) << "only the sound sprite";
        EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(1600, 400), 255, 0, 0));
        EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(400, 400), 0, 0, 0));
    }
}
