// The action manager: call-backs that remove their own node, subtree cleanup, actions
// waiting for onEnter, the paused director, tags. Run these under ASan as well.
#include <vector>

#include "TestSupport.h"

USING_NS_CC;

namespace {

const float kDt = 1.0f / 64.0f;
int g_alive = 0;
int g_seenGold = -1;
int g_calls = 0;
int g_ticks = 0;

// A coin that flies, then removes itself and reads its own fields afterwards.
class Coin : public CCNode {
public:
    Coin() { ++g_alive; }
    ~Coin() override { --g_alive; }
    static Coin* createOwned(CCNode* parent, CCArray* owner, int gold) {
        Coin* c = new Coin();
        c->init();
        c->gold = gold;
        c->owner = owner;
        parent->addChild(c);
        if (owner) owner->addObject(c);
        c->release();  // now held only by the parent (and the owner's list)
        return c;
    }
    void onArrived() {
        if (owner) owner->removeObject(this);
        removeFromParentAndCleanup(true);
        g_seenGold = gold;  // reads its own field after the removal
        ++g_calls;
    }
    void count() { ++g_calls; }
    int gold = 0;
    CCArray* owner = nullptr;
};

// Something other than the node (a battle controller, say) whose call-back removes it.
class Owner : public CCObject {
public:
    void hitTarget() {
        victim->removeFromParentAndCleanup(true);
        g_seenGold = victim->gold;
        if (other) {
            other->removeFromParentAndCleanup(true);
            other = nullptr;
        }
        ++g_calls;
    }
    void tick() { ++g_ticks; }
    Coin* victim = nullptr;
    Coin* other = nullptr;
};

class ActionManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_alive = 0;
        g_seenGold = -1;
        g_calls = 0;
        g_ticks = 0;
        layer = CCLayer::create();
        runScene(layer);
    }
    void step(int frames = 1) { TestHooks::step(kDt, frames); }
    CCLayer* layer = nullptr;
};

}  // namespace

TEST_F(ActionManagerTest, CallbackThatRemovesAndReleasesItsOwnNodeIsSafe) {
    CCArray* coins = CCArray::create();
    coins->retain();
    Coin* coin = Coin::createOwned(layer, coins, 17);
    coin->runAction(CCSequence::create(CCMoveTo::create(0.25f, CCPoint(170, 1200)),
                                       CCCallFunc::create(coin, callfunc_selector(Coin::onArrived)), NULL));
    step(40);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(g_seenGold, 17);
    EXPECT_EQ(coins->count(), 0u);
    EXPECT_EQ(g_alive, 0) << "the coin is gone once the step has returned";
    coins->release();
}

TEST_F(ActionManagerTest, CallbackOnAnotherObjectMayRemoveTheRunningNode) {
    // Bullet-style: a speed action of tag 1 around the flight, the hit routine lives on
    // another object and removes the bullet and, in the same call, a second bullet whose
    // own action has not been stepped yet this frame.
    Owner* owner = new Owner();
    Coin* bullet = Coin::createOwned(layer, nullptr, 5);
    Coin* second = Coin::createOwned(layer, nullptr, 6);
    owner->victim = bullet;
    owner->other = second;
    CCSpeed* flight = CCSpeed::create(
        CCSequence::create(CCMoveTo::create(0.1f, CCPoint(10, 10)),
                           CCCallFunc::create(owner, callfunc_selector(Owner::hitTarget)), NULL),
        2.0f);
    flight->setTag(1);
    bullet->runAction(flight);
    // The second bullet's action does not hold it: removing it frees it on the spot,
    // in the middle of the manager's pass.
    second->runAction(CCRepeatForever::create(CCSequence::create(
        CCDelayTime::create(0.01f), CCCallFunc::create(owner, callfunc_selector(Owner::tick)), NULL)));
    step(40);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(g_seenGold, 5);
    EXPECT_EQ(g_alive, 0);
    // The flight ends on frame 5; the second bullet's repeat ran on frames 1-4 only.
    EXPECT_EQ(g_ticks, 4);
    owner->release();
}

TEST_F(ActionManagerTest, CallbackMayStopItsActionsAndRunNewOnes) {
    // The guide-hint pattern: at the end of a pass the call-back restarts everything.
    struct Hint : CCNode {
        void replay() {
            ++g_calls;
            stopAllActions();
            setPosition(0, 0);
            runAction(CCSequence::create(CCMoveTo::create(0.25f, CCPoint(64, 0)),
                                         CCCallFunc::create(this, callfunc_selector(Hint::replay)), NULL));
        }
    };
    Hint* hint = new Hint();
    hint->init();
    layer->addChild(hint);
    hint->release();
    hint->replay();
    step(17 * 4);
    EXPECT_EQ(g_calls, 1 + 4);
    EXPECT_EQ(hint->numberOfRunningActions(), 1u);
    hint->removeFromParentAndCleanup(true);
}

TEST_F(ActionManagerTest, StopAllActionsStopsTheNodeAndCleanupStopsTheSubtree) {
    CCNode* parent = CCNode::create();
    CCNode* child = CCNode::create();
    CCNode* grandchild = CCNode::create();
    parent->addChild(child);
    child->addChild(grandchild);
    layer->addChild(parent);
    for (CCNode* n : {parent, child, grandchild}) n->runAction(CCMoveTo::create(1.0f, CCPoint(100, 100)));
    step(2);
    parent->stopAllActions();
    EXPECT_EQ(parent->numberOfRunningActions(), 0u);
    EXPECT_EQ(child->numberOfRunningActions(), 1u);

    parent->retain();
    parent->removeFromParentAndCleanup(true);
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    EXPECT_EQ(grandchild->numberOfRunningActions(), 0u);
    parent->release();
}

TEST_F(ActionManagerTest, RemovalWithoutCleanupPausesAndReAddingResumes) {
    CCNode* node = CCNode::create();
    node->retain();
    layer->addChild(node);
    node->runAction(CCMoveTo::create(1.0f, CCPoint(64, 0)));
    step(17);  // elapsed 0.25
    EXPECT_FLOAT_EQ(node->getPositionX(), 16);
    node->removeFromParentAndCleanup(false);
    step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 16);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    layer->addChild(node);
    step(16);
    EXPECT_FLOAT_EQ(node->getPositionX(), 32);
    node->release();
}

TEST_F(ActionManagerTest, ActionOnANodeOutsideTheTreeStartsAtItsOnEnter) {
    CCNode* node = CCNode::create();
    node->retain();
    node->setPosition(0, 0);
    node->runAction(CCMoveTo::create(0.25f, CCPoint(64, 0)));  // as from a node's init
    step(50);
    EXPECT_EQ(node->getPositionX(), 0);
    layer->addChild(node);
    int frames = 0;
    while (node->numberOfRunningActions() > 0 && frames < 100) {
        step();
        ++frames;
    }
    EXPECT_NEAR(frames, 17, 1);
    EXPECT_EQ(node->getPositionX(), 64);
    node->release();
}

TEST_F(ActionManagerTest, ActionsWaitWhileTheDirectorIsPaused) {
    CCNode* node = CCNode::create();
    layer->addChild(node);
    node->runAction(CCMoveTo::create(1.0f, CCPoint(64, 0)));
    step(17);
    CCDirector::sharedDirector()->pause();
    step(100);
    EXPECT_FLOAT_EQ(node->getPositionX(), 16);
    CCDirector::sharedDirector()->resume();
    step(16);
    EXPECT_FLOAT_EQ(node->getPositionX(), 32);
}

TEST_F(ActionManagerTest, TagsFindAndStopOneAction) {
    CCNode* node = CCNode::create();
    layer->addChild(node);
    CCAction* walk = node->runAction(CCSpeed::create(CCMoveTo::create(1.0f, CCPoint(64, 0)), 1.0f));
    walk->setTag(101);
    CCAction* turn = node->runAction(CCSpeed::create(CCRotateTo::create(1.0f, 90), 1.0f));
    turn->setTag(1);
    EXPECT_EQ(node->getActionByTag(101), walk);
    EXPECT_EQ(node->getActionByTag(1), turn);
    EXPECT_EQ(node->getActionByTag(102), nullptr);
    node->stopActionByTag(1);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    EXPECT_EQ(node->getActionByTag(101), walk);
    step(17);
    EXPECT_FLOAT_EQ(node->getPositionX(), 16);
    EXPECT_EQ(node->getRotation(), 0);
}

TEST_F(ActionManagerTest, CallFuncKeepsItsTargetAliveUntilTheActionGoes) {
    Coin* coin = new Coin();
    coin->init();
    CCCallFunc* call = CCCallFunc::create(coin, callfunc_selector(Coin::count));
    call->retain();
    coin->release();
    EXPECT_EQ(g_alive, 1);
    layer->runAction(call);
    step();
    EXPECT_EQ(g_calls, 1);
    call->release();
    step();
    EXPECT_EQ(g_alive, 0);
}
