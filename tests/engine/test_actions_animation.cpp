// Frame animation: frames alternate on a sprite at the animation's delay per frame.
#include <vector>

#include "TestSupport.h"

USING_NS_CC;

namespace {

// One 64th of a second is exact in binary, so 16 steps make exactly 0.25 s and frame switches fall
// on whole steps.
const float kDt = 1.0f / 64.0f;

// Splits an 8 x 4 white texture into two 4 x 4 frames, left at x 0 and right at x 4, on a sprite
// that starts on left; tests tell them apart by pointer and by the texture rectangle's x origin.
class AnimationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // 8 wide, 4 high, 4 bytes per RGBA8888 pixel, all 255.
        std::vector<unsigned char> pixels(8 * 4 * 4, 255);
        texture = new CCTexture2D();
        texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 8, 4, CCSize(8, 4));
        left = CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 4, 4));
        right = CCSpriteFrame::createWithTexture(texture, CCRect(4, 0, 4, 4));
        sprite = CCSprite::createWithSpriteFrame(left);
        runScene(sprite);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The texture was made with new, so its reference is dropped after the engine teardown.
        texture->release();
    }
    CCSpriteFrame* shown() { return sprite->displayFrame(); }
    CCTexture2D* texture = nullptr;
    CCSpriteFrame* left = nullptr;
    CCSpriteFrame* right = nullptr;
    CCSprite* sprite = nullptr;
};

}  // namespace

TEST_F(AnimationTest, TwoFramesAlternateEveryQuarterSecondForever) {
    CCAnimation* animation = CCAnimation::create();
    animation->setDelayPerUnit(0.25f);
    animation->addSpriteFrame(right);
    animation->addSpriteFrame(left);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.5f);
    sprite->runAction(CCRepeatForever::create(CCAnimate::create(animation)));

    // Frame k (from 1) is at elapsed (k - 1) / 64: 16 frames of each picture in turn.
    std::vector<CCSpriteFrame*> seen;
    for (int k = 1; k <= 64 * 3; ++k) {
        TestHooks::step(kDt, 1);
        seen.push_back(shown());
    }
    for (int k = 1; k <= 64 * 3; ++k) {
        // Frames 1 to 16 show right, 17 to 32 left, and so on; frame 192 gives (191 / 16) % 2 = 1,
        // left.
        bool firstHalf = ((k - 1) / 16) % 2 == 0;
        ASSERT_EQ(seen[k - 1], firstHalf ? right : left) << "frame " << k;
    }
    EXPECT_EQ(sprite->getTextureRect().origin.x, 0) << "the sprite shows the left picture's rectangle";
}

TEST_F(AnimationTest, OneShotAnimationEndsOnItsLastFrame) {
    CCArray* frames = CCArray::create();
    frames->addObject(left);
    frames->addObject(right);
    CCAnimation* animation = CCAnimation::createWithSpriteFrames(frames, 0.125f);
    sprite->runAction(CCAnimate::create(animation));
    // 40 steps reach 39/64 s, past the 0.25 s of two 0.125 s frames, so the action has ended on
    // right.
    TestHooks::step(kDt, 40);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    EXPECT_EQ(shown(), right);
    EXPECT_EQ(sprite->getTextureRect().origin.x, 4);
}

TEST_F(AnimationTest, BadFramesAndTargetsAreLoggedNotFatal) {
    TestHooks::startCapturingLog();
    CCAnimation* animation = CCAnimation::create();
    animation->addSpriteFrame(NULL);
    animation->addSpriteFrameWithFileName("no/such/picture.png");  // a placeholder frame
    animation->setDelayPerUnit(-1);
    // The null frame is refused and the placeholder kept, leaving one frame; the negative delay
    // becomes zero.
    EXPECT_EQ(animation->getFrames()->count(), 1u);
    EXPECT_EQ(animation->getDelayPerUnit(), 0.0f);
    EXPECT_TRUE(TestHooks::logContains("null sprite frame"));
    EXPECT_TRUE(TestHooks::logContains("invalid delay"));

    // Played on a plain node, it does nothing but still ends.
    CCNode* plain = CCNode::create();
    // A child of the running sprite, so its actions are stepped; 10 steps reach 9/64 s, past the
    // single 0.1 s frame.
    sprite->addChild(plain);
    animation->setDelayPerUnit(0.1f);
    plain->runAction(CCAnimate::create(animation));
    TestHooks::step(kDt, 10);
    EXPECT_EQ(plain->numberOfRunningActions(), 0u);
    EXPECT_TRUE(TestHooks::logContains("not a sprite"));
}
