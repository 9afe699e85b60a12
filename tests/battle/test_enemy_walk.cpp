// Enemies walking a hand-made route in a running scene, stepped at 1/64 s: legs, facing,
// slowing over several legs, and a stun that starts on a tile centre.
#include <cmath>
#include <vector>

#include "BaoZiJingEnemy.h"
#include "BattleTestSupport.h"
#include "BulletEffectDizzy.h"
#include "BulletEffectLoseSpeed.h"
#include "CookeraEnmey.h"

USING_NS_CC;

namespace {

const float kDt = 1.0f / 64;

// Counts the ticks it gets.
class CountingEnemy : public BaoZiJingEnemy {
public:
    static CountingEnemy* create() {
        CountingEnemy* enemy = new CountingEnemy();
        if (enemy->init()) {
            enemy->autorelease();
            return enemy;
        }
        delete enemy;
        return NULL;
    }
    void tick(float dt) override {
        ++ticks;
        BaoZiJingEnemy::tick(dt);
    }
    int ticks = 0;
};

}  // namespace

class EnemyWalkTest : public EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        for (Enemy* enemy : m_held) enemy->release();
    }
    std::vector<Enemy*> m_held;
    // Puts the enemy on the route in a running scene with its tick scheduled.
    void enter(Enemy* enemy, const std::vector<std::pair<int, int> >& tiles) {
        // Kept alive past its arrival, which takes it out of the tree.
        enemy->retain();
        m_held.push_back(enemy);
        enemy->initRoute(tileRoute(tiles));
        enemy->schedule(schedule_selector(Enemy::tick), Enemy::kTickInterval);
        CCLayer* layer = CCLayer::create();
        layer->addChild(enemy);
        runScene(layer);
    }
    CountingEnemy* makeCounting(float speed) {
        CountingEnemy* enemy = CountingEnemy::create();
        enemy->createDisplay();
        enemy->setMaxHp(10);
        enemy->setHp(10);
        enemy->setBaseSpeed(speed);
        enemy->setSpeed(speed);
        return enemy;
    }
};

TEST_F(EnemyWalkTest, LegsRunFromCentreToCentreAndFaceTheirDirection) {
    Enemy* enemy = makeEnemy(218, 10, 160);
    enter(enemy, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_FLOAT_EQ(enemy->getBodyArmature()->getScaleX(), 2.0f);
    // First leg: +x.
    TestHooks::step(kDt, 10);
    EXPECT_EQ(enemy->getState(), Enemy::kStateWalking);
    EXPECT_FLOAT_EQ(enemy->getBodyArmature()->getScaleX(), 2.0f);
    EXPECT_TRUE(enemy->getBodySprite()->isFlipX());
    EXPECT_GT(enemy->getPositionX(), 80);
    // Second leg (up) keeps the facing, the third (-x) turns it.
    TestHooks::advance(1.6f);
    EXPECT_EQ(enemy->getRouteIndex(), 1);
    EXPECT_FLOAT_EQ(enemy->getBodyArmature()->getScaleX(), 2.0f);
    TestHooks::advance(1.0f);
    EXPECT_EQ(enemy->getRouteIndex(), 2);
    EXPECT_FLOAT_EQ(enemy->getBodyArmature()->getScaleX(), -2.0f);
    EXPECT_FALSE(enemy->getBodySprite()->isFlipX());
    // The walk action is a speed action of tag 101 at the game speed.
    CCSpeed* walk = dynamic_cast<CCSpeed*>(enemy->getActionByTag(Enemy::kWalkActionTag));
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(walk->getSpeed(), 1.0f);
    enemy->onGameSpeedChanged(1.0f, 2.0f);
    EXPECT_FLOAT_EQ(walk->getSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(enemy->getBodyArmature()->getAnimation()->getSpeedScale(), 2.0f);
}

TEST_F(EnemyWalkTest, AnEnemyWithoutHitPointsBeginsNoLegAndNeverArrives) {
    Enemy* enemy = makeEnemy(201, 10, 160);
    enemy->setHp(0);
    enter(enemy, {{0, 0}, {1, 0}});
    TestHooks::advance(3.0f);
    EXPECT_TRUE(enemy->getPosition().equals(tileCentre(0, 0)));
    EXPECT_TRUE(enemy->isRunning());
}

// Speeds seen per frame, as runs of equal values (frames of partial or no movement left out).
static std::vector<float> speedRuns(const std::vector<float>& deltas) {
    const float known[] = {2.5f, 1.25f, 0.625f};
    std::vector<float> runs;
    for (float d : deltas) {
        for (float k : known) {
            if (std::fabs(d - k) < 1e-3f) {
                if (runs.empty() || runs.back() != k) runs.push_back(k);
            }
        }
    }
    return runs;
}

TEST_F(EnemyWalkTest, ASlowOverSeveralLegs) {
    // 160 points a second: 2.5 points a frame at full speed.
    Enemy* enemy = makeEnemy(201, 10, 160);
    enter(enemy, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    std::vector<float> deltas;
    std::vector<int> legOfFrame;
    CCPoint last = enemy->getPosition();
    for (int frame = 1; frame <= 800 && enemy->getParent(); ++frame) {
        if (frame == 20) {
            BulletEffectLoseSpeed* slow = BulletEffectLoseSpeed::create();
            slow->setEffectType(BulletEffect::kLoseSpeed);
            slow->setSpeedFactor(0.5f);
            slow->setDuration(3.0f);
            slow->setTarget(enemy);
            enemy->addEffect(slow);
        }
        TestHooks::step(kDt, 1);
        deltas.push_back(enemy->getPosition().x - last.x);
        last = enemy->getPosition();
    }
    // Leg 0 at full speed, then at half once slowed; leg 1 (begun slowed) at half until
    // its second tick, then a quarter; back to half when the slow ends; leg 2 on at full.
    std::vector<float> expected = {2.5f, 1.25f, 0.625f, 1.25f, 2.5f};
    EXPECT_EQ(speedRuns(deltas), expected);
    EXPECT_FLOAT_EQ(enemy->getSpeed(), 160.0f);
}

TEST_F(EnemyWalkTest, AStunHandedOverOnATileCentreHoldsForItsTicksThenTheLegBegins) {
    CountingEnemy* enemy = makeCounting(160);
    enter(enemy, {{0, 0}, {1, 0}, {2, 0}});
    // A fresh enemy on its start tile, before its first tick: a one-second stun.
    BulletEffectDizzy* stun = BulletEffectDizzy::create();
    stun->setEffectType(BulletEffect::kDizzy);
    stun->setDuration(1.0f);
    stun->setTarget(enemy);
    stun->retain();  // the enemy drops it once finished
    enemy->addEffect(stun);

    int firstMoveTicks = -1;
    for (int frame = 1; frame <= 200 && firstMoveTicks < 0; ++frame) {
        TestHooks::step(kDt, 1);
        // The leg that counts is the first one with a finite duration.
        CCSpeed* walk = dynamic_cast<CCSpeed*>(enemy->getActionByTag(Enemy::kWalkActionTag));
        if (walk && std::isfinite(walk->getInnerAction()->getDuration())) firstMoveTicks = enemy->ticks;
        if (enemy->ticks >= 1 && enemy->ticks <= 32) {
            // Held on the centre; the leg begun while stunned never advances.
            ASSERT_TRUE(enemy->getPosition().equals(tileCentre(0, 0))) << "tick " << enemy->ticks;
            ASSERT_FALSE(stun->isFinished());
        }
    }
    EXPECT_TRUE(stun->isFinished());
    stun->release();
    EXPECT_EQ(firstMoveTicks, 33);
    EXPECT_FLOAT_EQ(enemy->getSpeed(), 160.0f);
    TestHooks::step(kDt, 4);
    EXPECT_GT(enemy->getPositionX(), tileCentre(0, 0).x);
    // The next tick dropped the finished stun.
    EXPECT_EQ(enemy->getEffects()->count(), 0u);
    EXPECT_EQ(enemy->getState(), Enemy::kStateWalking);
}

TEST_F(EnemyWalkTest, AFinishedEnemyLeavesAtItsNextTick) {
    CountingEnemy* enemy = makeCounting(160);
    enter(enemy, {{0, 0}, {1, 0}});
    TestHooks::step(kDt, 4);
    int ticks = enemy->ticks;
    enemy->setState(Enemy::kStateFinished);
    while (enemy->ticks == ticks) TestHooks::step(kDt, 1);
    EXPECT_EQ(enemy->getParent(), nullptr);
    EXPECT_EQ(enemy->numberOfRunningActions(), 0u);
}
