// The landing bursts (104, 107, 109, 112, 116, 117): the circle's edge by type and level,
// all-in-circle versus full + half, treasures, effects left by the burst, a target gone
// during the flight, the burst's data purged during the flight, a burst that stops
// without its frame event, and a destroyed treasure that pays once.
#include "BulletEffectLoseBlood.h"
#include "BulletEffectLoseSpeed.h"
#include "BulletLandingBurst.h"
#include "GameManager.h"
#include "ProjectileTestSupport.h"
#include "Treasure.h"

USING_NS_CC;

namespace {

// One row per tower key and level: the tower type to build, the splash radius the bullet must
// report, and whether the burst gives its target the full roll and the others half.
struct BurstCase {
    int key;
    int towerType;
    int level;
    int radius;
    bool fullAndHalf;
};

// gtest prints each parameter with this when it names a case or reports a failure, rather than
// dumping its bytes.
void PrintTo(const BurstCase& c, std::ostream* os) {
    *os << c.key << " L" << c.level << " r" << c.radius;
}

// Key 112 lists only levels 1 and 3, both with radius 200; each other key lists levels 1 to 3.
const BurstCase kBursts[] = {
    {104, 1041, 1, 100, false}, {104, 1041, 2, 120, false}, {104, 1041, 3, 160, false},
    {107, 1071, 1, 100, true},  {107, 1071, 2, 120, true},  {107, 1071, 3, 160, true},
    {109, 1091, 1, 100, true},  {109, 1091, 2, 120, true},  {109, 1091, 3, 160, true},
    {112, 1121, 1, 200, false}, {112, 1121, 3, 200, false}, {116, 1161, 1, 120, false},
    {116, 1161, 2, 180, false}, {116, 1161, 3, 220, false}, {117, 1171, 1, 120, false},
    {117, 1171, 2, 180, false}, {117, 1171, 3, 220, false},
};

} // namespace

// Adds a helper that throws exactly one bullet and waits for its burst, and a helper that puts a
// treasure target into the scene; the built tower stays in the fixture so a test can fire again.
class BurstTest : public ProjectileTowerTest {
  protected:
    // Builds the tower and steps until its first bullet is thrown (only one is).
    BulletLandingBurst* throwOnce(int key, int towerType, int level = 1) {
        tower = buildAimed(key, towerType, level);
        if (!tower || stepUntilShot() < 0)
            return nullptr;
        // A very long interval stops the tower from throwing a second bullet while the test keeps
        // stepping.
        tower->setAttackInterval(1000.0f);
        // Null if the shot is not a landing burst; every caller asserts against that.
        return dynamic_cast<BulletLandingBurst*>(shot);
    }
    // Steps until the bullet has ended (its burst's frame event); false if it never does.
    bool stepUntilBurst(Bullet* bullet) { return stepUntilGone(bullet, 200) > 0; }

    // The treasure goes onto the treasure layer for display and into the scene's treasure array,
    // and it gets a 40 x 40 hit rect centred on its position.
    TestTreasureTarget* addTreasureTarget(const CCPoint& position) {
        TestTreasureTarget* treasure = TestTreasureTarget::create();
        treasure->setPosition(position);
        treasure->setHitRect(CCRect(-20, -20, 40, 40));
        scene->getTreasureLayer()->addChild(treasure);
        scene->getTreasures()->addObject(treasure);
        return treasure;
    }

    // Kept after throwOnce so a test can change the attack timer and interval to fire again.
    Tower* tower = nullptr;
};

class BurstEdgeTest : public BurstTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstEdgeTest, ARectTouchingTheCircleIsHitOneJustBeyondIsNot) {
    const BurstCase& c = GetParam();
    float r = (float)c.radius;
    // The aimed enemy sits at the centre; the two boxes are offset so that one edge lies exactly
    // on the circle or 1 unit beyond it.
    TestEnemy* aimed = addBoxedEnemy(target(), 100);
    // The box's left edge on the circle, to the right; the bottom edge 1 beyond it, above.
    TestEnemy* touching = addBoxedEnemy(target() + CCPoint(r, 0), 200, CCRect(0, -20, 40, 40));
    TestEnemy* beyond = addBoxedEnemy(target() + CCPoint(0, r + 1), 300, CCRect(-20, 0, 40, 40));
    BulletLandingBurst* bullet = throwOnce(c.key, c.towerType, c.level);
    ASSERT_NE(nullptr, bullet);
    // The radius reported by the bullet must match the table row for this key and level.
    EXPECT_EQ(c.radius, bullet->getSplashRadius());
    ASSERT_TRUE(stepUntilBurst(bullet));
    // Every enemy starts at 1000 HP, so 1000 means it was not hit.
    EXPECT_LT(aimed->getHp(), 1000);
    EXPECT_LT(touching->getHp(), 1000);
    EXPECT_EQ(1000, beyond->getHp());
    if (c.fullAndHalf) {
        // The same half value for the splashed, the full roll for the target.
        EXPECT_EQ((1000 - aimed->getHp()) / 2, 1000 - touching->getHp());
    } else {
        // Each its own top roll.
        EXPECT_EQ(aimed->getHp(), touching->getHp());
    }
}

// Runs the edge test once for each of the 17 rows.
INSTANTIATE_TEST_SUITE_P(EveryRadius, BurstEdgeTest, ::testing::ValuesIn(kBursts));

// ---------------------------------------------------------------------------------------
// Full + half (107, 109)

TEST_F(BurstTest, FullAndHalfGivesTheTargetTheFullRollAndTheOthersHalfOfOneMore) {
    // splashArmature is the effect armature a splashed enemy must carry; armatureOnTarget says
    // whether the aimed target carries it too (only 109).
    struct Variant {
        int key, towerType;
        const char* splashArmature;
        bool armatureOnTarget;
    };
    const Variant variants[] = {{107, 1071, "AnimTMortar", false}, {109, 1091, "AnimTWallet", true}};
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.key);
        // TearDown then SetUp rebuilds the fixture, so each variant starts from a fresh scene
        // inside one test body.
        TearDown();
        SetUp();
        TestEnemy* aimed = addBoxedEnemy(target(), 100);
        TestEnemy* other = addBoxedEnemy(target() + CCPoint(30, 0), 200);
        TestTreasureTarget* treasure = addTreasureTarget(target() + CCPoint(0, 30));
        BulletLandingBurst* bullet = throwOnce(v.key, v.towerType);
        ASSERT_NE(nullptr, bullet);
        // Five frames put the bullet in flight before the target moves away.
        step(5);
        // The target walks out of the circle: it still takes the full roll.
        aimed->setPosition(target() + CCPoint(0, -400));
        ASSERT_TRUE(stepUntilBurst(bullet));
        // The full hit equals the tower type's shipped top limit.
        int full = shippedTopLimit(v.towerType);
        EXPECT_EQ(1000 - full, aimed->getHp());
        // Integer halving truncates: 55 / 2 = 27.
        EXPECT_EQ(1000 - full / 2, other->getHp()); // 55 -> 27, 48 -> 24
        EXPECT_TRUE(treasure->hurts.empty()); // never splashed
        EXPECT_EQ(v.armatureOnTarget ? 1 : 0, armaturesNamed(aimed, v.splashArmature));
        EXPECT_EQ(1, armaturesNamed(other, v.splashArmature));
        // The bullet has removed itself from the scene's bullet list after its burst.
        EXPECT_EQ(0u, scene->getBullets()->count());
    }
}

TEST_F(BurstTest, FullAndHalfWithTheTargetGoneSplashesOnly) {
    for (int key : {107, 109}) {
        SCOPED_TRACE(key);
        TearDown();
        SetUp();
        // Tower types follow the key: 107 gives 1071 and 109 gives 1091.
        int towerType = key * 10 + 1;
        TestEnemy* aimed = addBoxedEnemy(target(), 100);
        // The retain keeps the enemy readable after removeFromBattle; it is released at the end of
        // the loop.
        aimed->retain();
        TestEnemy* other = addBoxedEnemy(target() + CCPoint(30, 0), 200);
        BulletLandingBurst* bullet = throwOnce(key, towerType);
        ASSERT_NE(nullptr, bullet);
        // The target leaves the battle while the bullet flies, so it must be skipped and its HP
        // stays at 1000.
        removeFromBattle(aimed);
        ASSERT_TRUE(stepUntilBurst(bullet));
        EXPECT_EQ(1000, aimed->getHp());
        EXPECT_EQ(1000 - shippedTopLimit(towerType) / 2, other->getHp());
        aimed->release();
    }
}

TEST_F(BurstTest, TheSplashValueIsOneMoreRollHalvedAndTruncated) {
    // Rolls in order: the full hit (top: 55), the target's defence, then the splash roll
    // (0: share = luck 2 / 10, 40 + 0.2 x 15 = 43), halved to 21.
    static std::vector<int> rolls;
    // The top roll twice, then 0; once the list is empty every further call returns the top roll.
    rolls = {BattleRandom::kRollMax, BattleRandom::kRollMax, 0};
    BattleRandom::setRollFunction([] {
        if (rolls.empty())
            return BattleRandom::kRollMax;
        int r = rolls.front();
        // Popping from the front hands out the rolls in call order.
        rolls.erase(rolls.begin());
        return r;
    });
    TestEnemy* aimed = addBoxedEnemy(target(), 100);
    TestEnemy* other = addBoxedEnemy(target() + CCPoint(30, 0), 200);
    TestEnemy* third = addBoxedEnemy(target() + CCPoint(0, 30), 300);
    BulletLandingBurst* bullet = throwOnce(107, 1071);
    ASSERT_NE(nullptr, bullet);
    ASSERT_TRUE(stepUntilBurst(bullet));
    // 55 is the top roll of tower 1071.
    EXPECT_EQ(1000 - 55, aimed->getHp());
    EXPECT_EQ(1000 - 21, other->getHp());
    EXPECT_EQ(1000 - 21, third->getHp()); // one value for every splashed enemy
}

// ---------------------------------------------------------------------------------------
// All in the circle (104, 112, 116, 117)

TEST_F(BurstTest, AllInCircleBurstsHurtTreasuresAndGoOffWithoutTheirTarget) {
    // Four keys times two variants gives eight rebuilds of the fixture.
    for (int key : {104, 112, 116, 117}) {
        for (int variant = 0; variant < 2; ++variant) {
            SCOPED_TRACE(testing::Message() << key << (variant ? " target removed" : ""));
            TearDown();
            SetUp();
            int towerType = key * 10 + 1;
            TestEnemy* aimed = addBoxedEnemy(target(), 100);
            aimed->retain();
            TestEnemy* other = addBoxedEnemy(target() + CCPoint(30, 0), 200);
            TestTreasureTarget* treasure = addTreasureTarget(target() + CCPoint(0, 30));
            BulletLandingBurst* bullet = throwOnce(key, towerType);
            ASSERT_NE(nullptr, bullet);
            // In variant 1 the target is removed during the flight; the burst must still go off
            // and hit the others.
            if (variant == 1)
                removeFromBattle(aimed);
            ASSERT_TRUE(stepUntilBurst(bullet));
            int top = shippedTopLimit(towerType);
            EXPECT_EQ(variant ? 1000 : 1000 - top, aimed->getHp());
            EXPECT_EQ(1000 - top, other->getHp());
            // Exactly one hurt on the treasure, with the same top value the enemies take.
            ASSERT_EQ(1u, treasure->hurts.size());
            EXPECT_EQ(top, treasure->hurts[0]);
            EXPECT_EQ(0, treasure->statusEffects); // no mark, no effect on treasures
            aimed->release();
        }
    }
}

TEST_F(BurstTest, TheCannonSlowsEveryEnemyInTheBlastAndASecondSlowMergesAtHalf) {
    TestEnemy* aimed = addBoxedEnemy(target(), 100);
    // 150 from the centre lies inside the cannon's radius of 200.
    TestEnemy* other = addBoxedEnemy(target() + CCPoint(150, 0), 200);
    BulletLandingBurst* bullet = throwOnce(112, 1121);
    ASSERT_NE(nullptr, bullet);
    ASSERT_TRUE(stepUntilBurst(bullet));
    for (TestEnemy* e : {aimed, other}) {
        // Exactly one slow per enemy, with factor 0.8, a 3 s duration and the AnimTSlow mark at
        // scale 3.
        ASSERT_EQ(1, effectCount<BulletEffectLoseSpeed>(e));
        BulletEffectLoseSpeed* slow = static_cast<BulletEffectLoseSpeed*>(e->getEffects()->objectAtIndex(0));
        EXPECT_FLOAT_EQ(0.8f, slow->getSpeedFactor());
        EXPECT_FLOAT_EQ(3.0f, slow->getDuration());
        ASSERT_NE(nullptr, e->getStatusEffect());
        EXPECT_EQ("AnimTSlow", e->getStatusEffect()->getName());
        EXPECT_FLOAT_EQ(3.0f, e->getStatusEffect()->getScale());
    }
    // A second blast: typed before the hand-over, so it merges, and the merge takes the
    // value every slow gives (0.5) as the factor.
    tower->setAttackInterval(0.0f);
    // A zero interval and a full timer make the tower fire again at once; the long interval set
    // just after allows only that one extra bullet.
    tower->setAttackTimer(100);
    ASSERT_GT(stepUntilShot(), 0);
    tower->setAttackInterval(1000.0f);
    ASSERT_TRUE(stepUntilBurst(shot));
    // The second slow merges into the first instead of being added.
    ASSERT_EQ(1, effectCount<BulletEffectLoseSpeed>(aimed));
    EXPECT_FLOAT_EQ(
        0.5f, static_cast<BulletEffectLoseSpeed*>(aimed->getEffects()->objectAtIndex(0))->getSpeedFactor());
}

// Each row: the direct hit, the damage per poison tick, the tick count, the mark armature and its
// scale, and the tick interval. The tick is the hit divided by 10 and truncated, e.g. 58 gives 5.
TEST_F(BurstTest, ThePoisonTicksByLevelWithEachTypesMark) {
    // 1 s on the enemy's 0.03 s tick (32 applies at 1/64): 0.1 / 0.08 / 0.05 s give 8 / 10 /
    // 16 hurts of (top x BulletAttack) / 10.
    struct Case {
        int key, level;
        int hit, tick, ticks;
        const char* mark;
        float markScale;
        float interval;
    };
    const Case cases[] = {
        {116, 1, 28, 2, 8, "AnimTDrug", 3.0f, 0.1f},        {116, 2, 40, 4, 10, "AnimTDrug", 3.0f, 0.08f},
        {116, 3, 56, 5, 16, "AnimTDrug", 3.0f, 0.05f},      {117, 1, 40, 4, 8, "AnimEPoisoning", 2.0f, 0.1f},
        {117, 2, 58, 5, 10, "AnimEPoisoning", 2.0f, 0.08f}, {117, 3, 80, 8, 16, "AnimEPoisoning", 2.0f, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " L" << c.level);
        TearDown();
        SetUp();
        // 100000 HP keeps the enemy alive through the hit and every tick.
        TestEnemy* enemy = addBoxedEnemy(target(), 100, CCRect(-20, -20, 40, 40), 100000);
        // The poison is applied on the enemy's tick, so without this schedule the HP would never
        // fall after the hit.
        enemy->schedule(schedule_selector(Enemy::tick), Enemy::kTickInterval); // as a spawn does
        BulletLandingBurst* bullet = throwOnce(c.key, c.key * 10 + 1, c.level);
        ASSERT_NE(nullptr, bullet);
        ASSERT_TRUE(stepUntilBurst(bullet));
        ASSERT_EQ(1, effectCount<BulletEffectLoseBlood>(enemy));
        BulletEffectLoseBlood* poison =
            static_cast<BulletEffectLoseBlood*>(enemy->getEffects()->objectAtIndex(0));
        EXPECT_FLOAT_EQ(c.interval, poison->getTickInterval());
        EXPECT_EQ(c.tick, poison->getDamage());
        ASSERT_NE(nullptr, enemy->getStatusEffect());
        EXPECT_EQ(c.mark, enemy->getStatusEffect()->getName());
        EXPECT_FLOAT_EQ(c.markScale, enemy->getStatusEffect()->getScale());
        // 100 frames outlast the poison, which must be gone afterwards. For 117 at level 3: 100000
        // - 80 - 16 x 8 = 99792.
        step(100);
        EXPECT_EQ(0, effectCount<BulletEffectLoseBlood>(enemy));
        EXPECT_EQ(100000 - c.hit - c.ticks * c.tick, enemy->getHp());
    }
}

// ---------------------------------------------------------------------------------------
// Robustness

TEST_F(BurstTest, TheWheelStillExplodesAfterASpawnPurgeDuringItsFlight) {
    TestEnemy* aimed = addBoxedEnemy(target(), 100);
    BulletLandingBurst* bullet = throwOnce(109, 1091);
    ASSERT_NE(nullptr, bullet);
    // Three frames into the flight, the purge runs while the bullet is still in the air.
    step(3);
    GameManager::sharedGameManager()->purgeUnusedCaches(); // as every spawn does
    ASSERT_TRUE(stepUntilBurst(bullet));
    // The burst armature must still be built from loaded data: the right name and at least one
    // movement.
    ASSERT_NE(nullptr, bullet->getBurstArmature());
    EXPECT_EQ("AnimEWallet", bullet->getBurstArmature()->getName());
    EXPECT_GT(bullet->getBurstArmature()->getAnimation()->getMovementCount(), 0);
    EXPECT_EQ(1000 - shippedTopLimit(1091), aimed->getHp());
}

TEST_F(BurstTest, ABurstThatStopsWithoutItsFrameEventStillHitsOnceAndLogs) {
    TestEnemy* aimed = addBoxedEnemy(target(), 100);
    BulletLandingBurst* bullet = throwOnce(104, 1041);
    ASSERT_NE(nullptr, bullet);
    // Waits until the burst armature exists, with a cap of 100 tower frames.
    while (!bullet->getBurstArmature() && towersFrame() < 100)
        step();
    ASSERT_NE(nullptr, bullet->getBurstArmature());
    // Capturing starts only now, so the log line checked below can only come from the stopped
    // burst.
    TestHooks::startCapturingLog();
    // A stopped animation never reaches its frame event; the bullet must still hit and end by
    // itself.
    bullet->getBurstArmature()->getAnimation()->stop();
    step(2);
    EXPECT_TRUE(bullet->isFinished());
    EXPECT_EQ(0u, scene->getBullets()->count());
    EXPECT_EQ(1000 - shippedTopLimit(1041), aimed->getHp());
    bool logged = false;
    for (const std::string& line : TestHooks::capturedLog())
        logged = logged || line.find("without its frame event") != std::string::npos;
    EXPECT_TRUE(logged);
    // Sixty more frames leave the HP unchanged: the fallback hit is given only once.
    step(60);
    EXPECT_EQ(1000 - shippedTopLimit(1041), aimed->getHp());
}

TEST_F(BurstTest, ADestroyedTreasurePaysOnceWhenASecondBurstComesBeforeItsGold) {
    Treasure* treasure = Treasure::create();
    treasure->setMaxHp(30);
    treasure->setHp(30);
    treasure->setCommission(77);
    treasure->setHitRect(CCRect(-20, -20, 40, 40));
    treasure->setPosition(target());
    // The test requires addTreasure to return 0 for this treasure.
    ASSERT_EQ(0, scene->addTreasure(treasure));
    // Locking the treasure makes the tower aim at it instead of at an enemy.
    scene->lockTarget(treasure);
    tower = buildAimed(104, 1041);
    // Two bells one frame apart.
    ASSERT_GT(stepUntilShot(), 0);
    Bullet* first = shot;
    // A full timer makes the tower throw a second bell on the next frame, so both are in the air
    // together.
    tower->setAttackTimer(100);
    step();
    ASSERT_EQ(2u, scene->getBullets()->count());
    Bullet* second = static_cast<Bullet*>(scene->getBullets()->lastObject());
    // Retained and kept by the fixture, so the second bullet stays valid after it leaves the
    // scene.
    second->retain();
    kept.push_back(second);
    tower->setAttackInterval(1000.0f);
    ASSERT_TRUE(stepUntilBurst(first));
    // The first burst is enough to put the 30 HP treasure into its dying state.
    EXPECT_TRUE(treasure->isDying());
    int hp = treasure->getHp();
    ASSERT_TRUE(stepUntilBurst(second));
    EXPECT_EQ(hp, treasure->getHp()); // skipped: already destroyed
    int payments = 0;
    // Only gold calls carrying the commission of 77 count as payments for this treasure.
    for (const GameScene::GoldEffectCall& call : scene->getGoldEffectCalls())
        payments += call.gold == 77 ? 1 : 0;
    EXPECT_EQ(1, payments);
}

TEST_F(BurstTest, TheBulletFadesInOverItsOwnTime) {
    // 0.05 s for 107, 0.1 s for the others that fade; 104's bell shows at once.
    struct Case {
        int key;
        float seconds;
    };
    const Case cases[] = {{104, 0.0f}, {107, 0.05f}, {109, 0.1f}, {112, 0.1f}, {116, 0.1f}, {117, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TearDown();
        SetUp();
        addBoxedEnemy(target(), 100);
        BulletLandingBurst* bullet = throwOnce(c.key, c.key * 10 + 1);
        ASSERT_NE(nullptr, bullet);
        CCNode* picture = bullet->getBulletNode();
        ASSERT_NE(nullptr, picture);
        // A fade of d seconds is complete ceil(64 d) + 1 frames after the shot: 5 for 0.05 s,
        // 8 for 0.1 s.
        EXPECT_EQ(c.seconds == 0.0f ? 255 : 0, (int)picture->getOpacity());
        // After 4 frames no fade is complete; after 5 the 0.05 s fade is (ceil(3.2) + 1); after 8
        // the 0.1 s fades are too (ceil(6.4) + 1).
        step(4);
        EXPECT_EQ(c.seconds == 0.0f, picture->getOpacity() == 255) << (int)picture->getOpacity();
        step(1);
        EXPECT_EQ(c.seconds < 0.06f, picture->getOpacity() == 255) << (int)picture->getOpacity();
        step(3);
        EXPECT_EQ(255, (int)picture->getOpacity());
    }
}
