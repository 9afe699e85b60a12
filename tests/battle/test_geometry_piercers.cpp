// Towers 106 and 114: arrows and fans that move themselves along their rotation, the
// volley's directions, the step per frame, the hit rules and the end at the field's edge.
#include <cmath>

#include "BulletJiuChiDingPa.h"
#include "BulletTaiYinBaJiaoShan.h"
#include "GeometryTestSupport.h"
#include "TowerJiuChiDingPa.h"
#include "TowerTaiYinBaJiaoShan.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

namespace {
// 1061: lo 14, hi 20, luck 2, r 0.5: (int)(14 + 0.7f x 6) = 18.
const int kArrowHit = 18;
// 1141: lo 30, hi 40, luck 2, r 0.5: 36.
const int kFanHit = 36;
} // namespace

class ArrowTowerTest : public GeometryTowersTest {
  protected:
    void SetUp() override {
        GeometryTowersTest::SetUp();
        tower = dynamic_cast<TowerJiuChiDingPa*>(buildAt(106, 1061, CCPoint(500, 500)));
        ASSERT_NE(nullptr, tower);
        tower->getTowerSprite()->setRotation(90);
    }
    std::vector<BulletJiuChiDingPa*> fireOnce() {
        shotFrame = stepUntilBullet(10);
        EXPECT_GT(shotFrame, 0);
        return bulletsOf<BulletJiuChiDingPa>();
    }
    // An arrow put on the field by hand.
    BulletJiuChiDingPa* launch(const CCPoint& at, float rotation, int speed = 700) {
        tower->setAttackTimer(-1.0e6f); // the tower itself stays quiet
        // The limits and luck copy row 1061, so with the default roll of 0.5 a hand-placed arrow
        // deals kArrowHit; 700 is the level 1 speed.
        BulletJiuChiDingPa* arrow = BulletJiuChiDingPa::create(1061, 1);
        arrow->setLevel(1);
        arrow->setAttackLowerLimit(14);
        arrow->setAttackTopLimit(20);
        arrow->setAttackLuck(2);
        arrow->setPosition(at);
        arrow->setRotation(rotation);
        arrow->setSpeed(speed);
        scene->addTopBullet(arrow);
        return arrow;
    }
    TowerJiuChiDingPa* tower = nullptr;
    int shotFrame = -1;
};

TEST_F(ArrowTowerTest, VolleySizeDirectionsAndSpeedPerLevel) {
    EXPECT_NE(nullptr,
              dynamic_cast<TowerJiuChiDingPa*>(TowerFactory::sharedTowerFactory()->createTower(106)));
    EXPECT_EQ("AnimTBow1", static_cast<CCArmature*>(tower->getSecondSprite())->getName());
    EXPECT_FLOAT_EQ(90.0f, tower->getRotation());
    struct Case {
        int level;
        std::vector<float> rotations;
        int speed;
    };
    const Case cases[] = {
        {1, {90}, 700},
        {2, {120, 90, 60}, 800},
        {3, {140, 110, 80, 50, 20}, 1000},
    };
    // One enemy 200 to the right of the tower, on the centre line, gives the tower a target at
    // every level; its hurt is checked only after all three volleys.
    TestEnemy* target = addEnemy(CCPoint(700, 500), 10);
    for (const Case& c : cases) {
        if (c.level > 1)
            tower->showUpgrade();
        ASSERT_EQ(c.level, tower->getLevel());
        EXPECT_EQ((int)c.rotations.size(), tower->getArrowCount());
        // The body is reset to 90 before each shot, because the expected rotations are fixed
        // values and not offsets.
        tower->getTowerSprite()->setRotation(90);
        // A timer of 100 is past any interval, so the tower fires within a few frames. Recording
        // and log capture start first so that this shot's sounds and log lines are the ones
        // counted.
        tower->setAttackTimer(100);
        SimpleAudioEngine::startRecording();
        cc::TestHooks::startCapturingLog();
        std::vector<BulletJiuChiDingPa*> arrows = fireOnce();
        ASSERT_EQ(c.rotations.size(), arrows.size()) << c.level;
        for (size_t j = 0; j < arrows.size(); ++j) {
            EXPECT_FLOAT_EQ(c.rotations[j], arrows[j]->getRotation()) << c.level << " " << j;
            EXPECT_EQ(c.speed, arrows[j]->getSpeed());
            EXPECT_EQ(c.level, arrows[j]->getLevel());
            EXPECT_EQ(1061, arrows[j]->getBulletType());
            // A null target means the arrows do not home; each one moves only along its own
            // rotation.
            EXPECT_EQ(nullptr, arrows[j]->getTarget());
            EXPECT_EQ(scene->getTopBulletLayer(), arrows[j]->getParent());
        }
        // The sound plays once per arrow: 1, 3 and then 5 times.
        EXPECT_EQ((int)arrows.size(),
                  SimpleAudioEngine::countCalls("playEffect", soundPath("music/tower/jiaoshui.mp3")));
        // Level 2 writes R + 15 d for each arrow.
        EXPECT_EQ(c.level == 2, cc::TestHooks::logContains("--105.000000---"));
        EXPECT_EQ(c.level == 2, cc::TestHooks::logContains("--45.000000---"));
        cc::TestHooks::stopCapturingLog();
        // The tower is silenced and every arrow is left to end before the next level, so bulletsOf
        // returns only the new volley.
        tower->setAttackTimer(-1.0e6f);
        ASSERT_GT(stepUntilNoBullet(200), 0);
    }
    EXPECT_GT(hurtOf(target), 0);
}

TEST_F(ArrowTowerTest, EachFrameStepsSpeedTimesGameSpeedAndTestsHitsFromTheFirst) {
    BulletJiuChiDingPa* arrow = launch(CCPoint(500, 300), 90);
    // One frame moves the arrow 700 / 64 = 10.9375 along +x at rotation 90, which makes a frame
    // 1/64 s.
    step();
    EXPECT_FLOAT_EQ(510.9375f, arrow->getPositionX());
    EXPECT_FLOAT_EQ(300.0f, arrow->getPositionY());
    // At double game speed the step doubles: 510.9375 + 21.875 = 532.8125.
    scene->setGameSpeed(1.0f, 2.0f);
    step();
    EXPECT_FLOAT_EQ(532.8125f, arrow->getPositionX());
    // Back to normal speed for the rest of the test.
    scene->setGameSpeed(2.0f, 1.0f);

    // An enemy right at the launch point is hit on the first frame.
    TestEnemy* enemy = addEnemyWithBox(CCRect(505, 690, 20, 20));
    // The box spans x 505 to 525 and y 690 to 710. After one step the arrow is at (510.9375, 700),
    // inside the box, so the hit test already runs on that first frame.
    BulletJiuChiDingPa* second = launch(CCPoint(500, 700), 90);
    // retain keeps the arrow alive after the scene drops it, so isFinished and getParent can still
    // be read; the release below balances it.
    second->retain();
    step();
    EXPECT_EQ(kArrowHit, hurtOf(enemy));
    EXPECT_TRUE(second->isFinished());
    EXPECT_EQ(nullptr, second->getParent());
    second->release();
}

TEST_F(ArrowTowerTest, OnlyTheFirstEnemyInArrayOrderThenATreasureIfNoEnemy) {
    // Both enemies share one box, so array order decides the hit: only the enemy added first takes
    // the 18.
    TestEnemy* first = addEnemyWithBox(CCRect(540, 690, 40, 20));
    TestEnemy* second = addEnemyWithBox(CCRect(540, 690, 40, 20));
    // The treasure's rect (-20, -10, 40, 20) around (560, 700) covers the same spot, yet the enemy
    // hit ends the arrow and the treasure is never tested.
    CountingTreasure* under = addTreasure(CCPoint(560, 700));
    under->setHitRect(CCRect(-20, -10, 40, 20));
    launch(CCPoint(500, 700), 90);
    ASSERT_GT(stepUntilNoBullet(10), 0);
    EXPECT_EQ(kArrowHit, hurtOf(first));
    EXPECT_EQ(0, hurtOf(second));
    EXPECT_TRUE(under->hurts.empty());
    // A non-null child array shows that the hit left a node on the enemy.
    EXPECT_NE(nullptr, first->getChildren());

    // Treasures alone: a destroyed one is flown over, the next one is hit without animation.
    CountingTreasure* destroyed = addTreasure(CCPoint(600, 300));
    destroyed->setHp(0);
    CountingTreasure* living = addTreasure(CCPoint(900, 300));
    BulletJiuChiDingPa* arrow = launch(CCPoint(500, 300), 90);
    arrow->retain();
    // After 15 frames the arrow is at about 500 + 15 x 10.9375 = 664, past the destroyed treasure
    // at 600, and it is still flying.
    step(15);
    EXPECT_FALSE(arrow->isFinished());
    EXPECT_TRUE(destroyed->hurts.empty());
    ASSERT_GT(stepUntilNoBullet(60), 0);
    ASSERT_EQ(1u, living->hurts.size());
    EXPECT_EQ(kArrowHit, living->hurts[0]);
    // Zero hitEffects: a treasure takes the damage without the hit animation.
    EXPECT_EQ(0, living->hitEffects);
    // The arrow ends at the living treasure at 900, short of 1000.
    EXPECT_LT(arrow->getPositionX(), 1000.0f);
    arrow->release();
}

TEST_F(ArrowTowerTest, OffTheFieldTheArrowEndsWithoutEffectTheEdgeCountsAsInside) {
    // The box starts at 1930, beyond the right edge at 1920, so the arrow ends before it can reach
    // the box.
    TestEnemy* beyond = addEnemyWithBox(CCRect(1930, 490, 40, 20));
    // 1909.0625 + 10.9375 lands on x = 1920 exactly: still on the field.
    BulletJiuChiDingPa* arrow = launch(CCPoint(1909.0625f, 500), 90);
    arrow->retain();
    step();
    EXPECT_FLOAT_EQ(1920.0f, arrow->getPositionX());
    EXPECT_FALSE(arrow->isFinished());
    // The next step takes it to 1930.9375, past 1920, so it ends and the bullet list is empty.
    step();
    EXPECT_TRUE(arrow->isFinished());
    EXPECT_EQ(0u, scene->getBullets()->count());
    EXPECT_EQ(0, hurtOf(beyond));
    arrow->release();
    // Far flights end too, whatever the range.
    launch(CCPoint(100, 100), 45);
    EXPECT_GT(stepUntilNoBullet(400), 0);
}

// ---------------------------------------------------------------------------------------

class FanTowerTest : public GeometryTowersTest {
  protected:
    // The body is not turned here, since the fan tower never turns.
    void SetUp() override {
        GeometryTowersTest::SetUp();
        tower = dynamic_cast<TowerTaiYinBaJiaoShan*>(buildAt(114, 1141, CCPoint(500, 500)));
        ASSERT_NE(nullptr, tower);
    }
    // Works like the arrow fixture's fireOnce, but returns only the first fan, or null when none
    // appeared.
    BulletTaiYinBaJiaoShan* fireOnce() {
        shotFrame = stepUntilBullet(10);
        EXPECT_GT(shotFrame, 0);
        std::vector<BulletTaiYinBaJiaoShan*> fans = bulletsOf<BulletTaiYinBaJiaoShan>();
        return fans.empty() ? nullptr : fans[0];
    }
    // The limits copy row 1141, so a hand-placed fan deals kFanHit; 600 is the level 1 speed.
    BulletTaiYinBaJiaoShan* launch(const CCPoint& at, float rotation, int speed = 600) {
        tower->setAttackTimer(-1.0e6f); // the tower itself stays quiet
        BulletTaiYinBaJiaoShan* fan = BulletTaiYinBaJiaoShan::create(1141, 1);
        fan->setLevel(1);
        fan->setAttackLowerLimit(30);
        fan->setAttackTopLimit(40);
        fan->setAttackLuck(2);
        fan->setPosition(at);
        fan->setRotation(rotation);
        fan->setSpeed(speed);
        scene->addTopBullet(fan);
        return fan;
    }
    TowerTaiYinBaJiaoShan* tower = nullptr;
    int shotFrame = -1;
};

TEST_F(FanTowerTest, ThrownTowardTheTargetOnTheFirstFrameWithoutTurning) {
    EXPECT_NE(nullptr,
              dynamic_cast<TowerTaiYinBaJiaoShan*>(TowerFactory::sharedTowerFactory()->createTower(114)));
    EXPECT_FLOAT_EQ(0.0f, tower->getRotation());
    struct Case {
        CCPoint target;
        float angle;
    };
    // The angle is atan2(dx, dy) in degrees, measured from the tower at (500, 500) clockwise from
    // +y. (600, 600) gives dx 100, dy 100, so 45. (400, 500) gives dx -100, dy 0, so -90. (500,
    // 300) gives dx 0, dy -200, so 180.
    const Case cases[] = {
        {CCPoint(600, 600), 45.0f},
        {CCPoint(400, 500), -90.0f},
        {CCPoint(500, 300), 180.0f},
        {CCPoint(530, 740), atan2f(30.0f, 240.0f) * 57.29578f},
    };
    for (const Case& c : cases) {
        TestEnemy* enemy = addEnemy(c.target, 10);
        // Clearing the target lets this frame's search take the new enemy; the enemy from the
        // previous case has already been removed.
        tower->clearTarget();
        tower->setAttackTimer(100);
        SimpleAudioEngine::startRecording();
        step();
        // found is the frame the target was taken. The fan must leave exactly one frame later, so
        // no frames are spent turning.
        int found = towersFrame();
        EXPECT_EQ(enemy, tower->getTarget());
        BulletTaiYinBaJiaoShan* fan = fireOnce();
        ASSERT_NE(nullptr, fan);
        EXPECT_EQ(found + 1, shotFrame);
        EXPECT_FLOAT_EQ(c.angle, fan->getRotation());
        EXPECT_EQ(600, fan->getSpeed());
        EXPECT_EQ(nullptr, fan->getTarget());
        EXPECT_EQ(1141, fan->getBulletType());
        EXPECT_EQ(1, SimpleAudioEngine::countCalls("playEffect", soundPath("music/tower/jiaoshui.mp3")));
        // Neither sprite rotates, even though the fan leaves at the target's angle.
        EXPECT_FLOAT_EQ(0.0f, tower->getTowerSprite()->getRotation());
        EXPECT_FLOAT_EQ(0.0f, tower->getSecondSprite()->getRotation());
        EXPECT_FALSE(tower->isTurning());
        tower->setAttackTimer(-1.0e6f);
        ASSERT_GT(stepUntilNoBullet(200), 0);
        scene->removeEnemy(enemy);
    }
}

TEST_F(FanTowerTest, TheSpinIsTheLevelsArmatureAtTwiceItsSpeed) {
    BulletTaiYinBaJiaoShan* fan = launch(CCPoint(500, 300), 90);
    // The bullet node has no parent; the visible spin is an armature child of the fan.
    EXPECT_EQ(nullptr, fan->getBulletNode()->getParent());
    CCArmature* spin = lastChildArmature(fan);
    ASSERT_NE(nullptr, spin);
    EXPECT_EQ("AnimTBoomerang1", spin->getName());
    EXPECT_FLOAT_EQ(2.0f, spin->getAnimation()->getSpeedScale());
    EXPECT_FLOAT_EQ(1.8f, spin->getScale());
    scene->setGameSpeed(1.0f, 2.0f);
    // The spin's speed scale stays at 2 under double game speed; the game speed does not multiply
    // into it.
    EXPECT_FLOAT_EQ(2.0f, spin->getAnimation()->getSpeedScale());
}

TEST_F(FanTowerTest, EachTargetOncePerFanASecondFanHitsAgain) {
    // A long box along the flight, crossing both side edges: under the fan for many frames.
    TestEnemy* enemy = addEnemyWithBox(CCRect(560, 250, 300, 100));
    CountingTreasure* treasure = addTreasure(CCPoint(1000, 300));
    // The treasure at 1200 has hp 0 and is skipped; the one at 1000 takes one hit.
    CountingTreasure* destroyed = addTreasure(CCPoint(1200, 300));
    destroyed->setHp(0);
    BulletTaiYinBaJiaoShan* fan = launch(CCPoint(500, 300), 90);
    fan->retain();
    ASSERT_GT(stepUntilNoBullet(200), 0);
    EXPECT_EQ(kFanHit, hurtOf(enemy));
    ASSERT_EQ(1u, treasure->hurts.size());
    EXPECT_EQ(0, treasure->hitEffects);
    EXPECT_TRUE(destroyed->hurts.empty());
    // Each hit list has one entry; these per-fan lists are what block repeated hits.
    EXPECT_EQ(1u, fan->getHitEnemies()->count());
    EXPECT_EQ(1u, fan->getHitTreasures()->count());
    // It flew on to the edge.
    EXPECT_GT(fan->getPositionX(), 1920.0f);
    fan->release();
    // A new fan starts with its own empty lists, so the same enemy and treasure are hit again.
    launch(CCPoint(500, 300), 90);
    ASSERT_GT(stepUntilNoBullet(200), 0);
    EXPECT_EQ(2 * kFanHit, hurtOf(enemy));
    EXPECT_EQ(2u, treasure->hurts.size());
}

TEST_F(FanTowerTest, AFanThatLeavesTheFieldOnItsFirstFrameTestsNothing) {
    TestEnemy* enemy = addEnemyWithBox(CCRect(1880, 450, 80, 100));
    // From 1915 the first step reaches 1915 + 9.375 = 1924.375, past 1920, so the fan ends before
    // it tests the box at x 1880 to 1960.
    BulletTaiYinBaJiaoShan* fan = launch(CCPoint(1915, 500), 90);
    fan->retain();
    step();
    EXPECT_TRUE(fan->isFinished());
    EXPECT_EQ(0, hurtOf(enemy));
    fan->release();
    // On the edge itself it is still on the field and hits.
    BulletTaiYinBaJiaoShan* onEdge = launch(CCPoint(1910.625f, 500), 90);
    onEdge->retain();
    step();
    EXPECT_FLOAT_EQ(1920.0f, onEdge->getPositionX());
    EXPECT_FALSE(onEdge->isFinished());
    EXPECT_EQ(kFanHit, hurtOf(enemy));
    step();
    EXPECT_TRUE(onEdge->isFinished());
    onEdge->release();
}

TEST_F(FanTowerTest, SpeedPerLevelAndDoubleGameSpeedAtOnce) {
    // Speeds for levels 1 to 3; the armature name follows the level number.
    const int speeds[] = {600, 800, 1000};
    addEnemy(CCPoint(700, 500), 10);
    for (int level = 1; level <= 3; ++level) {
        if (level > 1)
            tower->showUpgrade();
        ASSERT_EQ(level, tower->getLevel());
        EXPECT_EQ(std::string("AnimTBoomerang") + std::to_string(level),
                  static_cast<CCArmature*>(tower->getSecondSprite())->getName());
        tower->setAttackTimer(100);
        BulletTaiYinBaJiaoShan* fan = fireOnce();
        ASSERT_NE(nullptr, fan) << level;
        EXPECT_EQ(speeds[level - 1], fan->getSpeed()) << level;
        EXPECT_EQ(level, fan->getLevel());
        tower->setAttackTimer(-1.0e6f);
        ASSERT_GT(stepUntilNoBullet(200), 0);
    }
    // Speed 640 steps 10 per frame and 20 at double game speed, giving 510 and then 530.
    BulletTaiYinBaJiaoShan* fan = launch(CCPoint(500, 300), 90, 640);
    step();
    EXPECT_FLOAT_EQ(510.0f, fan->getPositionX());
    scene->setGameSpeed(1.0f, 2.0f);
    step();
    EXPECT_FLOAT_EQ(530.0f, fan->getPositionX());
}
