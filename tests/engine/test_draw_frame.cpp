// Headless frames checked with pixel probes: transforms, opacity, labels, progress bar, clipping.
#include "draw_test_util.h"

USING_NS_CC;

namespace {
// Pure colours, so a probe can tell the background (blue) from sprites and from blends of the two.
const Rgba kBlue = {0, 0, 255, 255};
const Rgba kRed = {255, 0, 0, 255};
const Rgba kGreen = {0, 255, 0, 255};
const Rgba kWhite = {255, 255, 255, 255};

// Colour of digit cell i in the atlas fixture (5 columns x 2 rows of 27 x 33).
Rgba digitColour(int i) { return Rgba{(unsigned char)(20 + 20 * i), 200, (unsigned char)(250 - 20 * i), 255}; }

// Fixture for a half-scale headless frame. The design area is 1920 x 1280 and the saved frame is
// 960 x 640, as FrameIsSavedAsPng checks, and pixelAt probes take design coordinates. Every test
// starts with a blue background behind everything, so a probe that no sprite covers reads pure
// blue.
class DrawFrameTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        // The 0.5 factor halves the frame against the design size. The fixture pictures below are
        // written before any sprite loads them.
        ASSERT_TRUE(RenderTestHooks::startHeadless(0.5f));
        ASSERT_TRUE(writeSolidPng(path("bg.png"), 16, 16, kBlue));
        ASSERT_TRUE(writeSolidPng(path("red.png"), 100, 50, kRed));
        ASSERT_TRUE(writeSolidPng(path("bar.png"), 200, 40, kGreen));
        // Left half green, right half white: shows which way a sprite is mirrored.
        ASSERT_TRUE(writePng(path("halves.png"), 40, 40, [](int x, int) { return x < 20 ? kGreen : kWhite; }));
        // 135 x 66 is exactly five 27-wide columns by two 33-tall rows. The cell index (y / 33) *
        // 5 + x / 27 counts along the top row first, so pixel (60, 40) lies in cell 1 * 5 + 2 = 7,
        // the colour the atlas label's '7' must show.
        ASSERT_TRUE(writePng(path("digits.png"), 135, 66, [](int x, int y) { return digitColour((y / 33) * 5 + x / 27); }));
        scene = runScene();
        CCSprite* bg = CCSprite::create(path("bg.png").c_str());
        bg->setAnchorPoint(ccp(0, 0));
        // 16 x 16 scaled by 120 and 80 with a bottom-left anchor spans the whole 1920 x 1280
        // design area. Z -10 keeps it under every child the tests add at the default z.
        bg->setScale(1920 / 16.0f, 1280 / 16.0f);
        scene->addChild(bg, -10);
    }
    // Set by runScene in SetUp; tests add their nodes to it.
    CCScene* scene = nullptr;
};

// Red 100 x 50 scaled by 2 is 200 x 100, and the 90-degree turn makes it span x 550..650 and y
// 300..500 about (600, 400). At opacity 128, red contributes about 128 and blue shows through at
// about 127, so a tolerance of 8 covers rounding in the blend.
TEST_F(DrawFrameTest, RotatedScaledHalfTransparentSpriteOverBackground) {
    CCSprite* s = CCSprite::create(path("red.png").c_str());
    s->setPosition(ccp(600, 400));
    s->setRotation(90);  // 200 x 100 after scaling, standing upright after the turn
    s->setScale(2);
    s->setOpacity(128);
    scene->addChild(s);
    TestHooks::step(1.0f / 64);
    // Inside the turned sprite only.
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(600, 480), 128, 0, 127, 8));
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(560, 320), 128, 0, 127, 8));
    // Where the sprite would be without the rotation: background.
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(680, 400), 0, 0, 255));
    // y 520 is above the turned sprite's top edge at 500.
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(600, 520), 0, 0, 255));
}

// Each halves sprite is 40 wide, so probes 10 units either side of a centre land in opposite
// halves. The plain copy fixes which side is green when unmirrored.
TEST_F(DrawFrameTest, NegativeScaleAndFlipMirrorTheSprite) {
    CCSprite* mirrored = CCSprite::create(path("halves.png").c_str());
    mirrored->setPosition(ccp(1200, 400));
    // Scale -2 makes it 80 wide, spanning x 1160..1240, with the white half on the left.
    mirrored->setScale(-2, 1);
    scene->addChild(mirrored);
    CCSprite* flipped = CCSprite::create(path("halves.png").c_str());
    flipped->setPosition(ccp(1400, 400));
    // Flipping keeps the 40-unit size (x 1380..1420) but swaps the halves, as the negative scale
    // does.
    flipped->setFlipX(true);
    scene->addChild(flipped);
    CCSprite* plain = CCSprite::create(path("halves.png").c_str());
    plain->setPosition(ccp(1600, 400));
    scene->addChild(plain);
    TestHooks::step(1.0f / 64);
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(1170, 400), 255, 255, 255));
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(1230, 400), 0, 255, 0));
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(1390, 400), 255, 255, 255));
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(1410, 400), 0, 255, 0));
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(1590, 400), 0, 255, 0));
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(1610, 400), 255, 255, 255));
}

TEST_F(DrawFrameTest, ParentTransformColourAndZOrder) {
    CCNode* parent = CCNode::create();
    parent->setPosition(ccp(1000, 1000));
    parent->setScale(2);
    scene->addChild(parent);
    CCSprite* under = CCSprite::create(path("red.png").c_str());
    CCSprite* over = CCSprite::create(path("bar.png").c_str());
    over->setScale(0.25f);  // 50 x 10 in the parent, 100 x 20 on screen
    // Added before its lower sibling but with the higher z, so the green bar on top proves drawing
    // follows z order, not insertion order.
    parent->addChild(over, 2);
    parent->addChild(under, 1);
    under->setPosition(ccp(50, 0));  // centre at (1100, 1000), 200 x 100 on screen
    over->setPosition(ccp(50, 0));
    CCSprite* tinted = CCSprite::create(path("halves.png").c_str());
    tinted->setPosition(ccp(300, 1000));
    // A red tint multiplies each texel channel. Over x 280..320, white becomes red and green (0,
    // 255, 0) becomes black, as the probes at x 310 and 290 check.
    tinted->setColor(ccc3(255, 0, 0));
    scene->addChild(tinted);
    TestHooks::step(1.0f / 64);
    // On screen the bar spans x 1050..1150, y 990..1010, and the red box spans x 1000..1200, y
    // 950..1050. The probes at y 1030 and at (1190, 1040) are inside red but outside green.
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(1100, 1000), 0, 255, 0));  // green on top
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(1100, 1030), 255, 0, 0));  // red around it
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(1190, 1040), 255, 0, 0));
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(1210, 1000), 0, 0, 255));  // past the scaled parent
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(310, 1000), 255, 0, 0));   // white x red
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(290, 1000), 0, 0, 0));     // green x red
}

TEST_F(DrawFrameTest, ChineseTtfLabelIsDrawnAndSizedByItsText) {
    // The label needs a usable default font; the assertion stops the test before any measuring
    // otherwise.
    ASSERT_TRUE(CCLabelTTF::checkDefaultFont());
    CCLabelTTF* label = CCLabelTTF::create("你好世界", "Thonburi", 70);
    ASSERT_NE(label, nullptr);
    label->setPosition(ccp(960, 1000));
    scene->addChild(label);
    CCSize size = label->getContentSize();
    // Four square glyphs, not twelve bytes' worth of boxes.
    EXPECT_GE(size.width, 4 * 60.0f);
    EXPECT_LE(size.width, 4 * 80.0f);
    EXPECT_GE(size.height, 70.0f);
    EXPECT_LE(size.height, 110.0f);
    TestHooks::step(1.0f / 64);
    // Samples every second design unit across the label's box. Glyph strokes are white-ish (red
    // and green above 200), while the blue background has both at 0, so only strokes count as
    // bright.
    int bright = 0, total = 0;
    for (float x = 960 - size.width / 2; x < 960 + size.width / 2; x += 2) {
        for (float y = 1000 - size.height / 2; y < 1000 + size.height / 2; y += 2) {
            ccColor4B c = RenderTestHooks::pixelAt(x, y);
            ++total;
            if (c.r > 200 && c.g > 200) ++bright;
        }
    }
    EXPECT_GT(bright, total / 20);  // strokes are there
    EXPECT_LT(bright, total / 2);   // but not a filled box
    // The label height is at most 110, so its top edge is at most 1055 and y 1100 is background.
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(960, 1100), 0, 0, 255));
    // A longer text makes a wider label.
    float before = label->getContentSize().width;
    label->setString("你好世界你好");
    // Six glyphs instead of four would ideally be 1.5 times as wide; 1.3 leaves room for spacing.
    EXPECT_GT(label->getContentSize().width, before * 1.3f);
}

TEST_F(DrawFrameTest, DigitAtlasLabelReadsCellsRowMajor) {
    // The arguments are cell width 27, cell height 33 and '0' as the first character, so character
    // c maps to cell c - '0'.
    CCLabelAtlas* label = CCLabelAtlas::create("307", path("digits.png").c_str(), 27, 33, '0');
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(ccp(0, 0));
    label->setScale(2);
    label->setPosition(ccp(100, 1100));
    scene->addChild(label);
    // Content size stays in unscaled units: 3 glyphs x 27 = 81 wide by one 33-tall row, regardless
    // of the scale of 2.
    EXPECT_EQ(81.0f, label->getContentSize().width);
    EXPECT_EQ(33.0f, label->getContentSize().height);
    TestHooks::step(1.0f / 64);
    const int expected[3] = {3, 0, 7};  // '7' lies on the second row of the sheet
    for (int i = 0; i < 3; ++i) {
        Rgba c = digitColour(expected[i]);
        // Glyph i's centre is 27 * i + 13.5 units in, doubled by the scale, plus the x 100 origin;
        // y 1100 + 33 is half of the 66-tall scaled label. For '7' (i = 2), x = 100 + 67.5 * 2 =
        // 235.
        EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(100 + (27 * i + 13.5f) * 2, 1100 + 33), c.r, c.g, c.b))
            << "glyph " << i;
    }
    label->setString("12");
    // Two glyphs: 2 x 27 = 54.
    EXPECT_EQ(54.0f, label->getContentSize().width);
}

TEST_F(DrawFrameTest, ProgressBarAtQuarterFillsOnlyItsLeftQuarter) {
    // The 200 x 40 bar anchored at (100, 100) covers x 100..300, y 100..140.
    CCProgressTimer* bar = CCProgressTimer::create(CCSprite::create(path("bar.png").c_str()));
    bar->setType(kCCProgressTimerTypeBar);
    bar->setMidpoint(ccp(0, 0));
    // A midpoint at the left with a change rate only along x makes the bar grow rightwards at full
    // height. At 25% it fills x 100..150, so x 146 is green and x 156 is background.
    bar->setBarChangeRate(ccp(1, 0));
    bar->setPercentage(25);
    bar->setAnchorPoint(ccp(0, 0));
    bar->setPosition(ccp(100, 100));
    scene->addChild(bar);
    TestHooks::step(1.0f / 64);
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(104, 120), 0, 255, 0));
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(146, 136), 0, 255, 0));
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(156, 120), 0, 0, 255));
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(290, 120), 0, 0, 255));
    bar->setPercentage(100);
    // A new step is needed for the changed percentage to reach the frame.
    TestHooks::step(1.0f / 64);
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(290, 120), 0, 255, 0));
}

TEST(ProgressTimer, PercentageIsClampedAndMidpointSetsTheShownPart) {
    // Made with new rather than create, so the test owns one reference and releases it at the end.
    // No renderer is needed for these value checks.
    CCProgressTimer* bar = new CCProgressTimer();
    ASSERT_TRUE(bar->initWithSprite(CCSprite::create()));
    bar->setType(kCCProgressTimerTypeBar);
    bar->setBarChangeRate(ccp(1, 0));
    struct Case {
        float set, expect;
    } cases[] = {{-5, 0}, {0, 0}, {25, 25}, {100, 100}, {150, 100}};
    for (const Case& c : cases) {
        bar->setPercentage(c.set);
        EXPECT_EQ(c.expect, bar->getPercentage()) << c.set;
    }
    CCPoint lo, hi;
    bar->setPercentage(50);
    bar->setMidpoint(ccp(1, 0));  // grows from the right edge
    // Gives the visible part as fractions of the sprite's size. With the midpoint at the right
    // edge, 50% shows x 0.5..1, and y stays 0..1 because the change rate has no y part.
    bar->getVisibleFraction(&lo, &hi);
    EXPECT_FLOAT_EQ(0.5f, lo.x);
    EXPECT_FLOAT_EQ(1.0f, hi.x);
    EXPECT_FLOAT_EQ(0.0f, lo.y);
    EXPECT_FLOAT_EQ(1.0f, hi.y);
    bar->setMidpoint(ccp(0.5f, 0.5f));  // grows from the middle both ways
    // A midpoint of 0.5 splits the 50% evenly, 25% either side of the centre.
    bar->getVisibleFraction(&lo, &hi);
    EXPECT_FLOAT_EQ(0.25f, lo.x);
    EXPECT_FLOAT_EQ(0.75f, hi.x);
    bar->release();
}

// Clips its children to a rectangle of its own space, as a scroll view does.
class ClipNode : public CCNode {
public:
    // Clip rectangle in this node's own coordinates. visit maps it to world space on every draw,
    // so moving or scaling the node moves the clip.
    CCRect clip;
    // Push and pop bracket the children's visit, so later siblings see the clip stack as it was
    // before; ClipRectanglesNestAndPopBack checks this.
    void visit() override {
        CCRect world = CCRectApplyAffineTransform(clip, nodeToWorldTransform());
        CCRenderer::pushClipRect(world);
        CCNode::visit();
        CCRenderer::popClipRect();
    }
};

TEST_F(DrawFrameTest, ClipRectanglesNestAndPopBack) {
    ClipNode* outer = new ClipNode();
    outer->autorelease();
    // The outer node at (200, 200) clips to world x 200..600, y 200..600. The inner node sits at
    // the outer's origin, so its clip maps to x 500..900, y 200..300, and only x 500..600, y
    // 200..300 is inside both.
    outer->clip = CCRect(0, 0, 400, 400);
    outer->setPosition(ccp(200, 200));
    scene->addChild(outer);
    ClipNode* inner = new ClipNode();
    inner->autorelease();
    inner->clip = CCRect(300, 0, 400, 100);  // sticks out of the outer clip on the right
    outer->addChild(inner);
    CCSprite* big = CCSprite::create(path("red.png").c_str());
    // Centred at world (400, 400), the 2000 x 1000 sprite spans x -600..1400 and y -100..900,
    // covering every clip probe.
    big->setScale(20);  // 2000 x 1000, covers everything
    big->setPosition(ccp(200, 200));
    inner->addChild(big);
    CCSprite* afterwards = CCSprite::create(path("bar.png").c_str());
    afterwards->setPosition(ccp(1500, 1000));
    // Drawn after the clip nodes (z 5), it appears only if both clips were popped.
    scene->addChild(afterwards, 5);
    TestHooks::step(1.0f / 64);
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(550, 250), 255, 0, 0));   // in both clips
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(450, 250), 0, 0, 255));   // outside the inner one
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(650, 250), 0, 0, 255));   // outside the outer one
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(550, 350), 0, 0, 255));
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(1500, 1000), 0, 255, 0));  // clip popped
}

TEST_F(DrawFrameTest, FrameIsSavedAsPng) {
    TestHooks::step(1.0f / 64);
    // Half of the 1920 x 1280 design area at scale 0.5.
    EXPECT_EQ(960, RenderTestHooks::frameWidth());
    EXPECT_EQ(640, RenderTestHooks::frameHeight());
    std::string out = path("frame.png");
    ASSERT_TRUE(RenderTestHooks::savePNG(out));
    CCTexture2D* saved = new CCTexture2D();
    // Reloading the written file checks the PNG itself, not the in-memory frame.
    ASSERT_TRUE(saved->initWithImageFile(out.c_str()));
    EXPECT_EQ(960u, saved->getPixelsWide());
    EXPECT_EQ(640u, saved->getPixelsHigh());
    saved->release();
}

TEST(DrawWithoutRenderer, FramesRunWithoutDrawing) {
    // Engine singletons persist between tests. The engine is reset and the headless renderer
    // stopped before the checks, and the engine is reset again at the end.
    TestHooks::resetEngine();
    RenderTestHooks::stopHeadless();
    EXPECT_EQ(nullptr, CCRenderer::current());
    CCScene* scene = CCScene::create();
    scene->addChild(CCSprite::create());
    CCDirector::sharedDirector()->runWithScene(scene);
    // Scene steps still run with no current renderer, while renderFrame reports false and no frame
    // size exists.
    TestHooks::step(1.0f / 64, 3);
    EXPECT_FALSE(RenderTestHooks::renderFrame());
    EXPECT_EQ(0, RenderTestHooks::frameWidth());
    TestHooks::resetEngine();
}

}  // namespace
