// The point-flight bullets (101, 105, 111, 113, 115): what a hit does per type, a target
// gone or dead at the arrival, a target that walked on, game speed x2, the stun of 105 and
// the fire of 111 by level.
#include "BulletEffectDizzy.h"
#include "BulletEffectLoseBlood.h"
#include "BulletHuangJinSheng.h"
#include "BulletLandingBurst.h"
#include "BulletLianDanLu.h"
#include "BulletPointFlight.h"
#include "ProjectileTestSupport.h"
#include "TowerLeiGongChui.h"
#include "Treasure.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

namespace {

// One point-flight type: the tower key and type to build, the bullet type the bullet must report,
// the armature expected on the enemy after the hit, and the sound expected at the shot.
struct PointType {
    int key;
    int towerType;
    int bulletType; // 0: created without arguments
    const char* hitArmature;
    const char* sound;
};

// Later tests index this table: [1] is 105, [2] is 111, [3] is 113.
const PointType kPointTypes[] = {
    {101, 1011, 1011, "AnimTTrebuFire", "music/tower/toushi.mp3"},
    {105, 1051, 1051, "AnimTDrumTXElectricity", "music/tower/bolanggu.mp3"},
    {111, 1111, 0, "AnimTShotgunTX", "music/tower/gun1.mp3"},
    {113, 1131, 0, "AnimEGun", "music/tower/jiaoshui.mp3"},
    {115, 1151, 0, "AnimEPistol", "music/tower/jiaoshui.mp3"},
};

} // namespace

class PointHitTest : public ProjectileTowerTest {
  protected:
    // Fires one bullet of the type at an enemy 400 points away; the bullet, or null.
    BulletPointFlight* fireOnce(const PointType& t, TestEnemy* enemy, int level = 1) {
        // Returns null when the tower is not built, no shot comes, or the shot is not a
        // BulletPointFlight. A 1000 s attack interval keeps this shot the only one, so later
        // checks see a single hit.
        tower = buildAimed(t.key, t.towerType, level);
        if (!tower || stepUntilShot() < 0)
            return nullptr;
        tower->setAttackInterval(1000.0f);
        return dynamic_cast<BulletPointFlight*>(shot);
    }
    // Kept so tests can reset its timer or interval after the shot.
    Tower* tower = nullptr;
};

TEST_F(PointHitTest, EachTypeHitsItsLivingTargetOnceWithItsArmatureAndSound) {
    for (const PointType& t : kPointTypes) {
        SCOPED_TRACE(t.key);
        // TearDown then SetUp gives each type a fresh scene. 113 and 115 share a sound file, and
        // each pass expects it once.
        TearDown();
        SetUp();
        SimpleAudioEngine::startRecording();
        TestEnemy* enemy = addBoxedEnemy(target(), 100);
        BulletPointFlight* bullet = fireOnce(t, enemy);
        ASSERT_NE(nullptr, bullet);
        EXPECT_EQ(t.bulletType, bullet->getBulletType());
        EXPECT_EQ(1, soundCount(t.sound));
        EXPECT_EQ(shippedTopLimit(t.towerType), bullet->getAttackTopLimit());
        stepUntilGone(bullet);
        // The enemy starts with 1000 hit points, so a single hit of exactly the shipped top limit
        // must be taken off.
        EXPECT_EQ(1000 - shippedTopLimit(t.towerType), enemy->getHp());
        EXPECT_EQ(1, armaturesNamed(enemy, t.hitArmature));
        EXPECT_TRUE(bullet->isFinished());
        EXPECT_EQ(nullptr, bullet->getParent());
    }
}

TEST_F(PointHitTest, ATargetRemovedOrDeadAtTheArrivalTakesNothing) {
    for (const PointType& t : kPointTypes) {
        for (int variant = 0; variant < 2; ++variant) {
            SCOPED_TRACE(testing::Message() << t.key << (variant ? " dead" : " removed"));
            TearDown();
            SetUp();
            TestEnemy* enemy = addBoxedEnemy(target(), 100);
            // The retain keeps the enemy readable after removeFromBattle; it is released at the
            // end of the pass.
            enemy->retain();
            BulletPointFlight* bullet = fireOnce(t, enemy);
            ASSERT_NE(nullptr, bullet);
            if (variant == 0) {
                removeFromBattle(enemy);
                // Removing the enemy from the battle also clears the bullet's target.
                EXPECT_EQ(nullptr, bullet->getTarget());
            } else {
                enemy->setHp(0);
            }
            int hp = enemy->getHp();
            // The bullet still ends, but the enemy's hit points, effects and status must stay as
            // they were.
            EXPECT_GT(stepUntilGone(bullet), 0);
            EXPECT_EQ(hp, enemy->getHp());
            EXPECT_EQ(0, armaturesNamed(enemy, t.hitArmature));
            EXPECT_EQ(0u, enemy->getEffects()->count());
            EXPECT_EQ(nullptr, enemy->getStatusEffect());
            EXPECT_TRUE(bullet->isFinished());
            EXPECT_EQ(nullptr, bullet->getParent());
            enemy->release();
        }
    }
}

// The 113 bullet ends at the point it was aimed at, yet the damage goes to its target 300 points
// away: the hit follows the target, not the landing position.
TEST_F(PointHitTest, TheTargetIsHitWhereverItWalkedDuringTheFlight) {
    TestEnemy* enemy = addBoxedEnemy(target(), 100);
    BulletPointFlight* bullet = fireOnce(kPointTypes[3], enemy); // 113
    ASSERT_NE(nullptr, bullet);
    step(5);
    enemy->setPosition(target() + CCPoint(0, 300)); // far from the landing point
    stepUntilGone(bullet);
    EXPECT_TRUE(bullet->getPosition().equals(target()));
    EXPECT_EQ(1000 - shippedTopLimit(1131), enemy->getHp());
}

TEST_F(PointHitTest, DoubleSpeedHalvesTheRestOfTheFlightOrAllOfIt) {
    // 113 (a point flight, 400 at 1000: 27 frames at x1) and 109 (a burst, 400 at 1800:
    // 16 frames at x1). Mid-flight: the rest at x2 after `framesAtX1`; before the shot: the
    // whole flight at x2.
    struct Case {
        int key, towerType;
        bool burst;
        int framesAtX1, arrivalMidFlight, arrivalFromTheShot;
    };
    // Tracing 109 mid-flight: 5 frames at 1800/64 ≈ 28.1 points a frame cover about 140.6 of 400.
    // The remaining 259.4 at 56.25 a frame take 5 frames (4.6 rounded up), plus the completing
    // step: 5 + 5 + 1 = 11. From the shot at x2: ceil(64 × 400 / 3600) + 1 = 9.
    const Case cases[] = {{113, 1131, false, 9, 18, 14}, {109, 1091, true, 5, 11, 9}};
    for (const Case& c : cases) {
        for (int variant = 0; variant < 2; ++variant) {
            SCOPED_TRACE(testing::Message() << c.key << (variant ? " x2 before the shot" : " x2 mid-flight"));
            TearDown();
            SetUp();
            addBoxedEnemy(target(), 100);
            tower = buildAimed(c.key, c.towerType);
            if (variant == 1)
                scene->setGameSpeed(1.0f, 2.0f);
            int shotFrame = stepUntilShot();
            ASSERT_GT(shotFrame, 0);
            tower->setAttackInterval(1000.0f);
            // Action tag 1 is the flight, wrapped in a CCSpeed whose speed follows the game speed.
            CCSpeed* flight = dynamic_cast<CCSpeed*>(shot->getActionByTag(1));
            ASSERT_NE(nullptr, flight);
            if (variant == 0) {
                EXPECT_FLOAT_EQ(1.0f, flight->getSpeed());
                step(c.framesAtX1);
                scene->setGameSpeed(1.0f, 2.0f);
            }
            EXPECT_FLOAT_EQ(2.0f, flight->getSpeed());
            int arrival = -1;
            // At most 60 frames. An arrival of -1 fails the EXPECT_NEAR below, which allows one
            // frame either way.
            for (int i = 0; i < 60 && arrival < 0; ++i) {
                step();
                // A burst has arrived when its burst armature exists; a point flight has arrived
                // when the bullet is finished.
                bool arrived = c.burst ? static_cast<BulletLandingBurst*>(shot)->getBurstArmature() != nullptr
                                       : shot->isFinished();
                if (arrived)
                    arrival = towersFrame();
            }
            EXPECT_NEAR(shotFrame + (variant == 0 ? c.arrivalMidFlight : c.arrivalFromTheShot), arrival, 1);
        }
    }
}

TEST_F(PointHitTest, TheGunDoesNotWaitForItsFiringAnimation) {
    addBoxedEnemy(target(), 100);
    tower = buildAimed(113, 1131);
    ASSERT_GT(stepUntilShot(), 0);
    CCArmature* firing = dynamic_cast<CCArmature*>(tower->getSecondSprite());
    ASSERT_NE(nullptr, firing);
    step(3);
    ASSERT_TRUE(firing->getAnimation()->isPlaying());
    int before = (int)scene->getBullets()->count();
    // With the timer at 100 the tower shoots again on the next step. The new bullet comes while
    // the first shot's firing animation still plays, and the body stays hidden.
    tower->setAttackTimer(100);
    step();
    EXPECT_EQ(before + 1, (int)scene->getBullets()->count());
    EXPECT_TRUE(firing->getAnimation()->isPlaying());
    EXPECT_FALSE(tower->getTowerSprite()->isVisible());
}

// ---------------------------------------------------------------------------------------
// 105: the stun

TEST_F(PointHitTest, TheDrumStunsAnEnemyByLevelWithAMarkAtItsBloodBar) {
    // Stun seconds for levels 1 to 3.
    const float stuns[] = {0.5f, 0.7f, 0.9f};
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        TearDown();
        SetUp();
        TestEnemy* enemy = addBoxedEnemy(target(), 100);
        BulletPointFlight* bullet = fireOnce(kPointTypes[1], enemy, level);
        ASSERT_NE(nullptr, bullet);
        EXPECT_FALSE(bullet->isVisible());
        EXPECT_EQ(1000, bullet->getSpeed());
        stepUntilGone(bullet);
        ASSERT_EQ(1, effectCount<BulletEffectDizzy>(enemy));
        // Index 0 is the only effect, as asserted just above.
        BulletEffectDizzy* stun = static_cast<BulletEffectDizzy*>(enemy->getEffects()->objectAtIndex(0));
        EXPECT_EQ(BulletEffect::kDizzy, stun->getEffectType());
        EXPECT_EQ(enemy, stun->getTarget());
        // Handed over at once and stepped since by the enemy's tick at most once.
        EXPECT_NEAR(stuns[level - 1], stun->getDuration(), 0.04f);
        ASSERT_NE(nullptr, enemy->getStatusEffect());
        EXPECT_EQ("AnimTDrumTXDizzy", enemy->getStatusEffect()->getName());
        EXPECT_TRUE(enemy->getStatusEffect()->getPosition().equals(enemy->getBloodBarPosition()));
    }
}

TEST_F(PointHitTest, RepeatedStunsAreAppendedAndTreasuresAreNeverStunned) {
    TestEnemy* enemy = addBoxedEnemy(target(), 100);
    tower = buildAimed(105, 1051);
    for (int shotNumber = 0; shotNumber < 2; ++shotNumber) {
        // Resetting the timer to 100 before each stepUntilShot lets the tower fire again without
        // waiting out its interval.
        tower->setAttackTimer(100);
        ASSERT_GT(stepUntilShot(), 0);
        stepUntilGone(shot);
    }
    // Two stuns are kept as two effects, unlike fire, which merges into one.
    EXPECT_EQ(2, effectCount<BulletEffectDizzy>(enemy));

    // With the enemy gone, the treasure is locked as target and the tower's old target is cleared,
    // so the next shot goes to the treasure.
    removeFromBattle(enemy);
    TestTreasureTarget* treasure = TestTreasureTarget::create();
    treasure->setPosition(target());
    treasure->setHitRect(CCRect(-20, -20, 40, 40));
    scene->getTreasureLayer()->addChild(treasure);
    scene->getTreasures()->addObject(treasure);
    scene->lockTarget(treasure);
    tower->setAttackTimer(100);
    tower->clearTarget();
    ASSERT_GT(stepUntilShot(), 0);
    stepUntilGone(shot);
    ASSERT_EQ(1u, treasure->hurts.size());
    EXPECT_EQ(shippedTopLimit(1051), treasure->hurts[0]);
    EXPECT_EQ(1, treasure->statusEffects); // the mark, but no stun: treasures hold none here
}

// ---------------------------------------------------------------------------------------
// 111: the fire

TEST_F(PointHitTest, TheFireTicksByLevelOnTheEnemysTick) {
    // Damage roll / 10: top 20 x 1.0, 1.45, 2.0 -> 2, 2, 4. Over 0.5 s of the enemy's
    // 0.03 s tick (every 2nd frame at 1/64), 0.05 and 0.04 both hurt every 2nd tick, 0.02
    // every tick.
    const float intervals[] = {0.05f, 0.04f, 0.02f};
    // Level 2 traced: 100000 - 29 - 8 × 2 = 99955 after the wait. Level 3: 100000 - 40 - 16 × 4 =
    // 99896.
    const int damages[] = {2, 2, 4};
    const int ticks[] = {8, 8, 16};
    const int hits[] = {20, 29, 40};
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        TearDown();
        SetUp();
        // 100000 hit points keep the hit and the fire from killing the enemy during the wait.
        TestEnemy* enemy = addBoxedEnemy(target(), 100, CCRect(-20, -20, 40, 40), 100000);
        enemy->schedule(schedule_selector(Enemy::tick), Enemy::kTickInterval); // as a spawn does
        BulletPointFlight* bullet = fireOnce(kPointTypes[2], enemy, level);
        ASSERT_NE(nullptr, bullet);
        EXPECT_FALSE(bullet->isVisible());
        stepUntilGone(bullet);
        ASSERT_EQ(1, effectCount<BulletEffectLoseBlood>(enemy));
        BulletEffectLoseBlood* fire = static_cast<BulletEffectLoseBlood*>(enemy->getEffects()->objectAtIndex(0));
        EXPECT_FLOAT_EQ(intervals[level - 1], fire->getTickInterval());
        EXPECT_EQ(damages[level - 1], fire->getDamage());
        EXPECT_EQ(BulletEffect::kLoseBlood, fire->getEffectType());
        // The first tick may share the frame of the hit: count from the whole loss.
        step(64);
        // 64 frames at 1/64 s make one second, twice the 0.5 s the fire lasts, so the effect must
        // be gone by then.
        EXPECT_EQ(100000 - hits[level - 1] - ticks[level - 1] * damages[level - 1], enemy->getHp());
        EXPECT_EQ(0, effectCount<BulletEffectLoseBlood>(enemy));
    }
}

TEST_F(PointHitTest, ASecondFireMergesIntoTheHeldOne) {
    TestEnemy* enemy = addBoxedEnemy(target(), 100, CCRect(-20, -20, 40, 40), 100000);
    tower = buildAimed(111, 1111);
    for (int shotNumber = 0; shotNumber < 2; ++shotNumber) {
        tower->setAttackTimer(100);
        ASSERT_GT(stepUntilShot(), 0);
        stepUntilGone(shot);
    }
    // Two fire shots on one enemy leave a single LoseBlood effect.
    EXPECT_EQ(1, effectCount<BulletEffectLoseBlood>(enemy));
}

TEST_F(PointHitTest, AFireOnATreasureIsHeldButInert) {
    Treasure* treasure = Treasure::create();
    treasure->setMaxHp(1000);
    treasure->setHp(1000);
    treasure->setHitRect(CCRect(-20, -20, 40, 40));
    treasure->setPosition(target());
    // A real Treasure added through addTreasure, which must return 0.
    ASSERT_EQ(0, scene->addTreasure(treasure));
    scene->lockTarget(treasure);
    tower = buildAimed(111, 1111);
    ASSERT_GT(stepUntilShot(), 0);
    tower->setAttackInterval(1000.0f);
    stepUntilGone(shot);
    int hp = treasure->getHp();
    EXPECT_LT(hp, 1000);
    ASSERT_EQ(1u, treasure->getEffects()->count());
    EXPECT_EQ(BulletEffect::kLoseBlood,
              static_cast<BulletEffect*>(treasure->getEffects()->objectAtIndex(0))->getEffectType());
    // The hit itself lands, but the held fire takes no hit points in the following 64 frames.
    step(64);
    EXPECT_EQ(hp, treasure->getHp());
}
