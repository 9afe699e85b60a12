// The tower base in a running battle: target choice, the lock, range, turning and firing,
// effects on towers, level-ups, and the scene's tower and bullet bookkeeping.
#include <cmath>

#include "BulletEffectAddTowerAttack.h"
#include "BulletEffectLoseBlood.h"
#include "BulletHitHelper.h"
#include "TowerLevelManager.h"
#include "TowerNoTurn.h"
#include "TowerUpgradeItemLayer.h"
#include "TowerUpgradeLayer.h"
#include "TowersTestSupport.h"

USING_NS_CC;

// Registers TestTower under key 190, the key that buildTestTower builds with.
TS_REGISTER_TOWER(TestTowerCreatorForBattle, TestTower, 190)

namespace {

// An attack bonus that counts its steps.
class CountingTowerEffect : public BulletEffectAddTowerAttack {
  public:
    CREATE_FUNC(CountingTowerEffect);
    // Counts each call before the base applies the bonus, so applies equals the number of frames
    // the effect was active.
    void apply(float dt) override {
        ++applies;
        BulletEffectAddTowerAttack::apply(dt);
    }
    // Records the test frame counter at the moment the effect ends.
    void finish() override {
        finishFrame = towersFrame();
        BulletEffectAddTowerAttack::finish();
    }
    int applies = 0;
    // Stays -1 if finish is never called.
    int finishFrame = -1;
};

// Builds a counting attack bonus of the given factor lasting duration seconds, aimed at tower; the
// caller still has to add it with addEffect.
CountingTowerEffect* towerEffect(GameScene* scene, Tower* tower, float factor, float duration) {
    CountingTowerEffect* e = CountingTowerEffect::create();
    e->setGameScene(scene);
    e->setTargetTower(tower);
    e->setFactor(factor);
    e->setDuration(duration);
    return e;
}

} // namespace

class TowerBaseTest : public TowersBattleTest {
  protected:
    void SetUp() override {
        TowersBattleTest::SetUp();
        std::vector<CCPoint> tiles = freeTiles();
        ASSERT_FALSE(tiles.empty());
        // The middle free tile.
        tile = tiles[tiles.size() / 2];
        tower = buildTestTower(tile);
        ASSERT_NE(nullptr, tower);
        // Aimed at targets straight to the right unless a test turns it.
        tower->getTowerSprite()->setRotation(90);
    }
    // A point straight right of the tower (angle 90, exact).
    CCPoint right(float dx) { return tile + CCPoint(dx, 0); }

    CCPoint tile;
    TestTower* tower = nullptr;
};

// Level-1 stats: radius 300 and an interval of 1 s with the timer already at 1 s, turning at 220
// degrees a second. YanWu is the build smoke, which a level-up later replaces.
TEST_F(TowerBaseTest, BuildSetsTheStatsOfTheEnhanceRowAndOccupiesTheTile) {
    EXPECT_EQ(1, tower->getLevel());
    EXPECT_EQ(1, tower->getEnhanceLevel());
    EXPECT_EQ(1011, tower->getTowerType());
    EXPECT_EQ(190, tower->getTowerKey());
    EXPECT_EQ(300, tower->getAttackRadius());
    EXPECT_FLOAT_EQ(1.0f, tower->getAttackInterval());
    EXPECT_FLOAT_EQ(1.0f, tower->getAttackTimer()); // ready to fire at once
    EXPECT_EQ(220, tower->getTurnSpeed());
    EXPECT_EQ(scene, tower->getGameScene());
    EXPECT_EQ(scene->getTowerLayer(), tower->getParent());
    EXPECT_FALSE(map->isTileFree(tile));
    ASSERT_NE(nullptr, tower->getUpgradeEffect());
    EXPECT_EQ("YanWu", tower->getUpgradeEffect()->getName());
}

TEST_F(TowerBaseTest, UnknownKeyBuildsNothing) {
    std::vector<CCPoint> tiles = freeTiles();
    int towers = (int)scene->getTowers()->count();
    // addTower returns -1 for key 199, which has no creator, and leaves the tile free.
    EXPECT_EQ(-1, scene->addTower(199, 1991, tiles[0]));
    EXPECT_EQ(towers, (int)scene->getTowers()->count());
    EXPECT_TRUE(map->isTileFree(tiles[0]));
}

// The second argument of addEnemy orders the enemies, smaller meaning nearer the goal. The visible
// in-range minimum is 300, shared by two, and the earlier one wins; the hidden 100 and the
// out-of-range 50 lose.
TEST_F(TowerBaseTest, ChoosesTheVisibleEnemyNearestTheGoalAndFiresFromTheNextFrame) {
    addEnemy(right(200), 500);
    TestEnemy* best = addEnemy(right(150), 300);
    addEnemy(right(100), 300); // a tie: the earlier one stays
    TestEnemy* hidden = addEnemy(right(120), 100);
    hidden->setVisible(false);
    addEnemy(right(600), 50);    // out of range
    addEnemy(right(50), 100000); // no route
    // Frame 1 finds the target and frame 2 fires: the search and the shot fall on different
    // frames.
    step();
    EXPECT_EQ(best, tower->getTarget());
    EXPECT_TRUE(tower->shots.empty()); // found this frame, not fired at
    step();
    ASSERT_EQ(1u, tower->shots.size());
    EXPECT_EQ(best, tower->shots[0].target);
    EXPECT_EQ(2, tower->shots[0].frame);
}

TEST_F(TowerBaseTest, TreasuresAreNotFoundByTheScanButALockedOneIsTaken) {
    TestTreasureTarget* treasure = TestTreasureTarget::create();
    treasure->setPosition(right(100));
    scene->getTreasureLayer()->addChild(treasure);
    scene->getTreasures()->addObject(treasure);
    // Three frames of scanning find nothing, since treasures are not among the scanned targets.
    step(3);
    EXPECT_EQ(nullptr, tower->getTarget());
    // lockTarget hands the treasure to the tower immediately, not on the next step.
    scene->lockTarget(treasure);
    EXPECT_EQ(treasure, tower->getTarget());
    step(2);
    ASSERT_FALSE(tower->shots.empty());
    EXPECT_EQ(treasure, tower->shots[0].target);
    // Unlocking clears the tower's target at once too.
    scene->unlockTarget(treasure);
    EXPECT_EQ(nullptr, tower->getTarget());
}

TEST_F(TowerBaseTest, TheLockOverridesTheCurrentTarget) {
    TestEnemy* near = addEnemy(right(100), 100);
    TestEnemy* far = addEnemy(right(200), 900);
    step();
    ASSERT_EQ(near, tower->getTarget());
    // The lock beats the nearer enemy and holds over the later updates.
    scene->lockTarget(far);
    EXPECT_EQ(far, tower->getTarget());
    // The update keeps the locked enemy while it is visible and in range.
    step(3);
    EXPECT_EQ(far, tower->getTarget());
}

TEST_F(TowerBaseTest, AnInvisibleLockedEnemyIsNeitherTurnedToNorFiredAt) {
    tower->getTowerSprite()->setRotation(0);
    TestEnemy* enemy = addEnemy(tile + CCPoint(0, -150), 100); // straight below: angle 180
    enemy->setVisible(false);
    scene->lockTarget(enemy);
    for (int i = 0; i < 20; ++i) {
        step();
        // Found again every frame, dropped again by the next frame's validation.
        EXPECT_EQ(enemy, tower->getTarget());
        EXPECT_FALSE(tower->isTurning());
    }
    // After twenty frames nothing was fired, and the body never moved from 0.
    EXPECT_TRUE(tower->shots.empty());
    EXPECT_FLOAT_EQ(0.0f, tower->getTowerSprite()->getRotation());
}

TEST_F(TowerBaseTest, ATargetThatDiesOrLeavesTheRangeIsDroppedAtOnce) {
    TestEnemy* first = addEnemy(right(100), 100);
    TestEnemy* second = addEnemy(right(120), 200);
    step();
    ASSERT_EQ(first, tower->getTarget());
    step();
    size_t shots = tower->shots.size();
    // Killing the target with the timer far ahead: validation drops it, the search finds second,
    // and the shot still waits a frame.
    first->setHp(0);
    // A timer of 100 is far past the 1 s interval, so only the missing target can stop a shot.
    tower->setAttackTimer(100);
    step();
    // Dropped by the validation; the frame's search finds the next one, not fired at yet.
    EXPECT_EQ(second, tower->getTarget());
    EXPECT_EQ(shots, tower->shots.size());
    step();
    EXPECT_EQ(shots + 1, tower->shots.size());
    EXPECT_EQ(second, tower->shots.back().target);
    // 1000 to the right is well beyond the 300 radius, so the next step leaves no target.
    second->setPosition(right(1000));
    step();
    EXPECT_EQ(nullptr, tower->getTarget());
}

TEST_F(TowerBaseTest, RangeIsMeasuredToTheHitBox) {
    // The hit box starts 80 to the left of the enemy: its edge exactly at the radius is in.
    TestEnemy* atEdge = addEnemy(right(380), 100);
    // Straight above, the box reaches 80 below the enemy's centre, so its nearest point is 300.01
    // away, just outside 300.
    TestEnemy* beyond = addEnemy(tile + CCPoint(0, 380.01f), 100);
    EXPECT_TRUE(tower->isInRange(atEdge));
    EXPECT_FALSE(tower->isInRange(beyond));
    EXPECT_FALSE(tower->isInRange(nullptr));
    // A target with 0 hit points is out of range wherever it stands.
    atEdge->setHp(0);
    EXPECT_FALSE(tower->isInRange(atEdge));
    // setTarget ignores a target out of range, null clears.
    tower->setTarget(beyond);
    EXPECT_EQ(nullptr, tower->getTarget());
}

TEST_F(TowerBaseTest, AimedWithinTenDegreesTurnNeededFromOneDegree) {
    struct Case {
        float rotation;
        bool needTurn;
        bool aimed;
    };
    // The target sits at angle 90. A turn is needed from 1 degree off (89) but not below it
    // (89.5); the tower counts as aimed while less than 10 off (80.5) but not at 10 (80). -90 is
    // 180 off, and 450 matches 90 after wrapping.
    const Case cases[] = {{90, false, true}, {89.5f, false, true}, {89, true, true},  {80.5f, true, true},
                          {80, true, false}, {-90, true, false},   {450, false, true}};
    TestEnemy* enemy = addEnemy(right(150), 100);
    tower->setTarget(enemy);
    for (const Case& c : cases) {
        tower->getTowerSprite()->setRotation(c.rotation);
        EXPECT_EQ(c.needTurn, tower->needTurn()) << c.rotation;
        EXPECT_EQ(c.aimed, tower->isAimed()) << c.rotation;
    }
}

TEST_F(TowerBaseTest, FiresMidTurnOnceWithinTenDegrees) {
    tower->getTowerSprite()->setRotation(80); // 10 degrees off: not aimed yet
    addEnemy(right(150), 100);
    step(); // found
    step(); // the turn starts (its first step comes next frame)
    EXPECT_TRUE(tower->isTurning());
    EXPECT_TRUE(tower->shots.empty());
    // Steps until the first shot, giving up at frame 20.
    while (tower->shots.empty() && towersFrame() < 20)
        step();
    ASSERT_EQ(1u, tower->shots.size());
    // At the shot, the body rotation lies between 1 and 10 degrees short of 90.
    float off = 90.0f - tower->shots[0].bodyRotation;
    EXPECT_LT(off, 10.0f);
    EXPECT_GT(off, 1.0f); // still turning when it fired
    // 10 degrees at 220 per second: the turn has ended within ceil((10/220) / dt) + 1 frames.
    step(4);
    // 10 / 220 × 64 ≈ 2.91 rounds up to 3, plus one: after these 4 steps the body has settled
    // exactly on 90.
    EXPECT_FALSE(tower->isTurning());
    EXPECT_FLOAT_EQ(90.0f, tower->getTowerSprite()->getRotation());
}

TEST_F(TowerBaseTest, OneDegreeOffTurnsAndFiresAtOnce) {
    // 89 is 1 degree off: inside the 10-degree aim but at the turn threshold, so the tower fires
    // on frame 2 and keeps turning.
    tower->getTowerSprite()->setRotation(89);
    addEnemy(right(150), 100);
    step(2);
    ASSERT_EQ(1u, tower->shots.size());
    EXPECT_EQ(2, tower->shots[0].frame);
    EXPECT_TRUE(tower->isTurning());
}

TEST_F(TowerBaseTest, TurnDurationAndDoubleSpeedMidTurn) {
    // A 90-degree turn takes 90/220 s: at dt 1/64 it ends on step ceil(26.18) + 1 = 28.
    auto framesToFinish = [&](int doubleAt) {
        // Each run resets the rotation, target, turn and speed so it starts the same 90-degree
        // turn, then counts frames from the turn's start until isTurning goes false, capped at
        // 100; doubleAt is the frame before whose step the speed goes to x2, and -1 never doubles.
        tower->getTowerSprite()->setRotation(0);
        tower->clearTarget();
        tower->stopTurning();
        // Keeps the first speed argument and puts the second back to 1.
        scene->setGameSpeed(scene->getGameSpeed(), 1.0f);
        step(); // finds the enemy
        step(); // starts the turn
        // Tag 1 holds the turn as a CCSpeed around the rotation, whose inner duration is the full
        // 90 / 220 s.
        CCSpeed* turn = dynamic_cast<CCSpeed*>(tower->getTowerSprite()->getActionByTag(1));
        EXPECT_NE(nullptr, turn);
        if (turn) {
            EXPECT_FLOAT_EQ(90.0f / 220.0f, turn->getInnerAction()->getDuration());
        }
        int frames = 0;
        while (tower->isTurning() && frames < 100) {
            if (frames == doubleAt)
                scene->setGameSpeed(1.0f, 2.0f);
            step();
            ++frames;
        }
        return frames;
    };
    addEnemy(right(150), 100);
    // The turn ends when the action does or once less than 1 degree is left.
    int baseline = framesToFinish(-1);
    EXPECT_NEAR(28, baseline, 1);
    // With a baseline of 28 the expectation is 10 + 18 / 2 = 19 frames.
    int doubled = framesToFinish(10);
    // 10 frames at x1, the rest at x2.
    EXPECT_NEAR(10 + (baseline - 10) / 2.0, doubled, 1);
    // Once the turn ends, no action with tag 1 is left on the body.
    CCSpeed* none = dynamic_cast<CCSpeed*>(tower->getTowerSprite()->getActionByTag(1));
    EXPECT_EQ(nullptr, none);
}

TEST_F(TowerBaseTest, TimerGrowsWithTheGameSpeed) {
    // From 0: four frames at x1 add 4 kDt and four at x2 add 8 more, giving 12 kDt.
    tower->setAttackTimer(0);
    step(4);
    EXPECT_FLOAT_EQ(4 * kDt, tower->getAttackTimer());
    scene->setGameSpeed(1.0f, 2.0f);
    step(4);
    EXPECT_FLOAT_EQ(12 * kDt, tower->getAttackTimer());
}

TEST_F(TowerBaseTest, LevelUpsScaleRangeAndIntervalAndStopAtThree) {
    // Each level multiplies the radius by 1.1 and the interval by 0.9: 300, 330, 363 and 1.0, 0.9,
    // 0.81.
    ASSERT_TRUE(tower->canUpgrade());
    tower->showUpgrade();
    EXPECT_EQ(2, tower->getLevel());
    EXPECT_EQ(330, tower->getAttackRadius());
    EXPECT_FLOAT_EQ(0.9f, tower->getAttackInterval());
    ASSERT_NE(nullptr, tower->getUpgradeEffect());
    EXPECT_EQ("AnimUpgradeTX", tower->getUpgradeEffect()->getName());
    tower->showUpgrade();
    EXPECT_EQ(3, tower->getLevel());
    EXPECT_EQ(363, tower->getAttackRadius());
    // 0.80999994f is the float that 0.9f × 0.9f rounds to, so exact equality holds.
    EXPECT_EQ(0.80999994f, tower->getAttackInterval());
    EXPECT_FALSE(tower->canUpgrade());
    // A third call at level 3 changes nothing.
    tower->showUpgrade();
    EXPECT_EQ(3, tower->getLevel());
    EXPECT_EQ(363, tower->getAttackRadius());
    EXPECT_EQ(0.80999994f, tower->getAttackInterval());
    // Only one upgrade effect at a time.
    int effects = 0;
    CCObject* obj = NULL;
    // Counts armature children named after either effect; one means the upgrade effect replaced
    // the smoke rather than joining it.
    CCARRAY_FOREACH(tower->getChildren(), obj) {
        CCArmature* a = dynamic_cast<CCArmature*>(obj);
        if (a && (a->getName() == "AnimUpgradeTX" || a->getName() == "YanWu"))
            ++effects;
    }
    EXPECT_EQ(1, effects);
}

// ---------------------------------------------------------------------------------------
// Effects on towers

struct EffectStepCase {
    const char* name;
    float dt;
    float speed;
    // Expected apply calls and the frame on which finish runs.
    int applies;
    int finishFrame;
};

// 0.5 s at 1/64 s is 32 steps, or 16 at x2, where each step counts double; finish comes one frame
// after the last apply. At 1/60 s the effect applies 29 times and ends on frame 30.
TEST_F(TowerBaseTest, AttackBonusLastsItsDurationInFrames) {
    const EffectStepCase cases[] = {
        {"1/64 at x1", 1.0f / 64, 1.0f, 32, 33},
        {"1/64 at x2", 1.0f / 64, 2.0f, 16, 17},
        {"1/60 at x1", 1.0f / 60, 1.0f, 29, 30},
    };
    for (const EffectStepCase& c : cases) {
        scene->setGameSpeed(scene->getGameSpeed(), c.speed);
        // towersFrame() returns a reference, so this restarts, for each case, the frame count that
        // finishFrame reads.
        towersFrame() = 0;
        CountingTowerEffect* e = towerEffect(scene, tower, 1.2f, 0.5f);
        tower->addEffect(e);
        while (!e->isFinished() && towersFrame() < 100) {
            step(1, c.dt);
            if (!e->isFinished()) {
                EXPECT_FLOAT_EQ(1.2f, tower->getAttackFactor()) << c.name;
            }
        }
        EXPECT_EQ(c.applies, e->applies) << c.name;
        EXPECT_EQ(c.finishFrame, e->finishFrame) << c.name;
        EXPECT_FLOAT_EQ(1.0f, tower->getAttackFactor()) << c.name;
        // The finished effect leaves the tower's list on the following step.
        step();
        EXPECT_EQ(0u, tower->getEffects()->count()) << c.name;
    }
}

TEST_F(TowerBaseTest, BulletsCarryTheBonusWhileItLasts) {
    tower->addEffect(towerEffect(scene, tower, 1.2f, 0.5f));
    addEnemy(right(150), 100);
    tower->getTowerSprite()->setRotation(90);
    // Frame 2 fires with the 1.2 bonus.
    step(2);
    ASSERT_EQ(1u, tower->shots.size());
    EXPECT_FLOAT_EQ(1.2f, tower->shots[0].bulletFactor);
    // 42 frames in all is past the 32 the bonus lasts; a timer of 10 then forces the next shot,
    // which carries 1.0.
    step(40);
    tower->setAttackTimer(10);
    step();
    ASSERT_EQ(2u, tower->shots.size());
    EXPECT_FLOAT_EQ(1.0f, tower->shots[1].bulletFactor);
}

TEST_F(TowerBaseTest, AttackBonusStacking) {
    struct Case {
        const char* name;
        float heldFactor, heldDuration;
        float newFactor, newDuration;
        bool newTyped;
        unsigned count;
        float factorAfter, durationAfter;
    };
    // Effects of the same type merge into the held one: an equal or stronger factor overwrites its
    // factor and duration, and a weaker one is dropped with the held effect untouched. Type 0
    // skips the merge and is appended as a second entry.
    const Case cases[] = {
        {"stronger renews", 1.2f, 5.0f, 1.5f, 2.0f, true, 1, 1.5f, 2.0f},
        {"equal renews", 1.2f, 1.0f, 1.2f, 5.0f, true, 1, 1.2f, 5.0f},
        {"weaker is dropped", 1.5f, 5.0f, 1.2f, 9.0f, true, 1, 1.5f, 5.0f},
        {"untyped is appended", 1.5f, 5.0f, 1.2f, 9.0f, false, 2, 1.5f, 5.0f},
    };
    for (const Case& c : cases) {
        // Emptied before each case so the count starts from the held effect alone.
        tower->getEffects()->removeAllObjects();
        BulletEffectAddTowerAttack* held = towerEffect(scene, tower, c.heldFactor, c.heldDuration);
        tower->addEffect(held);
        BulletEffectAddTowerAttack* incoming = towerEffect(scene, tower, c.newFactor, c.newDuration);
        if (!c.newTyped)
            incoming->setEffectType(0);
        tower->addEffect(incoming);
        EXPECT_EQ(c.count, tower->getEffects()->count()) << c.name;
        EXPECT_FLOAT_EQ(c.factorAfter, held->getFactor()) << c.name;
        EXPECT_FLOAT_EQ(c.durationAfter, held->getDuration()) << c.name;
    }
    tower->getEffects()->removeAllObjects();
}

TEST_F(TowerBaseTest, TowerEffectDefaultsAndTargetlessEffectDoesNothing) {
    BulletEffectAddTowerAttack* e = BulletEffectAddTowerAttack::create();
    // Defaults: effect type 5 and target kind 3.
    EXPECT_EQ(5, e->getEffectType());
    EXPECT_EQ(3, e->getTargetKind());
    e->setFactor(1.4f);
    e->setDuration(1.0f);
    e->setGameScene(scene);
    // Without a target tower the update raises nothing, so the built tower keeps its factor of
    // 1.0.
    e->update(kDt); // no tower: nothing to raise
    EXPECT_FLOAT_EQ(1.0f, tower->getAttackFactor());
}

class DamageOverTimeStepping : public EngineTest {};

TEST_F(DamageOverTimeStepping, TicksEveryThirdFrameAtBothFrameRates) {
    // Ticks fall on every third frame at both rates: two steps give 0.033 or 0.031 s, short of the
    // 0.04 interval, while three give 0.05 or 0.047; the 0.5 s duration outlasts the twelve
    // frames.
    const float rates[] = {1.0f / 60, 1.0f / 64};
    for (float dt : rates) {
        TestTreasureTarget* target = TestTreasureTarget::create();
        BulletEffectLoseBlood* dot = BulletEffectLoseBlood::create();
        dot->setEffectType(1);
        dot->setTickInterval(0.04f);
        dot->setDamage(7);
        dot->setDuration(0.5f);
        // The target records each hit in hurts, so growth of that vector marks a tick.
        dot->setTarget(target);
        std::vector<int> tickFrames;
        for (int frame = 1; frame <= 12; ++frame) {
            size_t before = target->hurts.size();
            dot->update(dt);
            if (target->hurts.size() > before)
                tickFrames.push_back(frame);
        }
        EXPECT_EQ((std::vector<int>{3, 6, 9, 12}), tickFrames) << dt;
        for (int damage : target->hurts)
            EXPECT_EQ(7, damage);
    }
}

// ---------------------------------------------------------------------------------------
// The scene's side

TEST_F(TowerBaseTest, RemovingAnEnemyClearsTheLockTowerTargetsAndBulletTargets) {
    TestEnemy* enemy = addEnemy(right(150), 100);
    scene->lockTarget(enemy);
    ASSERT_EQ(enemy, tower->getTarget());
    // Built by hand and put in the scene's list but in no layer.
    Bullet* bullet = new Bullet();
    bullet->init();
    bullet->autorelease();
    bullet->setTarget(enemy);
    // A bullet that stays: ended by nothing but the test.
    scene->getBullets()->addObject(bullet);
    // removeEnemy clears every reference to the enemy: the lock, the tower's target and the
    // bullet's target.
    scene->removeEnemy(enemy);
    EXPECT_EQ(nullptr, scene->getLockedTarget());
    EXPECT_EQ(nullptr, tower->getTarget());
    EXPECT_EQ(nullptr, bullet->getTarget());
    // removeBullet takes it out of the list, leaving the list empty.
    scene->removeBullet(bullet);
    EXPECT_EQ(0u, scene->getBullets()->count());
}

TEST_F(TowerBaseTest, BulletsAreAddedToTheirLayersAndEndedByTheDefaultUpdate) {
    // Null bullets are refused with -1.
    EXPECT_EQ(-1, scene->addBullet(nullptr));
    EXPECT_EQ(-1, scene->addTopBullet(nullptr));
    Bullet* low = new Bullet();
    low->init();
    low->autorelease();
    Bullet* top = new Bullet();
    top->init();
    top->autorelease();
    // Each returns 0 on success; addBullet parents the bullet to the bullet layer and addTopBullet
    // to the top layer, and both set the scene.
    EXPECT_EQ(0, scene->addBullet(low));
    EXPECT_EQ(0, scene->addTopBullet(top));
    EXPECT_EQ(scene->getBulletLayer(), low->getParent());
    EXPECT_EQ(scene->getTopBulletLayer(), top->getParent());
    EXPECT_EQ(scene, low->getGameScene());
    EXPECT_EQ(2u, scene->getBullets()->count());
    // One step runs the base Bullet update, which ends both.
    step();
    // The default update is the standard end: out of the tree and out of the list.
    EXPECT_EQ(0u, scene->getBullets()->count());
    EXPECT_EQ(0u, scene->getBulletLayer()->getChildrenCount());
    EXPECT_EQ(0u, scene->getTopBulletLayer()->getChildrenCount());
}

TEST_F(TowerBaseTest, RemovingATowerHidesTheMenusShowingIt) {
    TestHooks::tap(tile.x, tile.y);
    ASSERT_EQ(tower, scene->getTowerUpgradeLayer()->getTower());
    ASSERT_EQ(tower, scene->getTowerUpgradeItemLayer()->getTower());
    // Retained so the object still exists after removeTower for the getParent check; released at
    // the end.
    tower->retain();
    // Removing the shown tower clears both menus and hides the range.
    scene->removeTower(tower);
    EXPECT_EQ(nullptr, scene->getTowerUpgradeLayer()->getTower());
    EXPECT_FALSE(scene->getTowerUpgradeLayer()->isVisible());
    EXPECT_EQ(nullptr, scene->getTowerUpgradeItemLayer()->getTower());
    EXPECT_EQ(0u, scene->getTowers()->count());
    EXPECT_EQ(nullptr, tower->getParent());
    tower->release();
}

// ---------------------------------------------------------------------------------------
// Towers that never turn

namespace {
// TowerNoTurn wraps TestTower; it is registered under key 191 below.
class NoTurnTestTower : public TowerNoTurn<TestTower> {
  public:
    CREATE_FUNC(NoTurnTestTower);
};
} // namespace

TS_REGISTER_TOWER(NoTurnTestTowerCreator, NoTurnTestTower, 191)

TEST_F(TowerBaseTest, ANonTurningTowerFiresAtAnyAngleAndKeepsItsBody) {
    std::vector<CCPoint> tiles = freeTiles();
    // Type 1011, like the test tower; rotation 0 with the enemy straight below, 180 degrees off.
    Tower* fixed = build(191, 1011, tiles[0]);
    ASSERT_NE(nullptr, fixed);
    fixed->getTowerSprite()->setRotation(0);
    addEnemy(tiles[0] + CCPoint(0, -150), 100); // straight below
    // Two frames, as for a turning tower: found, then fired on frame 2 with no turn and the
    // rotation still 0.
    step(2);
    NoTurnTestTower* t = static_cast<NoTurnTestTower*>(fixed);
    ASSERT_EQ(1u, t->shots.size());
    EXPECT_EQ(2, t->shots[0].frame);
    EXPECT_FALSE(fixed->isTurning());
    EXPECT_FLOAT_EQ(0.0f, fixed->getTowerSprite()->getRotation());
}

// ---------------------------------------------------------------------------------------
// Hit helpers

TEST_F(TowerBaseTest, HitBoxesCirclesAndEdges) {
    // At (500, 500) the hit box is the 160 square from 420 to 580 on both axes.
    TestEnemy* enemy = addEnemy(CCPoint(500, 500), 100);
    CCRect box = BulletHitHelper::rectOf(enemy);
    EXPECT_TRUE(box.equals(CCRect(420, 420, 160, 160)));
    // The circle centred at x 680 with radius 100 reaches x 580, the box's right edge, exactly;
    // 99.9 stops short.
    EXPECT_TRUE(BulletHitHelper::circleHits(CCPoint(680, 500), 100, enemy)); // touches the edge
    EXPECT_FALSE(BulletHitHelper::circleHits(CCPoint(680, 500), 99.9f, enemy));
    // The first segment runs along y 500 through the box, so one crossing edge is enough.
    EXPECT_TRUE(BulletHitHelper::edgesHit(CCPoint(300, 500), CCPoint(700, 500), CCPoint(300, 900),
                                          CCPoint(700, 900), enemy));
    // The vertical segment ends at y 450, inside the box's 420 to 580.
    EXPECT_TRUE(BulletHitHelper::edgesHit(CCPoint(300, 900), CCPoint(700, 900), CCPoint(500, 300),
                                          CCPoint(500, 450), enemy));
    // Both segments, at y 900 and y 300, pass outside the box.
    EXPECT_FALSE(BulletHitHelper::edgesHit(CCPoint(300, 900), CCPoint(700, 900), CCPoint(300, 300),
                                           CCPoint(700, 300), enemy));
    EXPECT_FALSE(BulletHitHelper::circleHits(CCPoint(500, 500), 100, nullptr));
}

TEST_F(TowerBaseTest, AreaLoopsSkipDestroyedTreasuresButNotDyingEnemies) {
    CCPoint centre(1000, 1000);
    TestEnemy* living = addEnemy(centre + CCPoint(50, 0), 100);
    TestEnemy* dying = addEnemy(centre + CCPoint(-50, 0), 100);
    dying->setHp(0);
    addEnemy(centre + CCPoint(600, 0), 100); // outside
    TestTreasureTarget* standing = TestTreasureTarget::create();
    standing->setPosition(centre + CCPoint(0, 60));
    TestTreasureTarget* destroyed = TestTreasureTarget::create();
    destroyed->setPosition(centre + CCPoint(0, -60));
    destroyed->setHp(0);
    scene->getTreasures()->addObject(standing);
    scene->getTreasures()->addObject(destroyed);

    // Radius 100 round the centre: both enemies 50 away and the standing treasure 60 away are
    // found, but not the enemy 600 away. Enemies come before treasures in the order added, and the
    // dying enemy counts while the treasure with 0 hit points does not.
    CCArray* all = BulletHitHelper::targetsInCircle(scene, centre, 100);
    ASSERT_EQ(3u, all->count());
    EXPECT_EQ(living, all->objectAtIndex(0));
    EXPECT_EQ(dying, all->objectAtIndex(1));
    EXPECT_EQ(standing, all->objectAtIndex(2));
    // The filter flags pick one kind: the two enemies, or the single standing treasure.
    EXPECT_EQ(2u, BulletHitHelper::targetsInCircle(scene, centre, 100, BulletHitHelper::kEnemies)->count());
    CCArray* treasures = BulletHitHelper::targetsInCircle(scene, centre, 100, BulletHitHelper::kTreasures);
    ASSERT_EQ(1u, treasures->count());
    EXPECT_EQ(standing, treasures->objectAtIndex(0));
    // A beam through all of them: the destroyed treasure is skipped there too.
    CCArray* beam =
        BulletHitHelper::targetsOnEdges(scene, centre + CCPoint(0, -200), centre + CCPoint(0, 200),
                                        centre + CCPoint(5, -200), centre + CCPoint(5, 200));
    // The two vertical segments, at x offsets 0 and 5 and 400 long, cross both enemy boxes, which
    // reach 80 either side of centres 50 away; the third hit is the standing treasure.
    EXPECT_EQ(3u, beam->count());
    EXPECT_FALSE(beam->containsObject(destroyed));
}
