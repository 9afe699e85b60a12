// One headless frame holding an armature mid-movement, an image menu and a TTF label:
// the pieces draw together in the right places and the menu takes taps while the
// armature keeps animating.
#include "CCArmature.h"
#include "draw_test_util.h"

USING_NS_CC;

namespace {
const Rgba kBack = {0, 0, 128, 255};
const Rgba kBody = {255, 0, 0, 255};
const Rgba kHead = {0, 255, 0, 255};
const Rgba kFx = {255, 255, 0, 255};
const Rgba kNormal = {0, 255, 255, 255};
const Rgba kSelected = {255, 0, 255, 255};
const Rgba kDisabled = {128, 128, 128, 255};
const Rgba kNone = {0, 0, 0, 0};

// The fixture export "Hero": body 40 x 20 (moves x 0 -> 20 over frames 0-20 of movement 0
// "attack", turning 90 degrees clockwise between frames 12 and 20), head 20 x 20 at (0, 20)
// in body space, fx 10 x 10 at the origin above both. The sheet is drawn here so every
// part has its own colour.
const std::string kFixtures = std::string(TS_TEST_FIXTURES) + "/engine/";
const std::string kPlist = kFixtures + "Hero0.plist";
const std::string kJson = kFixtures + "Hero.ExportJson";

const CCPoint kHeroAt(600, 640);
const float kHeroScale = 4;
const CCPoint kButtonAt(1360, 240);  // item at (400, -400) in a menu at the window centre
const CCPoint kLabelAt(960, 1100);

struct Handler : CCObject {
    int presses = 0;
    void onPress(CCObject* sender) {
        ++presses;
        static_cast<CCMenuItem*>(sender)->setEnabled(false);  // one press only
    }
};

class ComposeFrameTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        CCArmatureDataManager::purge();
        if (!RenderTestHooks::startHeadless(0.5f)) GTEST_SKIP() << "no offscreen renderer";
        ASSERT_TRUE(writeSolidPng(path("bg.png"), 16, 16, kBack));
        ASSERT_TRUE(writePng(path("Hero0.png"), 64, 32, [](int x, int y) {
            if (y < 20) return x < 40 ? kBody : (x < 60 ? kHead : kNone);
            return x < 10 ? kFx : kNone;
        }));
        ASSERT_TRUE(writeSolidPng(path("normal.png"), 200, 100, kNormal));
        ASSERT_TRUE(writeSolidPng(path("selected.png"), 200, 100, kSelected));
        ASSERT_TRUE(writeSolidPng(path("disabled.png"), 200, 100, kDisabled));

        CCLayer* layer = CCLayer::create();
        CCSprite* bg = CCSprite::create(path("bg.png").c_str());
        bg->setAnchorPoint(ccp(0, 0));
        bg->setScale(1920 / 16.0f, 1280 / 16.0f);
        layer->addChild(bg, -10);

        CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
            path("Hero0.png").c_str(), kPlist.c_str(), kJson.c_str());
        hero = CCArmature::create("Hero");
        ASSERT_NE(hero, nullptr);
        hero->setPosition(kHeroAt);
        hero->setScale(kHeroScale);
        layer->addChild(hero, 1);

        item = CCMenuItemImage::create(path("normal.png").c_str(), path("selected.png").c_str(),
                                       path("disabled.png").c_str(), &handler, menu_selector(Handler::onPress));
        ASSERT_NE(item, nullptr);
        item->setPosition(ccp(400, -400));
        CCMenu* menu = CCMenu::create(item, NULL);
        layer->addChild(menu, 2);

        label = CCLabelTTF::create("Wave 1/5", "Arial", 80);
        ASSERT_NE(label, nullptr);
        label->setPosition(kLabelAt);
        layer->addChild(label, 3);

        runScene(layer);
        hero->getAnimation()->playByIndex(0);
    }
    void TearDown() override {
        CCArmatureDataManager::purge();
        DrawTest::TearDown();
    }

    // Colour at a point given in the armature's own (unscaled) space.
    static ccColor4B heroPixel(float x, float y) {
        return RenderTestHooks::pixelAt(kHeroAt.x + x * kHeroScale, kHeroAt.y + y * kHeroScale);
    }
    static ::testing::AssertionResult is(const ccColor4B& c, const Rgba& want) {
        return colourNear(c, want.r, want.g, want.b, 8);
    }
    float frame() const { return hero->getAnimation()->getCurrentFrame(); }

    Handler handler;
    CCArmature* hero = nullptr;
    CCMenuItemImage* item = nullptr;
    CCLabelTTF* label = nullptr;
};

TEST_F(ComposeFrameTest, ArmatureMidMovementMenuAndLabelDrawTogether) {
    // Frame 0 of "attack": the body is centred on the armature's origin.
    ASSERT_TRUE(RenderTestHooks::renderFrame());
    EXPECT_TRUE(is(heroPixel(-15, -3), kBody));
    EXPECT_TRUE(is(heroPixel(25, -3), kBack));

    TestHooks::step(1.0f / 64, 10);  // about 9 frames of a 60-per-second timeline
    ASSERT_TRUE(hero->getAnimation()->isPlaying());
    ASSERT_GE(frame(), 7.0f);
    ASSERT_LE(frame(), 11.0f);
    ASSERT_TRUE(RenderTestHooks::renderFrame());

    // The body has slid right by the tweened amount: its left end is gone, its right end new.
    EXPECT_TRUE(is(heroPixel(-15, -3), kBack));
    EXPECT_TRUE(is(heroPixel(25, -3), kBody));
    EXPECT_TRUE(is(heroPixel(22, 6), kBody));
    // The head rides on the body; the fx bone stays at the origin, drawn above the body.
    EXPECT_TRUE(is(heroPixel(frame(), 22), kHead));
    EXPECT_TRUE(is(heroPixel(frame(), 32), kBack));
    EXPECT_TRUE(is(heroPixel(0, 0), kFx));
    EXPECT_TRUE(is(heroPixel(0, -8), kBody));

    // The menu item shows its normal picture centred relative to the window centre.
    struct Probe {
        float dx, dy;
        bool inside;
    };
    const Probe buttonProbes[] = {{0, 0, true},    {-94, -44, true}, {94, 44, true},
                                  {-108, 0, false}, {108, 0, false},  {0, 56, false}, {0, -56, false}};
    for (const Probe& p : buttonProbes) {
        ccColor4B c = RenderTestHooks::pixelAt(kButtonAt.x + p.dx, kButtonAt.y + p.dy);
        EXPECT_TRUE(is(c, p.inside ? kNormal : kBack)) << "button probe (" << p.dx << ", " << p.dy << ")";
    }

    // The label's strokes are drawn inside its box, over the background, and nowhere else.
    CCSize size = label->getContentSize();
    ASSERT_GT(size.width, 200.0f);
    ASSERT_GT(size.height, 50.0f);
    int bright = 0, total = 0;
    for (float x = kLabelAt.x - size.width / 2; x < kLabelAt.x + size.width / 2; x += 2) {
        for (float y = kLabelAt.y - size.height / 2; y < kLabelAt.y + size.height / 2; y += 2) {
            ccColor4B c = RenderTestHooks::pixelAt(x, y);
            ++total;
            if (c.r > 200 && c.g > 200 && c.b > 200) ++bright;
        }
    }
    EXPECT_GT(bright, total / 20);
    EXPECT_LT(bright, total / 2);
    EXPECT_TRUE(is(RenderTestHooks::pixelAt(kLabelAt.x, kLabelAt.y + size.height / 2 + 20), kBack));
    EXPECT_TRUE(is(RenderTestHooks::pixelAt(kLabelAt.x - size.width / 2 - 20, kLabelAt.y), kBack));
}

TEST_F(ComposeFrameTest, MenuTakesTapsWhileTheArmatureKeepsAnimating) {
    TestHooks::step(1.0f / 64, 4);
    const float before = frame();
    ASSERT_TRUE(hero->getAnimation()->isPlaying());

    // Finger down: the selected picture shows and the armature goes on moving.
    TestHooks::touchBegan(kButtonAt.x, kButtonAt.y);
    TestHooks::step(1.0f / 64, 2);
    EXPECT_GT(frame(), before);
    EXPECT_TRUE(hero->getAnimation()->isPlaying());
    ASSERT_TRUE(RenderTestHooks::renderFrame());
    EXPECT_TRUE(is(RenderTestHooks::pixelAt(kButtonAt.x, kButtonAt.y), kSelected));
    EXPECT_EQ(handler.presses, 0);  // activation waits for the finger to lift
    TestHooks::touchEnded(kButtonAt.x, kButtonAt.y);
    EXPECT_EQ(handler.presses, 1);

    // The handler disabled the item: further taps do nothing and it shows its disabled picture.
    const float mid = frame();
    TestHooks::step(1.0f / 64, 2);
    TestHooks::tap(kButtonAt.x, kButtonAt.y);
    EXPECT_EQ(handler.presses, 1);
    ASSERT_TRUE(RenderTestHooks::renderFrame());
    EXPECT_TRUE(is(RenderTestHooks::pixelAt(kButtonAt.x, kButtonAt.y), kDisabled));
    EXPECT_GT(frame(), mid);

    // A tap on the armature is not the menu's: nothing fires and the animation is undisturbed.
    item->setEnabled(true);
    TestHooks::tap(kHeroAt.x, kHeroAt.y);
    EXPECT_EQ(handler.presses, 1);
    TestHooks::tap(kButtonAt.x, kButtonAt.y);
    EXPECT_EQ(handler.presses, 2);

    // The movement runs to its end and holds the last pose: body at x 20, turned upright.
    int frames = 0;
    while (hero->getAnimation()->isPlaying() && frames < 200) {
        TestHooks::step(1.0f / 64);
        ++frames;
    }
    EXPECT_FALSE(hero->getAnimation()->isPlaying());
    ASSERT_TRUE(RenderTestHooks::renderFrame());
    EXPECT_TRUE(is(heroPixel(20, -16), kBody));
    EXPECT_TRUE(is(heroPixel(20, 16), kBody));
    EXPECT_TRUE(is(heroPixel(-8, -3), kBack));
    EXPECT_TRUE(is(heroPixel(0, 0), kFx));
    EXPECT_TRUE(is(RenderTestHooks::pixelAt(kButtonAt.x, kButtonAt.y), kDisabled));
}

}  // namespace
