// Setting a battle up: what it refuses, what it shows before the first enemy, the
// countdown, the first-battle tutorial, the figure, and faulty wave rows.
#include <algorithm>

#include "BattleSceneSupport.h"
#include "CCArmature.h"
#include "CCLabelAtlas.h"
#include "Enemy.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "PTMap.h"
#include "PTMapManager.h"
#include "PressNode.h"
#include "ReadyGoLayer.h"
#include "TangSeng.h"
#include "ToolBar.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

namespace {

// Level ids put the chapter in the thousands and the level in the remainder, both counted from 1,
// so 1001 reads chapter index 0, level index 0, and 1099 reads level index 98 of chapter index 0.
PTLittleLevel* littleLevel(int levelId) {
    return PTLevelManager::sharedPTLevelManager()->getBigLevel(levelId / 1000 - 1)->getLittleLevel(levelId % 1000 - 1);
}

// Searches the whole tree under root rather than only its direct children. The lambda captures
// nothing and reaches `found` only through the context pointer. If several ReadyGoLayer nodes
// exist, the last one visited is kept; if there are none, the result stays NULL.
ReadyGoLayer* findReadyGo(CCNode* root) {
    ReadyGoLayer* found = NULL;
    TestHooks::forEachNode(
        root, [](CCNode* node, void* ctx) {
            if (ReadyGoLayer* layer = dynamic_cast<ReadyGoLayer*>(node)) *static_cast<ReadyGoLayer**>(ctx) = layer;
        },
        &found);
    return found;
}

}  // namespace

// Adds nothing of its own to BattleSceneTest.
class BattleSetupTest : public BattleSceneTest {};

TEST_F(BattleSetupTest, ABattleThatCannotBePlayedIsRefused) {
    // Each row is one reason a battle is refused. logLine only has to appear somewhere in the
    // captured log, so it can be part of a longer message.
    struct Case {
        const char* name;
        int levelId;
        Difficult* row;
        const char* logLine;
    };
    // A typed null, so the "no difficulty row" case passes NULL itself instead of a made-up row.
    Difficult* none = NULL;
    const Case cases[] = {
        {"unknown level", 1099, difficulty(10), "level 1099 is not in the catalogue"},
        {"no difficulty row", 1001, none, "no usable difficulty row"},
        {"factor 0", 1001, difficulty(10, 0.0f), "no usable difficulty row"},
        {"no hit points", 1001, difficulty(0), "no usable difficulty row"},
        {"looping map", 1005, difficulty(10), "the map of level 1005 has no goal or a start whose route misses it"},
        {"missing background", 1007, difficulty(10), "background picture of level 1007"},
        {"missing wave file", 1008, difficulty(10), "level 1008 has no waves"},
    };
    for (const Case& c : cases) {
        // Capture is started and stopped around each case, so each logContains check looks for
        // that case's message while that case runs.
        TestHooks::startCapturingLog();
        // A refusal shows up as a null scene. The streamed case name tells the failing rows apart.
        EXPECT_EQ(GameScene::scene(c.levelId, c.row), nullptr) << c.name;
        EXPECT_TRUE(TestHooks::logContains(c.logLine)) << c.name;
        TestHooks::stopCapturingLog();
    }
    // Nothing was started: no music, nothing scheduled.
    EXPECT_EQ(SimpleAudioEngine::countCalls("playBackgroundMusic"), 0);
    // Checked once after every case, so none of the seven refused setups may have preloaded or
    // played music.
    EXPECT_EQ(SimpleAudioEngine::countCalls("preloadBackgroundMusic"), 0);
}

TEST_F(BattleSetupTest, TheStartShowsTheLevelAndTheCountdown) {
    // Level 1001 with 10 hit points. The values below are what the battle must show before any
    // frame has run.
    GameScene* scene = startBattle(1001, 10);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getState(), GameScene::kStateRunning);
    EXPECT_EQ(scene->getGold(), 300);
    EXPECT_FLOAT_EQ(scene->getGameSpeed(), 1.0f);
    EXPECT_EQ(scene->getLittleLevel()->getWaveCount(), 2);
    // The tool bar shows the start before the first update.
    ToolBar* bar = scene->getToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(scene->getChildByTag(GameScene::kToolBarTag), bar);
    EXPECT_EQ(bar->getZOrder(), 2);
    EXPECT_TRUE(bar->getPosition().equals(ccp(960, 1230)));
    EXPECT_EQ(std::string(bar->getGoldLabel()->getString()), "300");
    EXPECT_EQ(std::string(bar->getWaveNumberLabel()->getString()), "1");
    EXPECT_EQ(std::string(bar->getWaveCountLabel()->getString()), "2");
    EXPECT_EQ(std::string(bar->getHpLabel()->getString()), "10");
    // The figure stands on the goal with the difficulty's hit points.
    TangSeng* figure = scene->getTangSeng();
    EXPECT_TRUE(figure->getPosition().equals(PTMapManager::sharedPTMapManager()->getMap(1001)->getEndPosition()));
    // The goal is the centre of column 11 in a grid of 160-pixel tiles: 11 * 160 + 80 = 1840. y =
    // 720 is the centre of row 4 (4 * 160 + 80).
    EXPECT_TRUE(figure->getPosition().equals(ccp(11 * 160 + 80, 720)));
    EXPECT_EQ(figure->getHp(), 10);
    EXPECT_EQ(figure->getMaxHp(), 10);
    EXPECT_EQ(figure->getZOrder(), 7);

    ReadyGoLayer* readyGo = findReadyGo(scene);
    ASSERT_NE(readyGo, nullptr);
    // The countdown sits at z 100, above the figure (7) and the tool bar (2).
    EXPECT_EQ(readyGo->getZOrder(), 100);
    // Keeps the layer alive after it removes itself from the tree, so `expired` can still be asked
    // for its parent. The matching release is the last line.
    readyGo->retain();
    ReadyGoLayer* expired = readyGo;
    // "go" stays invisible for 0.6 s, grows to 2.5, settles at 2.0, then leaves.
    float largest = 0;
    float settled = 0;
    // 62 frames of 1/64 s add up to 0.969 s. Frame 38 ends at 0.594 s, the last frame that is
    // wholly inside the invisible 0.6 s.
    for (int frame = 1; frame <= 62; ++frame) {
        TestHooks::step(1.0f / 64, 1);
        if (frame <= 38) {
            ASSERT_EQ(readyGo->getGoSprite()->getOpacity(), 0) << frame;
        }
        largest = std::max(largest, readyGo->getGoSprite()->getScale());
        settled = readyGo->getGoSprite()->getScale();
    }
    // Frames of 1/64 s straddle the turn at 0.8 s, so the top seen lies just below 2.5.
    EXPECT_GT(largest, 2.4f);
    EXPECT_LE(largest, 2.5f);
    EXPECT_FLOAT_EQ(settled, 2.0f);
    EXPECT_EQ(readyGo->getGoSprite()->getOpacity(), 255);
    // Half a second more takes the countdown past its end. Only then is the first enemy's interval
    // of 5 s expected to be set.
    TestHooks::advance(0.5f);
    EXPECT_EQ(expired->getParent(), nullptr);
    EXPECT_FLOAT_EQ(scene->getSpawnInterval(), 5.0f);
    expired->release();
}

// The count stays at 2 after an engine reset and a second start on the same level. This shows the
// second start did not add the wave file's waves on top of the first ones.
TEST_F(BattleSetupTest, TheWaveFileIsReadOnce) {
    ASSERT_NE(startBattle(1001, 10), nullptr);
    EXPECT_EQ(littleLevel(1001)->getWaveCount(), 2);
    TestHooks::resetEngine();
    ASSERT_NE(startBattle(1001, 10), nullptr);
    EXPECT_EQ(littleLevel(1001)->getWaveCount(), 2);
}

TEST_F(BattleSetupTest, TheDifficultyRowIsKeptByTheBattle) {
    // The test builds the row itself so it owns exactly one reference. A count of at least 2 after
    // the scene runs means the battle holds its own.
    Difficult* row = new Difficult();
    row->init();
    row->setDifficultFactor(1.0f);
    row->setBeKestravedBlood(10);
    CCScene* scene = GameScene::scene(1001, row);
    ASSERT_NE(scene, nullptr);
    CCDirector::sharedDirector()->runWithScene(scene);
    // The battle is the holder scene's first child.
    GameScene* battle = static_cast<GameScene*>(scene->getChildren()->objectAtIndex(0));
    EXPECT_GE(row->retainCount(), 2u);
    row->release();  // the table let the row go
    EXPECT_EQ(battle->getDifficult(), row);
    EXPECT_FLOAT_EQ(battle->getDifficult()->getDifficultFactor(), 1.0f);
}

TEST_F(BattleSetupTest, AnUnknownEnemyTypeIsSkippedWithItsDelay) {
    GameScene* scene = startBattle(1006, 10);
    ASSERT_NE(scene, nullptr);
    TestHooks::startCapturingLog();
    // 321 frames of 1/64 s take 5.016 s, just past the 5 s before the first entry. The entry with
    // type 299 is logged and skipped, yet the sub-wave number still moves on to 2.
    TestHooks::step(1.0f / 64, 321);
    EXPECT_TRUE(TestHooks::logContains("has the unknown type 299; skipped"));
    EXPECT_EQ(scene->getEnemies()->count(), 0u);
    EXPECT_EQ(scene->getSubWaveNumber(), 2);
    // The next enemy comes 65 frames (just over a second) later. The skipped entry's delay is
    // still waited out, not dropped.
    int spawned = stepUntil([&] { return scene->getEnemies()->count() > 0; }, 200);
    EXPECT_EQ(spawned, 65);
    ASSERT_GT(stepUntil([&] { return scene->isBattleEnded(); }, 1000), 0);
    EXPECT_TRUE(scene->getBattleEndLayer()->isWin());
}

TEST_F(BattleSetupTest, AnEnemyWithoutHitPointsGetsOneAndWalks) {
    // Level 1009's enemy ends up with 0 hit points after the difficulty factor. The battle raises
    // it to 1 instead of spawning a dead enemy.
    GameScene* scene = startBattle(1009, 10);
    ASSERT_NE(scene, nullptr);
    TestHooks::startCapturingLog();
    ASSERT_GT(stepUntil([&] { return scene->getEnemies()->count() > 0; }, 400), 0);
    EXPECT_TRUE(TestHooks::logContains("has 0 hit points after the factor; it gets 1"));
    Enemy* enemy = static_cast<Enemy*>(scene->getEnemies()->objectAtIndex(0));
    EXPECT_EQ(enemy->getHp(), 1);
    EXPECT_TRUE(enemy->isAlive());
    CCPoint start = enemy->getPosition();
    TestHooks::step(1.0f / 64, 20);
    EXPECT_GT(enemy->getPositionX(), start.x);
    // One point of damage kills it. Exactly one gold effect is requested, for 5 gold.
    enemy->hurt(1, 4);
    EXPECT_FALSE(enemy->isAlive());
    ASSERT_EQ(scene->getGoldEffectCalls().size(), 1u);
    EXPECT_EQ(scene->getGoldEffectCalls()[0].gold, 5);
}

TEST_F(BattleSetupTest, TheFirstBattleWaitsForTheTutorial) {
    // Setting the flag before the start makes this the first battle, so the tutorial opens instead
    // of the countdown.
    CCUserDefault::sharedUserDefault()->setBoolForKey("ISFIRSTOPENGAMESCENE", true);
    GameScene* scene = startBattle(1001, 10);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->isGuideMode());
    EXPECT_EQ(scene->getState(), GameScene::kStateWaiting);
    ASSERT_NE(scene->getPressNode(), nullptr);
    EXPECT_TRUE(scene->getPressNode()->getPosition().equals(ccp(750, 700)));
    EXPECT_EQ(scene->getPressNode()->getZOrder(), 120);
    EXPECT_EQ(findReadyGo(scene), nullptr);
    EXPECT_EQ(SimpleAudioEngine::countCalls("playBackgroundMusic"), 0);
    EXPECT_EQ(std::string(scene->getToolBar()->getGoldLabel()->getString()), "300");
    // 500 frames is about 7.8 s, longer than the 5 s before a first enemy. Nothing spawns while
    // the tutorial waits.
    TestHooks::step(1.0f / 64, 500);
    EXPECT_EQ(scene->getEnemies()->count(), 0u);
    // Gold still moves during the tutorial, and the label follows it: 300 − 50 = 250.
    scene->addGold(-50);
    EXPECT_EQ(std::string(scene->getToolBar()->getGoldLabel()->getString()), "250");
    // A touched tower sends the finger to the upgrade button.
    scene->delayGuideHint();
    TestHooks::advance(1.6f);
    EXPECT_TRUE(scene->getPressNode()->getPosition().equals(ccp(920, 40)));

    // Ending the guide removes the finger, starts the countdown and music state, and stores the
    // flag as false. Reading it back with a default of true therefore gives false.
    scene->endGuide();
    EXPECT_FALSE(scene->isGuideMode());
    EXPECT_EQ(scene->getPressNode(), nullptr);
    EXPECT_EQ(scene->getState(), GameScene::kStateRunning);
    EXPECT_NE(findReadyGo(scene), nullptr);
    EXPECT_FALSE(CCUserDefault::sharedUserDefault()->getBoolForKey("ISFIRSTOPENGAMESCENE", true));
    // The clock starts with the battle: the first enemy 5 s later.
    int spawned = stepUntil([&] { return scene->getEnemies()->count() > 0; }, 800);
    // 321 frames is the same count a battle without the tutorial needs for its first enemy. The 5
    // s start only when the guide ends.
    EXPECT_EQ(spawned, 321);
}

TEST_F(BattleSetupTest, TheFigureShowsOneHurtAnimationAndReturnsToIdle) {
    GameScene* scene = startBattle(1001, 10);
    ASSERT_NE(scene, nullptr);
    TangSeng* figure = scene->getTangSeng();
    ASSERT_EQ(figure->getArmature()->getName(), "AnimBoss1");
    // Two hits one frame apart: hit points go 10 → 8.
    scene->hurtTangSeng();
    TestHooks::step(1.0f / 64, 1);
    scene->hurtTangSeng();
    EXPECT_EQ(figure->getHp(), 8);
    int armatures = 0;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(figure->getChildren(), obj) {
        if (dynamic_cast<CCArmature*>(obj)) ++armatures;
    }
    // The second hit must replace the hurt animation, not add another armature next to the first.
    EXPECT_EQ(armatures, 1);
    EXPECT_EQ(figure->getArmature()->getName(), "AnimBoss2");
    ASSERT_GT(stepUntil([&] { return figure->getArmature()->getName() == "AnimBoss1"; }, 600), 0);
    EXPECT_FLOAT_EQ(figure->getArmature()->getScale(), 3.0f);
    EXPECT_TRUE(figure->getArmature()->getPosition().equals(ccp(0, 80)));
    EXPECT_EQ(figure->getArmature()->getZOrder(), 2);
}

TEST_F(BattleSetupTest, AHurtAnimationThatStopsWithoutItsEventReturnsToIdle) {
    GameScene* scene = startBattle(1001, 10);
    ASSERT_NE(scene, nullptr);
    TangSeng* figure = scene->getTangSeng();
    scene->hurtTangSeng();
    ASSERT_EQ(figure->getArmature()->getName(), "AnimBoss2");
    // With the frame-event callback cleared, the return to idle cannot come from the hurt
    // animation's event. It has to come from the check for an animation that has stopped.
    figure->getArmature()->getAnimation()->setFrameEventCallFunc(NULL, NULL);
    figure->getArmature()->getAnimation()->stop();
    TestHooks::startCapturingLog();
    TestHooks::step(1.0f / 64, 1);
    EXPECT_EQ(figure->getArmature()->getName(), "AnimBoss1");
    EXPECT_TRUE(TestHooks::logContains("the hurt animation ended without a frame event"));
    // The idle animation is not watched.
    figure->getArmature()->getAnimation()->stop();
    TestHooks::step(1.0f / 64, 2);
    EXPECT_EQ(figure->getArmature()->getName(), "AnimBoss1");
}
