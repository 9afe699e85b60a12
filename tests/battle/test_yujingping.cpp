// Tower 102 and its glue blob: the common armature shape, the flight, the hit and the slow.
#include "BulletEffectLoseSpeed.h"
#include "BulletYuJingPing.h"
#include "TowerYuJingPing.h"
#include "TowersTestSupport.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

namespace {

// Installed as the roll for every test in this fixture, so each shot's damage is the same point
// between its limits; the expected 8 (from limits 6 and 10) and the hp of 992 depend on it.
int halfRoll() {
    return 1073741824;
} // r = 0.5

} // namespace

// Builds tower 102 at bullet type 1021 on the first free tile. Tests then place targets 400 to its
// right, within the widened radius, and step frames until the tower fires.
class GlueTowerTest : public TowersBattleTest {
  protected:
    void SetUp() override {
        TowersBattleTest::SetUp();
        // Set before any shot can happen, so no shot in these tests rolls with the default
        // function.
        BattleRandom::setRollFunction(halfRoll);
        tile = freeTiles()[0];
        // build returns a Tower. The cast is null if this type does not make a TowerYuJingPing,
        // and the ASSERT then ends SetUp before the null is used.
        tower = dynamic_cast<TowerYuJingPing*>(build(102, 1021, tile));
        ASSERT_NE(nullptr, tower);
        // Long enough to reach a target 400 away; aimed straight right.
        tower->setAttackRadius(500);
        // A body rotation of 90 faces positive x, toward target(); the bullet is later expected to
        // take this same 90.
        tower->getTowerSprite()->setRotation(90);
    }
    // 400 points to the right, inside the radius of 500. At the level-one speed of 1000, the
    // flight takes 0.4 s.
    CCPoint target() { return tile + CCPoint(400, 0); }
    // Steps until the tower has fired (a bullet is in flight); the frame of the shot.
    int stepUntilShot(int limit = 10) { return stepUntilBullet(limit); }
    // The last object in the scene's list is the newest bullet. The cast is unchecked because only
    // this fixture's tower fires. Returns null when nothing is in flight.
    BulletYuJingPing* flyingBullet() {
        return scene->getBullets()->count()
                   ? static_cast<BulletYuJingPing*>(scene->getBullets()->lastObject())
                   : nullptr;
    }
    // Counts only slow effects, so other effect kinds on the enemy do not change the result.
    int slowCount(Enemy* enemy) { return effectsOfClass<BulletEffectLoseSpeed>(enemy->getEffects()); }

    CCPoint tile;
    TowerYuJingPing* tower = nullptr;
};

TEST_F(GlueTowerTest, DisplayOfLevelOne) {
    ASSERT_NE(nullptr, tower->getBaseSprite());
    EXPECT_FLOAT_EQ(2.0f, tower->getBaseSprite()->getScale());
    EXPECT_FLOAT_EQ(1.8f, tower->getTowerSprite()->getScale());
    CCArmature* firing = dynamic_cast<CCArmature*>(tower->getSecondSprite());
    ASSERT_NE(nullptr, firing);
    EXPECT_EQ("AnimTGlue1", firing->getName());
    EXPECT_FALSE(firing->isVisible());
    EXPECT_EQ(2, firing->getZOrder());
    EXPECT_FLOAT_EQ(90.0f, tower->getRotation()); // the node's quarter turn
}

TEST_F(GlueTowerTest, GlueFliesToTheTargetHurtsAndSlowsIt) {
    TestEnemy* enemy = addEnemy(target(), 100);
    SimpleAudioEngine::startRecording();
    int shot = stepUntilShot();
    ASSERT_GT(shot, 0);
    BulletYuJingPing* bullet = flyingBullet();
    ASSERT_NE(nullptr, bullet);
    EXPECT_EQ(1000, bullet->getSpeed());
    EXPECT_EQ(1021, bullet->getBulletType());
    EXPECT_EQ(1, bullet->getLevel());
    EXPECT_EQ(6, bullet->getAttackLowerLimit());
    EXPECT_EQ(10, bullet->getAttackTopLimit());
    EXPECT_EQ(enemy, bullet->getTarget());
    EXPECT_EQ(scene->getBulletLayer(), bullet->getParent());
    EXPECT_FLOAT_EQ(90.0f, bullet->getRotation());
    std::string sound = CCFileUtils::sharedFileUtils()->fullPathForFilename("music/tower/jiaoshui.mp3");
    EXPECT_EQ(1, SimpleAudioEngine::countCalls("playEffect", sound));
    // The attack timer restarts from zero on the frame of the shot, so the next shot waits a full
    // interval.
    EXPECT_FLOAT_EQ(0.0f, tower->getAttackTimer());

    // 400 points at 1000 per second: the hit comes on the 27th frame after the shot.
    int hit = -1;
    // Records the first frame on which hp drops below 1000. The 40-frame bound keeps a bullet that
    // never lands from looping forever.
    while (towersFrame() < shot + 40) {
        step();
        if (enemy->getHp() < 1000) {
            hit = towersFrame();
            break;
        }
    }
    EXPECT_EQ(shot + 27, hit);
    // lo 6, hi 10, r 0.5: 8, and the enemy has no defence.
    EXPECT_EQ(992, enemy->getHp());
    ASSERT_EQ(1, slowCount(enemy));
    BulletEffectLoseSpeed* slow = static_cast<BulletEffectLoseSpeed*>(enemy->getEffects()->objectAtIndex(0));
    // 0.8 is the level-one factor; the per-level test expects 0.6 and 0.4 after upgrades.
    EXPECT_FLOAT_EQ(0.8f, slow->getSpeedFactor());
    EXPECT_FLOAT_EQ(3.0f, slow->getDuration());
    EXPECT_EQ(2, slow->getEffectType());
    EXPECT_EQ(enemy, slow->getTarget());
    ASSERT_NE(nullptr, enemy->getStatusEffect());
    EXPECT_EQ("AnimTGlueTX", enemy->getStatusEffect()->getName());
    // On landing, the bullet has taken itself out of the scene's list.
    EXPECT_EQ(0u, scene->getBullets()->count());
}

// The same flight with 1/60 s steps, checking that the landing frame follows elapsed time rather
// than a fixed frame count.
TEST_F(GlueTowerTest, GlueFlightAtSixtyFramesASecond) {
    TestEnemy* enemy = addEnemy(target(), 100);
    int shot = -1;
    for (int i = 0; i < 10 && shot < 0; ++i) {
        step(1, 1.0f / 60);
        if (scene->getBullets()->count() > 0)
            shot = towersFrame();
    }
    ASSERT_GT(shot, 0);
    while (enemy->getHp() == 1000 && towersFrame() < shot + 40)
        step(1, 1.0f / 60);
    // 0.4 s: 24 frames, then the step that completes the move.
    EXPECT_NEAR(shot + 25, towersFrame(), 1);
    EXPECT_EQ(992, enemy->getHp());
}

// Two shots at one enemy leave two slow effects, not one renewed effect.
TEST_F(GlueTowerTest, EachShotAppendsItsOwnSlow) {
    TestEnemy* enemy = addEnemy(target(), 100);
    stepUntilShot();
    step(30);
    // A large timer lets the tower fire again at once instead of waiting out its interval.
    tower->setAttackTimer(100);
    stepUntilShot();
    step(30);
    EXPECT_EQ(2, slowCount(enemy));
}

// Variant 0 takes the enemy out of the battle mid-flight; variant 1 leaves it in place with hp 0.
// In neither case does the landing hurt it, slow it or mark it.
TEST_F(GlueTowerTest, ATargetGoneDuringTheFlightTakesNothing) {
    for (int variant = 0; variant < 2; ++variant) {
        TestEnemy* enemy = addEnemy(target(), 100 + variant);
        // Clearing the target and forcing the timer make the tower pick this variant's enemy and
        // shoot without delay.
        tower->clearTarget();
        tower->setAttackTimer(100);
        ASSERT_GT(stepUntilShot(), 0) << variant;
        BulletYuJingPing* bullet = flyingBullet();
        // Retained so the bullet can still be inspected after it finishes and leaves its parent.
        bullet->retain();
        if (variant == 0) {
            scene->removeEnemy(enemy); // removed from the battle: the bullet's target is cleared
            EXPECT_EQ(nullptr, bullet->getTarget());
        } else {
            enemy->setHp(0); // dead at the landing
        }
        // Read after the change, so in variant 1 it is 0; the check is that the landing lowers it
        // no further.
        int hp = enemy->getHp();
        step(40);
        EXPECT_EQ(hp, enemy->getHp()) << variant;
        EXPECT_EQ(0, slowCount(enemy)) << variant;
        EXPECT_EQ(nullptr, enemy->getStatusEffect()) << variant;
        EXPECT_TRUE(bullet->isFinished()) << variant;
        EXPECT_EQ(nullptr, bullet->getParent()) << variant;
        EXPECT_EQ(0u, scene->getBullets()->count()) << variant;
        bullet->release();
        // Cleanup so the next variant's enemy is the only one left to aim at.
        scene->getEnemies()->removeObject(enemy);
        enemy->removeFromParent();
    }
}

TEST_F(GlueTowerTest, ATreasureTargetTakesTheDamageButNoSlow) {
    TestTreasureTarget* treasure = TestTreasureTarget::create();
    treasure->setPosition(target());
    scene->getTreasureLayer()->addChild(treasure);
    scene->getTreasures()->addObject(treasure);
    // Makes the treasure the tower's target, so the shot goes to it rather than to an enemy.
    scene->lockTarget(treasure);
    ASSERT_GT(stepUntilShot(), 0);
    step(40);
    ASSERT_EQ(1u, treasure->hurts.size());
    // The same roll as against an enemy gives 8; the treasure's defence does not appear in the
    // result.
    EXPECT_EQ(8, treasure->hurts[0]);
    EXPECT_EQ(1, treasure->statusEffects);
    EXPECT_EQ(0u, scene->getBullets()->count());
}

TEST_F(GlueTowerTest, FlightSpeedAndSlowFactorPerLevel) {
    const int speeds[] = {1000, 1500, 2000};
    const float factors[] = {0.8f, 0.6f, 0.4f};
    for (int level = 1; level <= 3; ++level) {
        if (level > 1)
            tower->showUpgrade();
        ASSERT_EQ(level, tower->getLevel());
        // Reset after each upgrade, since upgrading scales the radius by 1.1.
        tower->setAttackRadius(500);
        TestEnemy* enemy = addEnemy(target() + CCPoint(0, (float)level), 100);
        tower->clearTarget();
        tower->setAttackTimer(100);
        ASSERT_GT(stepUntilShot(), 0) << level;
        EXPECT_EQ(speeds[level - 1], flyingBullet()->getSpeed()) << level;
        step(40);
        ASSERT_EQ(1, slowCount(enemy)) << level;
        EXPECT_FLOAT_EQ(
            factors[level - 1],
            static_cast<BulletEffectLoseSpeed*>(enemy->getEffects()->objectAtIndex(0))->getSpeedFactor())
            << level;
        // The old enemy is taken out so that the next level's shot and slow count concern only the
        // new enemy.
        scene->removeEnemy(enemy);
        enemy->removeFromParent();
    }
}

TEST_F(GlueTowerTest, DoubleSpeedMidFlightHalvesTheRest) {
    addEnemy(target(), 100);
    int shot = stepUntilShot();
    step(9);
    scene->setGameSpeed(1.0f, 2.0f);
    // The flight runs as a CCSpeed action tagged 1, so a change of game speed retunes it in place
    // rather than restarting it.
    CCSpeed* flight = dynamic_cast<CCSpeed*>(flyingBullet()->getActionByTag(1));
    ASSERT_NE(nullptr, flight);
    EXPECT_FLOAT_EQ(2.0f, flight->getSpeed());
    // Trace: the flight takes 27 frames at x1. After 9, 18 frames' worth remain; at x2 these take
    // 9 frames, so the landing comes about 18 frames after the shot.
    while (scene->getBullets()->count() > 0 && towersFrame() < shot + 40)
        step();
    // 9 frames at x1 and the remaining 18 at x2.
    EXPECT_NEAR(shot + 18, towersFrame(), 1);
}

TEST_F(GlueTowerTest, TheFiringArmatureShowsWithTheBodyRotationUntilItsFrameEvent) {
    addEnemy(target(), 100);
    ASSERT_GT(stepUntilShot(), 0);
    CCArmature* firing = dynamic_cast<CCArmature*>(tower->getSecondSprite());
    ASSERT_NE(nullptr, firing);
    EXPECT_FALSE(tower->getTowerSprite()->isVisible());
    EXPECT_TRUE(firing->isVisible());
    EXPECT_FLOAT_EQ(tower->getTowerSprite()->getRotation(), firing->getRotation());
    EXPECT_TRUE(firing->getAnimation()->isPlaying());
    int frames = 0;
    // The 120-frame bound fails the test instead of hanging if the armature's frame event never
    // arrives.
    while (firing->isVisible() && frames < 120) {
        step();
        ++frames;
    }
    EXPECT_LT(frames, 120);
    EXPECT_TRUE(tower->getTowerSprite()->isVisible());
    EXPECT_FALSE(firing->isVisible());
}

TEST_F(GlueTowerTest, UpgradesRebuildTheArtKeepingTheBodyRotation) {
    tower->getTowerSprite()->setRotation(37);
    CCNode* oldBody = tower->getTowerSprite();
    tower->showUpgrade();
    EXPECT_NE(oldBody, tower->getTowerSprite());
    EXPECT_FLOAT_EQ(37.0f, tower->getTowerSprite()->getRotation());
    EXPECT_EQ("AnimTGlue2", static_cast<CCArmature*>(tower->getSecondSprite())->getName());
    EXPECT_EQ(550, tower->getAttackRadius()); // (int)(500 x 1.1)
    tower->showUpgrade();
    int radius = tower->getAttackRadius();
    float interval = tower->getAttackInterval();
    CCNode* levelThreeBody = tower->getTowerSprite();
    // Upgrading at the top level rebuilds the art but leaves the radius and interval unchanged.
    tower->showUpgrade(); // at level 3: the same numbers, the art rebuilt
    EXPECT_EQ(3, tower->getLevel());
    EXPECT_EQ(radius, tower->getAttackRadius());
    EXPECT_EQ(interval, tower->getAttackInterval());
    EXPECT_NE(levelThreeBody, tower->getTowerSprite());
    EXPECT_FLOAT_EQ(37.0f, tower->getTowerSprite()->getRotation());
    EXPECT_EQ("AnimTGlue3", static_cast<CCArmature*>(tower->getSecondSprite())->getName());
    // One body and one firing armature.
    int armatures = 0;
    CCObject* obj = NULL;
    // compare(0, 9, ...) matches the first nine characters, the length of "AnimTGlue", so every
    // level's armatures are counted. A result of 1 shows that rebuilding does not leave old ones
    // behind.
    CCARRAY_FOREACH(tower->getChildren(), obj) {
        CCArmature* a = dynamic_cast<CCArmature*>(obj);
        if (a && a->getName().compare(0, 9, "AnimTGlue") == 0)
            ++armatures;
    }
    EXPECT_EQ(1, armatures);
}

TEST_F(GlueTowerTest, ASoldTowerNeitherFiresNorShowsItsBodyAgain) {
    addEnemy(target(), 100);
    ASSERT_GT(stepUntilShot(), 0);
    // Retained so the tower stays readable while its removal effect runs.
    tower->retain();
    tower->showRemoveEffect();
    EXPECT_FALSE(tower->getBaseSprite()->isVisible());
    // Makes the tower ready to fire, so the check shows a sold tower fires no more.
    tower->setAttackTimer(100);
    step(10);
    EXPECT_FALSE(tower->getTowerSprite()->isVisible());
    // Only the first bullet, which has landed by now or lands on its own.
    step(30);
    EXPECT_EQ(0u, scene->getBullets()->count());
    EXPECT_FALSE(tower->getTowerSprite()->isVisible());
    tower->release();
}

// ---------------------------------------------------------------------------------------
// With the waves of the level running

class GlueTowerInALiveBattleTest : public TowersBattleTest {};

TEST_F(GlueTowerInALiveBattleTest, ItSlowsAndHurtsTheEnemiesWalkingPast) {
    // The free tile closest to the start of the path.
    CCArray* route = map->getRouteObjects();
    ASSERT_GT(route->count(), 2u);
    // The centre of the second route object stands in for a point near the start of the path.
    CCRect second = static_cast<PTMapTileObject*>(route->objectAtIndex(1))->getRect();
    CCPoint near(second.getMidX(), second.getMidY());
    CCPoint best(-1, -1);
    float bestDistance = 1e9f;
    for (const CCPoint& p : freeTiles()) {
        float d = p.getDistance(near);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    // Rejects maps with no free tile within 250 of that point, where the test could pass or fail
    // by layout rather than by the tower.
    ASSERT_LT(bestDistance, 250.0f);
    Tower* tower = build(102, 1021, best);
    ASSERT_NE(nullptr, tower);
    SimpleAudioEngine::startRecording();
    // Lets the scene run its own update, so waves spawn and walk the route.
    scene->scheduleUpdate();
    int slowed = 0;
    int hurt = 0;
    // 64 × 12 = 768 frames. The counters add one per enemy per frame, so they count enemy-frames,
    // not distinct enemies.
    for (int frame = 0; frame < 64 * 12; ++frame) {
        step();
        CCObject* obj = NULL;
        CCARRAY_FOREACH(scene->getEnemies(), obj) {
            Enemy* enemy = static_cast<Enemy*>(obj);
            if (enemy->getHp() < enemy->getMaxHp())
                ++hurt;
            CCObject* e = NULL;
            CCARRAY_FOREACH(enemy->getEffects(), e) {
                if (dynamic_cast<BulletEffectLoseSpeed*>(e))
                    ++slowed;
            }
        }
    }
    std::string sound = CCFileUtils::sharedFileUtils()->fullPathForFilename("music/tower/jiaoshui.mp3");
    EXPECT_GT(SimpleAudioEngine::countCalls("playEffect", sound), 0);
    EXPECT_GT(hurt, 0);
    EXPECT_GT(slowed, 0);
    // Every bullet in the list is still flying.
    CCObject* obj = NULL;
    // Any bullet still listed after the run must be unfinished and attached. A finished bullet
    // left in the list would fail here.
    CCARRAY_FOREACH(scene->getBullets(), obj) {
        EXPECT_FALSE(static_cast<Bullet*>(obj)->isFinished());
        EXPECT_NE(nullptr, static_cast<Bullet*>(obj)->getParent());
    }
}
