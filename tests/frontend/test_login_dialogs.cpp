// The waiting layer: its spinner by kind, one turn a second, and that it swallows every touch.
#include <gtest/gtest.h>

#include "LogInMessageLayer.h"
#include "TestSupport.h"

USING_NS_CC;

namespace {

// Counts the taps that reach the menu item, so the swallowing test can tell whether a touch got
// through.
class Pressed : public CCObject {
public:
    void onPress(CCObject*) { ++count; }
    int count = 0;
};

class WaitingLayerTest : public EngineTest {};

TEST_F(WaitingLayerTest, KindOneTurnsTheSpinnerOnceASecond) {
    LogInMessageLayer* layer = LogInMessageLayer::create(1);
    ASSERT_NE(nullptr, layer);
    runScene(layer);
    ASSERT_NE(nullptr, layer->getSpinner());
    EXPECT_EQ(1, layer->getMessageKind());
    TestHooks::step(1.0f / 64.0f, 1);
    TestHooks::step(1.0f / 64.0f, 32);  // half a second after the first frame
    // 32 steps of 1/64 s make half a second; at one turn (360 degrees) a second the spinner stands
    // at 180, allowed half a degree.
    EXPECT_NEAR(180.0f, layer->getSpinner()->getRotation(), 0.5f);
    EXPECT_EQ(255, layer->getBackdrop()->getOpacity());
    EXPECT_FLOAT_EQ(2000.0f, layer->getBackdrop()->getScaleX());
    EXPECT_FLOAT_EQ(1500.0f, layer->getBackdrop()->getScaleY());
}

TEST_F(WaitingLayerTest, OtherKindsShowOnlyTheBackdrop) {
    LogInMessageLayer* layer = LogInMessageLayer::create(2);
    ASSERT_NE(nullptr, layer);
    runScene(layer);
    EXPECT_EQ(nullptr, layer->getSpinner());
    // Without a spinner the backdrop is the layer's only child.
    EXPECT_EQ(1u, layer->getChildrenCount());
}

TEST_F(WaitingLayerTest, SwallowsTouchesMeantForMenusBelow) {
    Pressed target;
    CCLayer* screen = CCLayer::create();
    CCMenuItemImage* item =
        CCMenuItemImage::create("UI/LogIn/login.png", "UI/LogIn/login.png", &target, menu_selector(Pressed::onPress));
    CCMenu* menu = CCMenu::create(item, NULL);
    // The item sits at (960, 640), where every tap below lands.
    menu->setPosition(ccp(960.0f, 640.0f));
    screen->addChild(menu);
    runScene(screen);
    TestHooks::step(1.0f / 64.0f, 1);
    TestHooks::tap(960.0f, 640.0f);
    // Without the layer the tap reaches the item: this is the baseline.
    ASSERT_EQ(1, target.count);

    LogInMessageLayer* layer = LogInMessageLayer::create(1);
    screen->addChild(layer);
    TestHooks::step(1.0f / 64.0f, 1);
    TestHooks::tap(960.0f, 640.0f);
    // With the layer over the screen the same tap is swallowed, so the count stays at 1.
    EXPECT_EQ(1, target.count);

    layer->removeFromParent();
    TestHooks::step(1.0f / 64.0f, 1);
    TestHooks::tap(960.0f, 640.0f);
    // Once the layer is removed, touches reach the menu again.
    EXPECT_EQ(2, target.count);
}

} // namespace
