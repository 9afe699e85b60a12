// The scroll-safe menu and the pointing-finger hint, driven headless.
#include <string>
#include <vector>

#include "CCMenu.h"
#include "CCScrollView.h"
#include "CCSprite.h"
#include "CCTextureCache.h"
#include "DataTestSupport.h"
#include "PressNode.h"
#include "TouchMenu.h"

USING_NS_CC;

namespace {

// Counts activations of makeItem's items; tests make it with new and release it when done.
class PressCounter : public CCObject {
public:
    int presses = 0;
    void onPress(CCObject*) { ++presses; }
};

// Stands in for the scrolling content's drag handling: a swallowing layer behind the menu.
class DragRecorder : public CCLayer {
public:
    static DragRecorder* create() {
        DragRecorder* layer = new DragRecorder();
        layer->init();
        layer->autorelease();
        layer->setTouchEnabled(true);
        return layer;
    }
    // Returning true claims the touch, which is what brings the moves and the end of that same
    // touch here.
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        events.push_back("began");
        return true;
    }
    void ccTouchMoved(CCTouch*, CCEvent*) override { events.push_back("moved"); }
    void ccTouchEnded(CCTouch*, CCEvent*) override { events.push_back("ended"); }
    // One entry per call in arrival order; tests compare the whole list, so a missing or repeated
    // call fails them.
    std::vector<std::string> events;
};

CCMenuItem* makeItem(PressCounter* counter) {
    CCMenuItem* item = CCMenuItem::create(counter, menu_selector(PressCounter::onPress));
    // Centred at (960, 640), the 100 x 50 box spans x 910 to 1010 and y 615 to 665, so the drag's
    // later points at x 900 and 700 fall outside it.
    item->setContentSize(CCSize(100, 50));
    item->setPosition(ccp(0, 0));  // centred on the menu's default place (960, 640)
    return item;
}

}  // namespace

// Scene layer, a scroll view over the whole 1920 x 1280 view, its container, and the recorder
// inside the container; menus are added to the container after the recorder, so they lie over it.
class TouchMenuTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        counter = new PressCounter();
        layer = CCLayer::create();
        runScene(layer);
        scroll = CCScrollView::create();
        scroll->setPosition(ccp(0, 0));
        scroll->setViewSize(CCSize(1920, 1280));
        container = CCLayer::create();
        scroll->setContainer(container);
        layer->addChild(scroll);
        drag = DragRecorder::create();
        container->addChild(drag);
    }
    void TearDown() override {
        EngineTest::TearDown();
        counter->release();
    }
    // Starts on the item's centre and ends 260 points to the left, past the box's left edge at x
    // 910, so the finger leaves the item before lifting.
    void dragAcross() {
        TestHooks::touchBegan(960, 640);
        TestHooks::touchMoved(900, 640);
        TestHooks::touchMoved(700, 640);
        TestHooks::touchEnded(700, 640);
    }
    PressCounter* counter = nullptr;
    CCLayer* layer = nullptr;
    CCScrollView* scroll = nullptr;
    CCLayer* container = nullptr;
    DragRecorder* drag = nullptr;
};

TEST_F(TouchMenuTest, ADragStartingOnAnItemReachesTheContentBehind) {
    TouchMenu* menu = TouchMenu::create(makeItem(counter), NULL);
    ASSERT_NE(menu, nullptr);
    // The standard menu priority is kept, so what reaches the recorder can't come from a changed
    // priority.
    EXPECT_EQ(menu->getTouchPriority(), kCCMenuHandlerPriority);
    container->addChild(menu);
    dragAcross();
    EXPECT_EQ(drag->events, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
    EXPECT_EQ(counter->presses, 0);  // the finger left the item: nothing is activated
}

// A plain CCMenu claims a touch that begins on its item, so the recorder behind gets not even the
// began.
TEST_F(TouchMenuTest, AnOrdinaryMenuKeepsTheDragToItself) {
    container->addChild(CCMenu::create(makeItem(counter), NULL));
    dragAcross();
    EXPECT_TRUE(drag->events.empty());
}

TEST_F(TouchMenuTest, ATapOnTheItemActivatesItOnceAndStillReachesTheContent) {
    container->addChild(TouchMenu::create(makeItem(counter), NULL));
    TestHooks::tap(960, 640);
    EXPECT_EQ(counter->presses, 1);
    EXPECT_EQ(drag->events, (std::vector<std::string>{"began", "ended"}));
    // 260 points above the centre, outside the 615 to 665 band.
    TestHooks::tap(960, 900);  // beside the item
    EXPECT_EQ(counter->presses, 1);
}

// Each stacked item fires once, so neither TouchMenu keeps the touch from the other.
TEST_F(TouchMenuTest, TwoMenusAtOnePlaceBothReceiveTheTouch) {
    PressCounter* other = new PressCounter();
    container->addChild(TouchMenu::create(makeItem(counter), NULL));
    container->addChild(TouchMenu::create(makeItem(other), NULL));
    TestHooks::tap(960, 640);
    EXPECT_EQ(counter->presses, 1);
    EXPECT_EQ(other->presses, 1);
    other->release();
}

TEST_F(TouchMenuTest, EmptyMenuIsCreated) {
    TouchMenu* menu = TouchMenu::create(NULL);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getChildrenCount(), 0u);
}

class PressNodeTest : public EngineTest {
protected:
    // addImage returns the cached texture for a path already loaded, so these pointers can be
    // compared with the sprite's.
    CCTexture2D* texture(const char* file) { return CCTextureCache::sharedTextureCache()->addImage(file); }
};

TEST_F(PressNodeTest, FingerAlternatesEveryQuarterSecondUntilStopped) {
    PressNode* node = PressNode::create();
    ASSERT_NE(node, nullptr);
    runScene(node);
    CCTexture2D* first = texture("UI/MainScene/finger1.png");
    CCTexture2D* second = texture("UI/MainScene/finger2.png");
    ASSERT_NE(first, second);
    CCSprite* finger = node->getFingerSprite();
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->getTexture(), first);

    node->playFingerAnimation();
    // Sample the middle of each quarter second: 0.125, 0.375, ... (8 frames of 1/64 s).
    TestHooks::step(1.0f / 64, 8);
    // Quarter q is sampled at 0.125 + 0.25q s, mid-quarter, so a switch a frame early or late
    // still passes; q = 3 at 0.875 s expects the second picture.
    for (int quarter = 0; quarter < 8; ++quarter) {
        EXPECT_EQ(finger->getTexture(), quarter % 2 == 0 ? first : second) << "quarter " << quarter;
        TestHooks::step(1.0f / 64, 16);
    }
    // 2.125 s: the first picture again; a quarter later the second, and then stop.
    EXPECT_EQ(finger->getTexture(), first);
    TestHooks::step(1.0f / 64, 16);
    EXPECT_EQ(finger->getTexture(), second);
    // Stopping while the second picture shows puts the first back at once, and the next 64 frames,
    // a full second, bring no switch.
    node->stopFingerAnimation();
    EXPECT_EQ(finger->getTexture(), first);
    TestHooks::step(1.0f / 64, 64);
    EXPECT_EQ(finger->getTexture(), first);
}

TEST_F(PressNodeTest, StoppingANeverStartedAnimationShowsTheFirstPicture) {
    PressNode* node = PressNode::create();
    ASSERT_NE(node, nullptr);
    runScene(node);
    node->stopFingerAnimation();
    EXPECT_EQ(node->getFingerSprite()->getTexture(), texture("UI/MainScene/finger1.png"));
}

TEST_F(PressNodeTest, BackdropLetsTapsReachTheButtonsBelow) {
    PressCounter* counter = new PressCounter();
    CCLayer* layer = CCLayer::create();
    runScene(layer);
    // Added first, the menu lies under the PressNode added later to the same layer at the tap
    // point.
    layer->addChild(CCMenu::create(makeItem(counter), NULL));
    PressNode* node = PressNode::create();
    node->setPosition(ccp(960, 640));
    layer->addChild(node);
    node->playFingerAnimation();
    TestHooks::tap(960, 640);
    EXPECT_EQ(counter->presses, 1);
    ASSERT_EQ(node->getChildrenCount(), 2u);
    CCNode* backdrop = static_cast<CCNode*>(node->getChildren()->objectAtIndex(0));
    // Even at this scale the backdrop did not keep the tap above from the menu.
    EXPECT_FLOAT_EQ(backdrop->getScaleX(), 10000);
    EXPECT_FLOAT_EQ(backdrop->getScaleY(), 15000);
    EXPECT_TRUE(backdrop->getPosition().equals(ccp(0, 640)));
    counter->release();
}
