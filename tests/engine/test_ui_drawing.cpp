// What the scroll view and the page turn look like in a headless frame (pixel probes).
#include "CCRenderTestHooks.h"
#include "TestSupport.h"

// Each test renders one headless frame and reads single pixels from it.
USING_NS_CC;

namespace {

// A full-canvas sprite of one colour (2 x 2 pixels stretched to 1920 x 1280).
CCSprite* solid(GLubyte r, GLubyte g, GLubyte b) {
    // Four RGBA pixels of 4 bytes each, all the same colour.
    const GLubyte px[16] = {r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255};
    CCTexture2D* tex = new CCTexture2D();
    // The 2 x 2 data is given a content size of 1920 x 1280, so the sprite fills the canvas.
    tex->initWithData(px, kCCTexture2DPixelFormat_RGBA8888, 2, 2, CCSize(1920, 1280));
    CCSprite* s = CCSprite::createWithTexture(tex);
    // Balances the new above.
    tex->release();
    // A (0, 0) anchor puts the sprite's bottom-left corner at its position.
    s->setAnchorPoint(ccp(0, 0));
    return s;
}

bool isColour(const ccColor4B& c, int r, int g, int b) {
    // Allows up to 8 per channel for filtering; alpha is not compared.
    return std::abs(c.r - r) <= 8 && std::abs(c.g - g) <= 8 && std::abs(c.b - b) <= 8;
}

class UiDrawTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The test is skipped, not failed, when there is no offscreen renderer.
        if (!RenderTestHooks::startHeadless(0.25f)) GTEST_SKIP() << "no offscreen renderer";
    }
    void TearDown() override {
        RenderTestHooks::stopHeadless();
        EngineTest::TearDown();
    }
};

TEST_F(UiDrawTest, ScrollViewDrawsItsContentOnlyInsideTheViewRectangle) {
    CCLayer* layer = CCLayer::create();
    CCScrollView* scroll = CCScrollView::create();
    // The view covers x from 50 to 1870 and y from 30 to 830.
    scroll->setPosition(ccp(50, 30));
    scroll->setViewSize(CCSize(1820, 800));
    CCLayer* container = CCLayer::create();
    CCSprite* red = solid(255, 0, 0);
    red->setPosition(ccp(-100, -100));
    // At 1.2 the sprite is 2304 x 1536 from (-100, -100), reaching past the view on every side, so
    // only clipping can keep it from the outside probes.
    red->setScale(1.2f);  // covers far more than the view
    container->addChild(red);
    scroll->setContainer(container);
    layer->addChild(scroll);
    runScene(layer);
    ASSERT_TRUE(RenderTestHooks::renderFrame());
    struct Probe {
        float x, y;
        bool red;
    };
    // Each inside probe sits 10 units within an edge of the view and each outside probe sits 20 or
    // 30 units beyond one, such as x = 60 against 30 on the left.
    const Probe probes[] = {
        {60, 485, true},   {1860, 485, true}, {960, 40, true},   {960, 820, true},
        {30, 485, false},  {1890, 485, false}, {960, 10, false}, {960, 860, false},
    };
    for (const Probe& p : probes) {
        ccColor4B c = RenderTestHooks::pixelAt(p.x, p.y);
        EXPECT_EQ(isColour(c, 255, 0, 0), p.red) << "at (" << p.x << ", " << p.y << ")";
    }
}

TEST_F(UiDrawTest, ForwardPageTurnFoldsTheOutgoingPageOverTheIncomingOne) {
    CCScene* out = CCScene::create();
    // The outgoing scene is red and the incoming one is green.
    out->addChild(solid(255, 0, 0));
    CCDirector::sharedDirector()->runWithScene(out);
    CCScene* in = CCScene::create();
    in->addChild(solid(0, 255, 0));
    CCDirector::sharedDirector()->replaceScene(CCTransitionPageTurn::create(1.0f, in, false));
    // 32 steps of 1/64 s make 0.5 s of the 1.0 s turn; the left side still shows the red outgoing
    // page while the right side already shows green.
    TestHooks::step(1.0f / 64, 1 + 32);  // half-way
    ASSERT_TRUE(RenderTestHooks::renderFrame());
    EXPECT_TRUE(isColour(RenderTestHooks::pixelAt(300, 640), 255, 0, 0));
    EXPECT_TRUE(isColour(RenderTestHooks::pixelAt(1600, 640), 0, 255, 0));
    // 40 more steps go past the end of the turn, so green fills the left side too.
    TestHooks::step(1.0f / 64, 40);
    ASSERT_TRUE(RenderTestHooks::renderFrame());
    EXPECT_TRUE(isColour(RenderTestHooks::pixelAt(300, 640), 0, 255, 0));
}

}  // namespace
