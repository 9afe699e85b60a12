// The battle clock over the tiny fixture map (a straight path of five cells): spawns,
// wave openings, arrivals, victory, defeat, double speed and a death by a hit.
#include <algorithm>

#include "BattleSceneSupport.h"
#include "CCLabelAtlas.h"
#include "Enemy.h"
#include "PTMap.h"
#include "PTMapManager.h"
#include "TangSeng.h"
#include "ToolBar.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

namespace {

// Records, frame by frame, when each enemy of the battle entered and left the field.
struct FieldLog {
    // Each enemy is retained when first seen so its pointer stays valid after the scene drops it.
    // The three vectors below run parallel to it, index for index, and hold -1 until a value is
    // known.
    std::vector<Enemy*> seen;  // in spawn order
    std::vector<int> spawned;
    std::vector<int> left;
    std::vector<int> hpAtLeave;

    // Meant to be called once per frame, right after the step. The first pass records enemies not
    // yet seen; the second marks each recorded enemy that has dropped out of the scene's list.
    void observe(GameScene* scene, int frame) {
        CCObject* obj = NULL;
        CCARRAY_FOREACH(scene->getEnemies(), obj) {
            Enemy* enemy = static_cast<Enemy*>(obj);
            if (std::find(seen.begin(), seen.end(), enemy) == seen.end()) {
                // Without this retain, the later containsObject checks and the getters used after
                // removal (getEnemyKey, getPosition) would read a freed object. The destructor
                // gives the reference back.
                enemy->retain();
                seen.push_back(enemy);
                spawned.push_back(frame);
                left.push_back(-1);
                hpAtLeave.push_back(-1);
            }
        }
        for (size_t i = 0; i < seen.size(); ++i) {
            // The left[i] < 0 guard records a leave only once, at the first frame the enemy is
            // missing.
            if (left[i] < 0 && !scene->getEnemies()->containsObject(seen[i])) {
                left[i] = frame;
                // Tang Seng's hit points at the leave frame. For an arrival this is the value
                // after its hit, so 10 hit points give 9, 8, 7 for three arrivals.
                hpAtLeave[i] = scene->getTangSeng()->getHp();
            }
        }
    }
    // Releases every enemy retained by observe, whether it left the field or not.
    ~FieldLog() {
        for (Enemy* enemy : seen) enemy->release();
    }
};

}  // namespace

// Adds nothing to BattleSceneTest. The second argument of startBattle is the hit points the
// assertions below read back: 10 leads to 9, 8, 7, and 2 leads to a defeat at the second arrival.
class BattleClockTest : public BattleSceneTest {};

TEST_F(BattleClockTest, AScriptedBattleWithoutTowers) {
    GameScene* scene = startBattle(1001, 10);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(SimpleAudioEngine::countCalls("playBackgroundMusic",
                                            CCFileUtils::sharedFileUtils()->fullPathForFilename("music/bg2.mp3")),
              1);
    FieldLog field;
    int victory = -1;
    // At 1/64 s a frame, 2000 frames is 31.25 s of battle. The loop stops at the first frame whose
    // update ends the battle.
    for (int frame = 1; frame <= 2000 && victory < 0; ++frame) {
        TestHooks::step(1.0f / 64, 1);
        // Frames 83 and 85 bracket the frame at which the countdown interval gives way to the 5 s
        // wave interval.
        if (frame == 83) {
            EXPECT_FLOAT_EQ(scene->getSpawnInterval(), GameScene::kIntervalBeforeCountdown);
        }
        if (frame == 85) {
            EXPECT_FLOAT_EQ(scene->getSpawnInterval(), 5.0f);
        }
        field.observe(scene, frame);
        if (scene->isBattleEnded()) victory = frame;
    }
    ASSERT_EQ(field.seen.size(), 3u);
    EXPECT_EQ(field.spawned[0], 321);  // clock 5.015625 > 5.0
    EXPECT_EQ(field.spawned[1], 450);  // 2 s later, strictly
    // The keys follow spawn order: 201 and 202 come in the first wave and 203 opens the second.
    EXPECT_EQ(field.seen[0]->getEnemyKey(), 201);
    EXPECT_EQ(field.seen[1]->getEnemyKey(), 202);
    EXPECT_EQ(field.seen[2]->getEnemyKey(), 203);
    // Wave 2 opens in the first update after the field empties, not 99 s later.
    EXPECT_EQ(field.spawned[2], field.left[1] + 1);
    // Every arrival costs exactly one hit point.
    EXPECT_EQ(field.hpAtLeave, (std::vector<int>{9, 8, 7}));
    // Three arrivals, counted both as a number and as a list of enemies.
    EXPECT_EQ(scene->getArrivedCount(), 3);
    EXPECT_EQ(scene->getArrivedEnemies()->count(), 3u);

    ASSERT_GT(victory, 0);
    // The victory is seen in the update after the last enemy leaves the list.
    EXPECT_EQ(victory, field.left[2] + 1);
    EXPECT_EQ(countBattleEndLayers(scene), 1);
    BattleEndLayer* panel = scene->getBattleEndLayer();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isWin());
    EXPECT_EQ(panel->getLevelId(), 1001);
    // 7 of 10 hit points on a progress level: 2 stars, and points equal to the hit points left
    // (see the rating table below).
    EXPECT_EQ(panel->getStars(), 2);
    EXPECT_FLOAT_EQ(panel->getPoints(), 7.0f);
    // A victory leaves the director running; the defeat test below expects it paused.
    EXPECT_FALSE(CCDirector::sharedDirector()->isPaused());
    EXPECT_EQ(SimpleAudioEngine::countCalls("stopBackgroundMusic"), 1);

    // 200 more frames add no second panel and no second stop of the music.
    TestHooks::step(1.0f / 64, 200);
    EXPECT_EQ(countBattleEndLayers(scene), 1);
    EXPECT_EQ(SimpleAudioEngine::countCalls("stopBackgroundMusic"), 1);
    EXPECT_EQ(std::string(scene->getToolBar()->getHpLabel()->getString()), "7");
    EXPECT_EQ(std::string(scene->getToolBar()->getWaveNumberLabel()->getString()), "2");
    EXPECT_EQ(std::string(scene->getToolBar()->getWaveCountLabel()->getString()), "2");
}

TEST_F(BattleClockTest, TheFirstSpawnAtSixtyFramesASecond) {
    GameScene* scene = startBattle(1002, 10);
    ASSERT_NE(scene, nullptr);
    // At 60 fps the strict 5 s test first passes at 301 frames (5.0167 s). The tolerance of one
    // frame covers the rounding of summed 1/60 steps.
    int frame = stepUntil([&] { return scene->getEnemies()->count() > 0; }, 600, 1.0f / 60);
    EXPECT_NEAR(frame, 301, 1);
}

TEST_F(BattleClockTest, VictoryBelowTheProgressLevelGivesFivePoints) {
    GameScene* scene = startBattle(1002, 10);
    ASSERT_NE(scene, nullptr);
    ASSERT_GT(stepUntil([&] { return scene->isBattleEnded(); }, 2000), 0);
    ASSERT_NE(scene->getBattleEndLayer(), nullptr);
    EXPECT_TRUE(scene->getBattleEndLayer()->isWin());
    EXPECT_EQ(scene->getBattleEndLayer()->getStars(), 2);
    // Off the progress level the points are 5 whatever the hit points, while the stars still
    // follow them.
    EXPECT_FLOAT_EQ(scene->getBattleEndLayer()->getPoints(), 5.0f);
}

TEST_F(BattleClockTest, DoubleSpeedHalvesTheIntervalsAndSpeedsUpTheLegs) {
    GameScene* scene = startBattle(1010, 10);
    ASSERT_NE(scene, nullptr);
    FieldLog field;
    for (int frame = 1; frame <= 600 && field.seen.size() < 2; ++frame) {
        // The switch comes before the first spawn. With the interval halved to 2.5 s, frame 160
        // reaches exactly 2.5 s and frame 161 (2.515625 s) is the first strictly past it.
        if (frame == 100) {
            // What the x1 button does: speed 2, and the whole interval halved.
            scene->setGameSpeed(scene->getGameSpeed(), 2.0f);
            scene->setSpawnInterval(scene->getSpawnInterval() / 2.0f);
        }
        TestHooks::step(1.0f / 64, 1);
        field.observe(scene, frame);
    }
    ASSERT_EQ(field.seen.size(), 2u);
    EXPECT_EQ(field.spawned[0], 161);
    // 65 frames is 1.015625 s, the first frame past 1 s.
    EXPECT_EQ(field.spawned[1], field.spawned[0] + 65);
    // The first enemy, spawned after the switch, walks its legs at factor 2.
    CCSpeed* walk = dynamic_cast<CCSpeed*>(field.seen[0]->getActionByTag(Enemy::kWalkActionTag));
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(walk->getSpeed(), 2.0f);
}

TEST_F(BattleClockTest, BackToNormalSpeedKeepsTheHalvedInterval) {
    GameScene* scene = startBattle(1011, 10);
    ASSERT_NE(scene, nullptr);
    int frame = 0;
    for (; frame < 100; ++frame) TestHooks::step(1.0f / 64, 1);
    // As these calls pass them, the first argument is the current speed and the second the new
    // one.
    scene->setGameSpeed(1.0f, 2.0f);
    scene->setSpawnInterval(scene->getSpawnInterval() / 2.0f);
    for (; frame < 120; ++frame) TestHooks::step(1.0f / 64, 1);
    // Going back to x1 does not double the interval again: 5.0 / 2 stays 2.5.
    scene->setGameSpeed(2.0f, 1.0f);
    EXPECT_FLOAT_EQ(scene->getSpawnInterval(), 2.5f);
    int spawned = stepUntil([&] { return scene->getEnemies()->count() > 0; }, 600);
    // 120 frames plus the steps counted by stepUntil give 161, the same as at double speed,
    // because the interval is 2.5 s in both tests.
    EXPECT_EQ(frame + spawned, 161);
    // The enemy's leg and body animation follow a later switch to x2 at once.
    Enemy* enemy = static_cast<Enemy*>(scene->getEnemies()->objectAtIndex(0));
    // A few frames let the new enemy's walk action start before the switch.
    TestHooks::step(1.0f / 64, 4);
    scene->setGameSpeed(1.0f, 2.0f);
    CCSpeed* walk = dynamic_cast<CCSpeed*>(enemy->getActionByTag(Enemy::kWalkActionTag));
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(walk->getSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(enemy->getBodyArmature()->getAnimation()->getSpeedScale(), 2.0f);
}

TEST_F(BattleClockTest, DefeatComesInTheUpdateAfterTheLastHitPoint) {
    GameScene* scene = startBattle(1003, 2);
    ASSERT_NE(scene, nullptr);
    PTMap* map = PTMapManager::sharedPTMapManager()->getMap(1003);
    // A tower's cell, which the end of the battle frees again.
    CCPoint cell = ccp(80, 400);
    ASSERT_TRUE(map->isTileFree(cell));
    map->occupyTile(cell);
    ASSERT_FALSE(map->isTileFree(cell));

    FieldLog field;
    int lastHp = -1;
    int defeat = -1;
    for (int frame = 1; frame <= 2000 && defeat < 0; ++frame) {
        TestHooks::step(1.0f / 64, 1);
        field.observe(scene, frame);
        // The first frame at which the figure has no hit points left.
        if (scene->getTangSeng()->getHp() == 0 && lastHp < 0) lastHp = frame;
        if (scene->isBattleEnded()) defeat = frame;
    }
    ASSERT_GT(defeat, 0);
    ASSERT_EQ(field.seen.size(), 3u);
    // With 2 hit points, the second enemy's arrival takes the last one; the defeat follows in the
    // next update.
    EXPECT_EQ(lastHp, field.left[1]);
    EXPECT_EQ(defeat, lastHp + 1);
    // A defeat pauses the director, unlike a victory.
    EXPECT_TRUE(CCDirector::sharedDirector()->isPaused());
    EXPECT_TRUE(map->isTileFree(cell));
    EXPECT_EQ(SimpleAudioEngine::countCalls("stopBackgroundMusic"), 1);
    ASSERT_EQ(countBattleEndLayers(scene), 1);
    BattleEndLayer* panel = scene->getBattleEndLayer();
    EXPECT_FALSE(panel->isWin());
    EXPECT_EQ(panel->getLevelId(), 1003);
    EXPECT_EQ(panel->getStars(), 0);
    EXPECT_FLOAT_EQ(panel->getPoints(), 0.0f);

    // The third enemy is still on the field. With the director paused it does not move over 600
    // frames, and no second panel appears.
    Enemy* third = field.seen[2];
    CCPoint where = third->getPosition();
    TestHooks::step(1.0f / 64, 600);
    EXPECT_TRUE(third->getPosition().equals(where));
    EXPECT_EQ(countBattleEndLayers(scene), 1);
    EXPECT_EQ(scene->getTangSeng()->getHp(), 0);
}

TEST_F(BattleClockTest, ADeathByAHitPaysOnceAndLeavesAfterTheGoldEvent) {
    GameScene* scene = startBattle(1004, 10);
    ASSERT_NE(scene, nullptr);
    ASSERT_GT(stepUntil([&] { return scene->getEnemies()->count() > 0; }, 400), 0);
    TestHooks::step(1.0f / 64, 10);
    Enemy* enemy = static_cast<Enemy*>(scene->getEnemies()->objectAtIndex(0));
    enemy->retain();
    // 50 hit points, so the hit of 50 below kills it exactly.
    ASSERT_EQ(enemy->getHp(), 50);
    scene->lockTarget(enemy);
    enemy->showLockMark(true);
    ASSERT_EQ(scene->getLockedTarget(), enemy);

    enemy->hurt(50, 4);
    // The blood bar and the lock mark go at once, while the scene's lock stays until the removal.
    EXPECT_FALSE(enemy->getBloodBarBack()->isVisible());
    EXPECT_EQ(enemy->getLockMark(), nullptr);
    ASSERT_EQ(scene->getGoldEffectCalls().size(), 1u);
    // One coin effect, from the enemy's position, worth 15 gold.
    EXPECT_TRUE(scene->getGoldEffectCalls()[0].from.equals(enemy->getPosition()));
    EXPECT_EQ(scene->getGoldEffectCalls()[0].gold, 15);
    // Hits on a dead enemy still lower its hit points (50 - 50 - 3 × 10 = -30) but pay nothing
    // more.
    for (int i = 0; i < 3; ++i) enemy->hurt(10, 4);
    EXPECT_EQ(enemy->getHp(), -30);
    EXPECT_EQ(scene->getGoldEffectCalls().size(), 1u);
    EXPECT_EQ(scene->getGold(), 300);  // the coins credit the reward, not the death

    // The lock holds until the removal, which comes with the first tick after the gold
    // event (ticks come every second frame at 1/64 s).
    int eventFrame = -1;
    int removedFrame = -1;
    for (int frame = 1; frame <= 600 && removedFrame < 0; ++frame) {
        TestHooks::step(1.0f / 64, 1);
        // kStateFinished marks the frame of the gold event.
        if (eventFrame < 0 && enemy->getState() == Enemy::kStateFinished) eventFrame = frame;
        if (enemy->getParent() == nullptr) {
            removedFrame = frame;
        } else {
            ASSERT_EQ(scene->getLockedTarget(), enemy) << frame;
            ASSERT_EQ(scene->getGoldEffectCalls().size(), 1u);
        }
    }
    ASSERT_GT(eventFrame, 0);
    EXPECT_GE(removedFrame, eventFrame);
    // With ticks every second frame, the removal falls on the event's frame or the one after.
    EXPECT_LE(removedFrame, eventFrame + 1);
    EXPECT_EQ(scene->getLockedTarget(), nullptr);
    EXPECT_FALSE(scene->getEnemies()->containsObject(enemy));
    EXPECT_EQ(scene->getArrivedCount(), 0);
    // A kill is not an arrival: Tang Seng keeps all 10 hit points.
    EXPECT_EQ(scene->getTangSeng()->getHp(), 10);
    enemy->release();

    // The only enemy is gone: a win at full hit points, below the progress level.
    TestHooks::step(1.0f / 64, 2);
    ASSERT_NE(scene->getBattleEndLayer(), nullptr);
    EXPECT_EQ(scene->getBattleEndLayer()->getStars(), 3);
}

TEST_F(BattleClockTest, ArrivalsNeverTakeTheFigureBelowZero) {
    GameScene* scene = startBattle(1001, 1);
    ASSERT_NE(scene, nullptr);
    // From 1 hit point, the second hit would reach -1 but stays at 0, and the label shows "0".
    scene->hurtTangSeng();
    scene->hurtTangSeng();
    EXPECT_EQ(scene->getTangSeng()->getHp(), 0);
    EXPECT_EQ(std::string(scene->getToolBar()->getHpLabel()->getString()), "0");
    TestHooks::step(1.0f / 64, 2);
    EXPECT_EQ(countBattleEndLayers(scene), 1);
    EXPECT_FALSE(scene->getBattleEndLayer()->isWin());
}

TEST_F(BattleClockTest, ATouchOnAnEnemyTogglesTheLock) {
    GameScene* scene = startBattle(1004, 10);
    ASSERT_NE(scene, nullptr);
    ASSERT_GT(stepUntil([&] { return scene->getEnemies()->count() > 0; }, 400), 0);
    TestHooks::step(1.0f / 64, 2);
    Enemy* enemy = static_cast<Enemy*>(scene->getEnemies()->objectAtIndex(0));
    // The body's content size gives the half width of the touch box used for the offsets below.
    CCSize body = enemy->getBodyArmature()->getContentSize();
    ASSERT_GT(body.width, 0);
    CCPoint p = enemy->getPosition();
    float right = p.x + body.width / 2;

    struct Case {
        float dx;
        bool locked;
    };
    // 10 points outside the body still hits it (15 of slack); 20 points outside does not.
    const Case cases[] = {{0, true}, {10, false}, {20, false}, {10, true}};
    for (const Case& c : cases) {
        TestHooks::tap(right + c.dx, p.y);
        EXPECT_EQ(scene->getLockedTarget() == enemy, c.locked) << c.dx;
        EXPECT_EQ(enemy->getLockMark() != nullptr, c.locked) << c.dx;
    }
}

TEST_F(BattleClockTest, AGoldAnimationThatStopsWithoutItsEventStillEndsTheEnemy) {
    GameScene* scene = startBattle(1004, 10);
    ASSERT_NE(scene, nullptr);
    ASSERT_GT(stepUntil([&] { return scene->getEnemies()->count() > 0; }, 400), 0);
    Enemy* enemy = static_cast<Enemy*>(scene->getEnemies()->objectAtIndex(0));
    enemy->retain();
    // 100 damage against 50 hit points starts the death armature.
    enemy->hurt(100, 4);
    ASSERT_NE(enemy->getDeathArmature(), nullptr);
    // A faulty export: the animation ends and no frame event comes.
    enemy->getDeathArmature()->getAnimation()->setFrameEventCallFunc(NULL, NULL);
    enemy->getDeathArmature()->getAnimation()->stop();
    TestHooks::startCapturingLog();
    ASSERT_GT(stepUntil([&] { return enemy->getParent() == nullptr; }, 10), 0);
    EXPECT_TRUE(TestHooks::logContains("the gold animation ended without a frame event"));
    EXPECT_FALSE(scene->getEnemies()->containsObject(enemy));
    enemy->release();
}

// rateVictory is called without a scene, so the table checks it alone.
TEST(BattleRatingTest, StarsAndPointsOfAVictory) {
    struct Case {
        int hp;
        int maxHp;
        bool progressLevel;
        int stars;
        int points;
    };
    // 4/10 and 2/5 share a ratio but give 1 and 2 stars, so the stars do not follow the ratio
    // alone. On a progress level a full figure gives 20 points, even at 1/1.
    const Case cases[] = {
        {10, 10, true, 3, 20}, {9, 10, true, 2, 9}, {5, 10, true, 2, 5}, {4, 10, true, 1, 4},
        {10, 10, false, 3, 5}, {4, 10, false, 1, 5}, {2, 5, true, 2, 2},  {1, 5, true, 1, 1},
        {1, 1, true, 3, 20},
    };
    for (const Case& c : cases) {
        // -1 makes a value rateVictory failed to write show up in the failure message.
        int stars = -1;
        int points = -1;
        GameScene::rateVictory(c.hp, c.maxHp, c.progressLevel, &stars, &points);
        EXPECT_EQ(stars, c.stars) << c.hp << "/" << c.maxHp;
        EXPECT_EQ(points, c.points) << c.hp << "/" << c.maxHp << (c.progressLevel ? "" : " replay");
    }
}
