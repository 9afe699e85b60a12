// The flying coins on their own (no battle behind them): start delays, flight time, the
// landing point, the random curves and start points at the canvas edge.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GoldEffectLayer.h"
#include "GoldFlaySprite.h"
#include "TestSupport.h"

USING_NS_CC;

namespace {

std::vector<GoldFlaySprite*> coinsOf(CCNode* layer) {
    std::vector<GoldFlaySprite*> coins;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(layer->getChildren(), obj) {
        if (GoldFlaySprite* c = dynamic_cast<GoldFlaySprite*>(obj)) coins.push_back(c);
    }
    return coins;
}

}  // namespace

class GoldEffectsTest : public EngineTest {
protected:
    GoldEffectLayer* launch(const CCPoint& from, int gold) {
        GoldEffectLayer* layer = GoldEffectLayer::create();
        runScene(layer);
        layer->showGold(from, gold);
        return layer;
    }
};

TEST_F(GoldEffectsTest, ThreeCoinsAtTheStartPoint) {
    GoldEffectLayer* layer = launch(ccp(600, 500), 25);
    std::vector<GoldFlaySprite*> coins = coinsOf(layer);
    ASSERT_EQ(3u, coins.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(i + 1, coins[i]->getCoinIndex());
        EXPECT_EQ(25, coins[i]->getGold());
        EXPECT_FLOAT_EQ(3.0f, coins[i]->getScale());
        EXPECT_EQ(ccp(600, 500), coins[i]->getPosition());
        EXPECT_FALSE(coins[i]->isStarted());
    }
}

// At dt 1/64 the coin's update starts on the frame after the launch; a coin starts its
// flight on the first frame whose elapsed time is beyond its delay, the flight's first
// step comes a frame later, and 1.5 s take 96 more frames.
TEST_F(GoldEffectsTest, StartAndArrivalFrames) {
    struct Case {
        int coinIndex, startFrame, arrivalFrame;
    } cases[] = {
        {1, 1, 98},    // elapsed 1/64 > 0
        {2, 4, 101},   // 4/64 > 0.06
        {3, 20, 117},  // 20/64 > 0.3
    };
    GoldEffectLayer* layer = launch(ccp(960, 640), 10);
    std::vector<GoldFlaySprite*> coins = coinsOf(layer);
    ASSERT_EQ(3u, coins.size());
    for (GoldFlaySprite* c : coins) c->retain();
    int started[3] = {0, 0, 0};
    int arrived[3] = {0, 0, 0};
    for (int frame = 1; frame <= 130; ++frame) {
        TestHooks::step(1.0f / 64, 1);
        for (int i = 0; i < 3; ++i) {
            if (!started[i] && coins[i]->isStarted()) started[i] = frame;
            if (!arrived[i] && !coins[i]->getParent()) arrived[i] = frame;
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coinIndex);
        EXPECT_EQ(c.startFrame, started[c.coinIndex - 1]);
        EXPECT_EQ(c.arrivalFrame, arrived[c.coinIndex - 1]);
        GoldFlaySprite* coin = coins[c.coinIndex - 1];
        EXPECT_NEAR(170.0f, coin->getPositionX(), 1e-3);
        EXPECT_NEAR(1200.0f, coin->getPositionY(), 1e-3);
        // Its actions and update ended with it.
        EXPECT_EQ(0u, coin->numberOfRunningActions());
    }
    for (GoldFlaySprite* c : coins) c->release();
    EXPECT_EQ(0u, layer->getChildrenCount());
}

TEST_F(GoldEffectsTest, CoinsOfOneGroupTakeDifferentCurves) {
    GoldEffectLayer* layer = launch(ccp(900, 400), 10);
    std::vector<GoldFlaySprite*> coins = coinsOf(layer);
    ASSERT_EQ(3u, coins.size());
    // Each coin sampled 40 frames into its own flight (flights begin on frames 2, 5, 21).
    const int sampleFrame[3] = {42, 45, 61};
    CCPoint sample[3];
    for (int frame = 1; frame <= 61; ++frame) {
        TestHooks::step(1.0f / 64, 1);
        for (int i = 0; i < 3; ++i) {
            if (frame == sampleFrame[i]) sample[i] = coins[i]->getPosition();
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            EXPECT_GT(ccpDistance(sample[i], sample[j]), 1.0f) << i + 1 << " and " << j + 1;
        }
    }
    TestHooks::step(1.0f / 64, 70);
    EXPECT_EQ(0u, layer->getChildrenCount());
}

// Start points that leave a remainder divisor below 1 (x < 1, the height reference) or
// beyond the right edge still fly and land.
TEST_F(GoldEffectsTest, StartPointsAtTheCanvasEdges) {
    const CCPoint starts[] = {ccp(0.5f, 640), ccp(0, 0), ccp(1919.5f, 1279), ccp(1500, 5), ccp(100, 1270)};
    for (const CCPoint& from : starts) {
        TestHooks::resetEngine();
        GoldEffectLayer* layer = launch(from, 10);
        std::vector<GoldFlaySprite*> coins = coinsOf(layer);
        for (GoldFlaySprite* c : coins) c->retain();
        TestHooks::step(1.0f / 64, 120);
        EXPECT_EQ(0u, layer->getChildrenCount()) << from.x << "," << from.y;
        for (GoldFlaySprite* c : coins) {
            EXPECT_NEAR(170.0f, c->getPositionX(), 1e-3);
            EXPECT_NEAR(1200.0f, c->getPositionY(), 1e-3);
            c->release();
        }
    }
}
