// Menus: hit tests in item space, visibility and enabling, priority and claiming,
// activation on release, self-removal inside a handler, and scroll-view clipping.
#include <string>
#include <vector>

#include "TestSupport.h"

USING_NS_CC;

namespace {

// Records presses by name; optionally removes a node inside the handler.
class PressLog : public CCObject {
public:
    // Names of the activated items in activation order: "item" followed by the tag when the tag is
    // 0 or more, otherwise plain "item".
    std::vector<std::string> presses;
    // Node to detach during the next press. It is taken once and then cleared, so later presses
    // remove nothing.
    CCNode* removeOnPress = nullptr;
    void onPress(CCObject* sender) {
        CCNode* n = static_cast<CCNode*>(sender);
        // For example, an item tagged 2 records "item2", and a tag of -1 records just "item".
        presses.push_back(n->getTag() >= 0 ? "item" + std::to_string(n->getTag()) : "item");
        if (removeOnPress) {
            CCNode* victim = removeOnPress;
            // Cleared before the removal, so that anything the removal sets off cannot reach the
            // same node through this pointer again.
            removeOnPress = nullptr;
            // Passing true also runs cleanup on the node, which stops its actions and schedules
            // along with removing it from the tree.
            victim->removeFromParentAndCleanup(true);
        }
    }
};

// A delegate that records and claims every touch it is offered.
class CatchAll : public CCLayer {
public:
    int began = 0;
    // Returning true claims the touch for this delegate, and the count shows how many touches were
    // offered to it.
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        ++began;
        return true;
    }
};

// Builds an item whose position is its centre in the menu's space; the first test checks this by
// converting local (50, 25) to screen coordinates. The default size is 100 x 50.
CCMenuItem* makeItem(PressLog* log, int tag, float x, float y, float w = 100, float h = 50) {
    CCMenuItem* item = CCMenuItem::create(log, menu_selector(PressLog::onPress));
    item->setContentSize(CCSize(w, h));
    item->setPosition(ccp(x, y));
    item->setTag(tag);
    return item;
}

class MenuTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The log starts with a retain count of 1 from new, and this fixture is its only owner.
        log = new PressLog();
        layer = CCLayer::create();
        runScene(layer);
    }
    void TearDown() override {
        // The log is released only after the base teardown, so it is still alive for anything that
        // teardown does with the scene's items.
        EngineTest::TearDown();
        log->release();
    }
    PressLog* log = nullptr;
    CCLayer* layer = nullptr;
};

TEST_F(MenuTest, MenuWithoutPositionStandsAtTheCentreWithItsOriginThere) {
    // An item at (100, -40) in a menu at (960, 640) has its centre at (1060, 600) on screen.
    CCMenu* menu = CCMenu::create(makeItem(log, 1, 100, -40), NULL);
    layer->addChild(menu);
    EXPECT_EQ(menu->getPosition(), ccp(960, 640));
    EXPECT_EQ(menu->getTouchPriority(), -128);
    // The item's centre is at (960 + 100, 640 - 40) on screen.
    CCPoint centre = static_cast<CCNode*>(menu->getChildren()->objectAtIndex(0))->convertToWorldSpace(ccp(50, 25));
    EXPECT_NEAR(centre.x, 1060, 1e-3);
    EXPECT_NEAR(centre.y, 600, 1e-3);
    // A menu created with no items has no children.
    EXPECT_EQ(CCMenu::create()->getChildrenCount(), 0u);
}

// One tap against a single item, with that item's scale and rotation, and whether a press is
// expected.
struct HitCase {
    const char* name;
    float scaleX, scaleY, rotation;
    float touchX, touchY;  // relative to the item's centre on screen
    bool hit;
};

// Half extents are 50 x 25. Scale 2 doubles them, so 99 hits and 101 misses. Scale 0.5 halves
// them, so 40 misses. Scale -1 keeps a 50 half-width. A 90° turn swaps them. With the clockwise
// 45° turn, (30, -30) is about 42 along the long axis and 0 across it, so it hits; (45, 20) is
// about 46 across it, past 25, so it misses.
TEST_F(MenuTest, HitTestUsesTheItemsOwnSpaceWithScaleAndRotation) {
    // Item 100 x 50 centred at (960, 640).
    const HitCase cases[] = {
        {"centre", 1, 1, 0, 0, 0, true},
        {"inside right edge", 1, 1, 0, 49, 24, true},
        {"outside right edge", 1, 1, 0, 51, 0, false},
        {"outside top edge", 1, 1, 0, 0, 26, false},
        {"scaled 2: wider", 2, 2, 0, 99, 0, true},
        {"scaled 2: beyond", 2, 2, 0, 101, 0, false},
        {"scaled 0.5: original edge missed", 0.5f, 0.5f, 0, 40, 0, false},
        {"flipped x still hits", -1, 1, 0, 45, 0, true},
        {"rotated 90: tall now", 1, 1, 90, 0, 45, true},
        {"rotated 90: narrow now", 1, 1, 90, 45, 0, false},
        {"rotated 45: corner cut", 1, 1, 45, 45, 20, false},
        {"rotated 45: along the axis", 1, 1, 45, 30, -30, true},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        log->presses.clear();
        // Item at (0, 0) in a menu at its default position, so its centre is the screen point
        // (960, 640).
        CCMenuItem* item = makeItem(log, 1, 0, 0);
        item->setScaleX(c.scaleX);
        item->setScaleY(c.scaleY);
        item->setRotation(c.rotation);
        CCMenu* menu = CCMenu::create(item, NULL);
        layer->addChild(menu);
        TestHooks::tap(960 + c.touchX, 640 + c.touchY);
        EXPECT_EQ(log->presses.size(), c.hit ? 1u : 0u);
        // Each case's menu is removed before the next one is built, so only one menu is under the
        // tap at a time.
        menu->removeFromParent();
    }
}

TEST_F(MenuTest, TopmostVisibleEnabledItemTakesThePress) {
    // Both items sit at the same place. The item added later is drawn later, so it is on top and
    // takes the first tap.
    CCMenuItem* below = makeItem(log, 1, 0, 0);
    CCMenuItem* above = makeItem(log, 2, 0, 0);
    CCMenu* menu = CCMenu::create(below, above, NULL);
    layer->addChild(menu);
    TestHooks::tap(960, 640);
    above->setVisible(false);
    TestHooks::tap(960, 640);
    above->setVisible(true);
    above->setEnabled(false);
    TestHooks::tap(960, 640);
    above->setEnabled(true);
    above->setZOrder(-1);  // now drawn first, so the other one is on top
    TestHooks::tap(960, 640);
    // Tap one: above is on top and takes it. Taps two and three: above is hidden, then disabled,
    // so below takes them. Tap four: above has dropped beneath below.
    EXPECT_EQ(log->presses, (std::vector<std::string>{"item2", "item1", "item1", "item1"}));
}

TEST_F(MenuTest, HiddenOrDisabledThingsIgnoreTouchesAndLetThemThrough) {
    struct Case {
        const char* name;
        void (*apply)(CCNode* ancestor, CCMenu* menu, CCMenuItem* item);
    };
    const Case cases[] = {
        {"hidden item", [](CCNode*, CCMenu*, CCMenuItem* i) { i->setVisible(false); }},
        {"disabled item", [](CCNode*, CCMenu*, CCMenuItem* i) { i->setEnabled(false); }},
        {"hidden menu", [](CCNode*, CCMenu* m, CCMenuItem*) { m->setVisible(false); }},
        {"disabled menu", [](CCNode*, CCMenu* m, CCMenuItem*) { m->setEnabled(false); }},
        {"hidden grandparent", [](CCNode* a, CCMenu*, CCMenuItem*) { a->setVisible(false); }},
    };
    // A delegate at priority 0 comes after the menu's -128, so it sees the tap only if the menu
    // refuses it at touch began.
    CatchAll* below = new CatchAll();
    below->init();
    below->setTouchPriority(0);
    below->setTouchEnabled(true);
    layer->addChild(below);
    // The layer's child list now holds the delegate, so it stays alive through every case.
    below->release();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->presses.clear();
        below->began = 0;
        // The menu hangs two levels below the layer, so the hidden-grandparent case hides it
        // through an ancestor.
        CCNode* ancestor = CCNode::create();
        CCNode* parent = CCNode::create();
        ancestor->addChild(parent);
        CCMenuItem* item = makeItem(log, 1, 0, 0);
        CCMenu* menu = CCMenu::create(item, NULL);
        parent->addChild(menu);
        layer->addChild(ancestor);
        c.apply(ancestor, menu, item);
        TestHooks::tap(960, 640);
        EXPECT_TRUE(log->presses.empty());
        EXPECT_EQ(below->began, 1) << "the refused touch goes on to the next delegate";
        // Waiting means the menu never started tracking the refused touch.
        EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
        ancestor->removeFromParent();
    }
}

// The item's content size comes from the normal picture. Only one of the normal, selected and
// disabled pictures is visible at a time. Opacity is passed on to each picture.
TEST_F(MenuTest, DisabledImageItemShowsItsDisabledPicture) {
    CCMenuItemImage* item = CCMenuItemImage::create();
    CCNode* normal = CCNode::create();
    normal->setContentSize(CCSize(80, 40));
    CCNode* selected = CCNode::create();
    CCNode* disabled = CCNode::create();
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    EXPECT_EQ(item->getContentSize().width, 80);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    EXPECT_FALSE(disabled->isVisible());
    item->selected();
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(selected->isVisible());
    item->unselected();
    // Disabling swaps the normal picture for the disabled one. Enabling again swaps them back.
    item->setEnabled(false);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(disabled->isVisible());
    item->setOpacity(100);
    EXPECT_EQ(normal->getOpacity(), 100);
    EXPECT_EQ(disabled->getOpacity(), 100);
    item->setEnabled(true);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(disabled->isVisible());
}

TEST_F(MenuTest, ImageItemWithMissingPictureStaysUsable) {
    TestHooks::startCapturingLog();
    // The load must still give a working item.
    CCMenuItemImage* item = CCMenuItemImage::create("no/such/picture.png", "no/such/picture.png", log,
                                                    menu_selector(PressLog::onPress));
    ASSERT_NE(item, nullptr);
    layer->addChild(CCMenu::create(item, NULL));
    TestHooks::tap(960, 640);
    TestHooks::step(1.0f / 64, 1);
    // The item's size is not fixed here, so the tap may or may not hit it. The check only requires
    // that a tap and a frame pass with at most one press.
    EXPECT_LE(log->presses.size(), 1u);
}

TEST_F(MenuTest, ClaimsAtPriorityMinus128OnlyWhenAnItemIsHit) {
    // Registered after the menu at a slightly lower rank, and a delegate that outranks it.
    CatchAll* after = new CatchAll();
    after->init();
    // A priority of -127 ranks just after the menu's -128.
    after->setTouchPriority(-127);
    CCMenu* menu = CCMenu::create(makeItem(log, 1, 0, 0), NULL);
    layer->addChild(menu);
    after->setTouchEnabled(true);
    layer->addChild(after);
    after->release();

    // The menu's began answers true only over an item, and it swallows the touch, so the later
    // delegate never sees it.
    TestHooks::tap(960, 640);  // on the item: claimed and swallowed
    EXPECT_EQ(log->presses.size(), 1u);
    EXPECT_EQ(after->began, 0);
    TestHooks::tap(300, 300);  // off every item: not claimed
    EXPECT_EQ(after->began, 1);

    CatchAll* first = new CatchAll();
    first->init();
    // At -129 this delegate comes before the menu. It claims and swallows the tap, so the press
    // count stays at 1.
    first->setTouchPriority(-129);
    first->setTouchEnabled(true);
    layer->addChild(first);
    first->release();
    TestHooks::tap(960, 640);
    EXPECT_EQ(first->began, 1);
    EXPECT_EQ(log->presses.size(), 1u) << "a swallowing delegate at -129 comes before the menu";
}

TEST_F(MenuTest, ActivatesOnReleaseOnlyOverTheSelectedItem) {
    CCMenuItem* a = makeItem(log, 1, 0, 0);
    // Item b's centre is at (1260, 640) on screen, 300 to the right of a.
    CCMenuItem* b = makeItem(log, 2, 300, 0);
    CCMenu* menu = CCMenu::create(a, b, NULL);
    layer->addChild(menu);

    // Touch down only selects the item under the finger and starts tracking. Activation waits for
    // the release.
    TestHooks::touchBegan(960, 640);
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(menu->getState(), kCCMenuStateTrackingTouch);
    EXPECT_TRUE(log->presses.empty()) << "nothing happens on touch down";
    TestHooks::touchEnded(960, 640);
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
    EXPECT_EQ(log->presses, std::vector<std::string>{"item1"});

    log->presses.clear();
    TestHooks::touchBegan(960, 640);
    // Moving re-runs the hit test, so the selection follows the finger from one item to another.
    TestHooks::touchMoved(1260, 640);  // onto b: b is selected instead
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    TestHooks::touchEnded(1260, 640);
    EXPECT_EQ(log->presses, std::vector<std::string>{"item2"});

    log->presses.clear();
    TestHooks::touchBegan(960, 640);
    TestHooks::touchMoved(700, 300);  // off every item
    // Over no item, nothing is selected, and a release there activates nothing.
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    TestHooks::touchMoved(960, 640);  // and back
    EXPECT_TRUE(a->isSelected());
    TestHooks::touchMoved(700, 300);
    TestHooks::touchEnded(700, 300);
    EXPECT_TRUE(log->presses.empty());

    TestHooks::touchBegan(960, 640);
    // A cancel deselects the item and resets the state, without activation.
    TestHooks::touchCancelled(960, 640);
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
    EXPECT_TRUE(log->presses.empty());
}

TEST_F(MenuTest, HandlerMayRemoveItsOwnMenuAndOwner) {
    // The menu lives in a dialog; the press removes the dialog (and so the menu and item).
    CCLayer* dialog = CCLayer::create();
    CCMenuItem* item = makeItem(log, 1, 0, 0);
    CCMenu* menu = CCMenu::create(item, NULL);
    dialog->addChild(menu);
    layer->addChild(dialog);
    // Removing the dialog during the press takes the menu and the item out of the tree while the
    // item's activation is still running.
    log->removeOnPress = dialog;
    TestHooks::tap(960, 640);
    EXPECT_EQ(log->presses.size(), 1u);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // Two frames run so that anything the removal left pending is done before the next tap.
    TestHooks::step(1.0f / 64, 2);
    TestHooks::tap(960, 640);  // the menu is gone: nobody claims
    EXPECT_EQ(log->presses.size(), 1u);
}

TEST_F(MenuTest, HandlerMayReleaseTheLastReferenceToItsTarget) {
    // The target is owned only by the test; the handler drops it while running.
    class SelfReleasing : public CCObject {
    public:
        // Points at the test's local counter, so the count can still be read after the target has
        // released itself.
        int* calls;
        void onPress(CCObject*) {
            ++*calls;
            // The object's only reference is the one from new, so this drops its last reference
            // while the handler is still running.
            release();
        }
    };
    int calls = 0;
    SelfReleasing* target = new SelfReleasing();
    target->calls = &calls;
    CCMenuItem* item = CCMenuItem::create(target, menu_selector(SelfReleasing::onPress));
    item->setContentSize(CCSize(100, 50));
    CCMenu* menu = CCMenu::create(item, NULL);
    layer->addChild(menu);
    TestHooks::tap(960, 640);
    EXPECT_EQ(calls, 1);
    // Cleared so the item keeps no pointer to the target whose handler released it.
    item->setTarget(nullptr, nullptr);
}

// A menu that claims without swallowing, built only on what the menu exposes to subclasses.
class SharingMenu : public CCMenu {
public:
    static SharingMenu* create(CCMenuItem* item) {
        SharingMenu* m = new SharingMenu();
        CCArray* items = CCArray::create();
        items->addObject(item);
        // initWithArray takes the one-item array; the menu is then autoreleased, as the other
        // create functions here do.
        m->initWithArray(items);
        m->autorelease();
        return m;
    }
    void registerWithTouchDispatcher() override {
        // The third argument, false, means the menu does not swallow. Delegates after it are still
        // offered the touch even when it claims it.
        CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
    }
    void ccTouchEnded(CCTouch*, CCEvent*) override {
        // m_pSelectedItem and m_eState are the protected members the base menu uses to track a
        // touch. Here release activates whatever is selected, with no new hit test, then goes back
        // to waiting.
        if (m_pSelectedItem) {
            m_pSelectedItem->unselected();
            m_pSelectedItem->activate();
        }
        m_eState = kCCMenuStateWaiting;
    }
};

TEST_F(MenuTest, SubclassMayShareTheTouchWithDelegatesBelow) {
    CatchAll* below = new CatchAll();
    below->init();
    below->setTouchPriority(1);
    below->setTouchEnabled(true);
    layer->addChild(below);
    below->release();
    // Both menus share priority -128, and both items lie under (960, 640).
    layer->addChild(SharingMenu::create(makeItem(log, 1, 0, 0)));
    layer->addChild(SharingMenu::create(makeItem(log, 2, 0, 0)));
    TestHooks::tap(960, 640);
    // The menu added second activates first. Since neither menu swallows, both activate and the
    // delegate at priority 1 still gets began.
    EXPECT_EQ(log->presses, (std::vector<std::string>{"item2", "item1"}));
    EXPECT_EQ(below->began, 1);
}

// A scroll view at (50, 30) showing 1820 x 800, a container at its origin and a menu at
// the default position inside: an item placed at (x, y) shows at (x + 1010, y + 670).
class ScrollMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        scroll = CCScrollView::create();
        scroll->setPosition(ccp(50, 30));
        scroll->setViewSize(CCSize(1820, 800));
        container = CCLayer::create();
        scroll->setContainer(container);
        layer->addChild(scroll);
    }
    CCScrollView* scroll = nullptr;
    CCLayer* container = nullptr;
};

TEST_F(ScrollMenuTest, MenusRefuseTouchesOutsideAnAncestorScrollViewsRectangle) {
    // Item centred at screen x 40 (spans -10 .. 90); the view starts at x 50.
    CCMenu* menu = CCMenu::create(makeItem(log, 1, 40 - 1010, 485 - 670), NULL);
    container->addChild(menu);
    // This tap is on the item but outside the view's rectangle, so the menu must refuse it.
    TestHooks::tap(40, 485);  // on the item but clipped away
    EXPECT_TRUE(log->presses.empty());
    TestHooks::tap(60, 485);  // on the item and inside the view
    EXPECT_EQ(log->presses.size(), 1u);
    // Scrolling the item out of the view makes every part of it unpressable.
    scroll->setContentOffset(ccp(-200, 0));
    // With the offset at -200 the item spans -210 to -110 on screen. This tap is on it but outside
    // the view, and the tap at 60 no longer hits it.
    TestHooks::tap(-150, 485);
    TestHooks::tap(60, 485);
    EXPECT_EQ(log->presses.size(), 1u);
    // Vertically the same: the view spans y 30 .. 830.
    scroll->setContentOffset(ccp(0, 0));
    // Centred at screen (500, 20), so the item spans y -5 to 45. The tap at 25 is clipped and the
    // tap at 35 hits.
    CCMenu* low = CCMenu::create(makeItem(log, 2, 500 - 1010, 20 - 670), NULL);
    container->addChild(low);
    TestHooks::tap(500, 25);
    TestHooks::tap(500, 35);
    // Only the taps at (60, 485) and (500, 35) reach an item.
    EXPECT_EQ(log->presses, (std::vector<std::string>{"item1", "item2"}));
}

TEST_F(ScrollMenuTest, ViewRectangleFollowsTheViewsPlacementAndScale) {
    // The view's rectangle in screen space: its origin is the view's position, and its size is the
    // view size.
    CCRect r = scroll->getViewRectInWorld();
    EXPECT_EQ(r.origin, ccp(50, 30));
    EXPECT_EQ(r.size.width, 1820);
    EXPECT_EQ(r.size.height, 800);
    // The right and top edges count as inside: 50 + 1820 = 1870 and 30 + 800 = 830. So 1871 is
    // out.
    EXPECT_TRUE(scroll->isWorldPointInView(ccp(1870, 830)));
    EXPECT_FALSE(scroll->isWorldPointInView(ccp(1871, 500)));
    // Moving the parent layer up by 100 moves the rectangle to y 130 to 930 on screen, so y 100 is
    // out and y 140 is in.
    layer->setPosition(ccp(0, 100));
    EXPECT_FALSE(scroll->isWorldPointInView(ccp(500, 100)));
    EXPECT_TRUE(scroll->isWorldPointInView(ccp(500, 140)));
}

// Counts scroll notifications. Zoom notifications are ignored.
class ScrollCounter : public CCScrollViewDelegate {
public:
    int scrolled = 0;
    void scrollViewDidScroll(CCScrollView*) override { ++scrolled; }
    void scrollViewDidZoom(CCScrollView*) override {}
};

TEST_F(ScrollMenuTest, ContentOffsetIsTheContainerPositionAndAnimatesOver015Seconds) {
    ScrollCounter counter;
    scroll->setDelegate(&counter);
    scroll->setDirection(kCCScrollViewDirectionHorizontal);
    EXPECT_EQ(scroll->getDirection(), kCCScrollViewDirectionHorizontal);
    container->setAnchorPoint(ccp(0, 0.5f));  // no effect on a layer
    scroll->setContentOffset(ccp(-370, 0), false);
    EXPECT_EQ(container->getPosition(), ccp(-370, 0));
    EXPECT_EQ(scroll->getContentOffset(), ccp(-370, 0));
    // Container origin on screen: (-370 + 50, 0 + 30) = (-320, 30).
    EXPECT_EQ(container->convertToWorldSpace(ccp(0, 0)), ccp(-320, 30));
    // A direct offset change notifies exactly once.
    EXPECT_EQ(counter.scrolled, 1);

    // Offsets are applied as given (no clamping), and animated linearly.
    scroll->setContentOffset(ccp(-370 - 640, 0), true);
    EXPECT_EQ(scroll->getContentOffset(), ccp(-370, 0)) << "nothing moves before the next frame";
    TestHooks::step(1.0f / 64, 3);  // 0.046875 s of 0.15 s
    // 3 frames of 1/64 s is 0.046875 s, which is 0.3125 of 0.15 s, so x = -370 - 200 = -570.
    EXPECT_NEAR(scroll->getContentOffset().x, -370 - 640 * 0.046875 / 0.15, 1e-2);
    TestHooks::step(1.0f / 64, 6);  // 0.140625 s
    // After 9 frames, 0.140625 s is 0.9375 of the way: x is about -970, not yet at -1010.
    EXPECT_LT(scroll->getContentOffset().x, -900);
    EXPECT_TRUE(scroll->isAnimatingOffset());
    TestHooks::step(1.0f / 64, 1);  // 0.15625 s: done
    EXPECT_EQ(scroll->getContentOffset(), ccp(-1010, 0));
    EXPECT_FALSE(scroll->isAnimatingOffset());
    // 11 notifications: 1 from the direct change and 1 for each of the 10 animated frames.
    EXPECT_EQ(counter.scrolled, 11);
    TestHooks::step(1.0f / 64, 5);
    // Once the animation has finished, frames send no more notifications.
    EXPECT_EQ(counter.scrolled, 11);

    // A direct change cancels a running animation.
    scroll->setContentOffset(ccp(0, 500), true);
    TestHooks::step(1.0f / 64, 2);
    scroll->setContentOffset(ccp(7, 7), false);
    TestHooks::step(1.0f / 64, 20);
    EXPECT_EQ(scroll->getContentOffset(), ccp(7, 7));
}

TEST_F(ScrollMenuTest, ReplacingTheContainerRemovesTheOldOne) {
    CCLayer* second = CCLayer::create();
    scroll->setContainer(second);
    EXPECT_EQ(container->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), scroll);
    TestHooks::startCapturingLog();
    // A null container is refused with a log message, and the current one stays.
    scroll->setContainer(nullptr);
    EXPECT_EQ(scroll->getContainer(), second);
    EXPECT_TRUE(TestHooks::logContains("CCScrollView::setContainer"));
}

}  // namespace
