// Battle actions over the tiny fixture map: the coin hand-over and its timing, the tool
// bar's buttons, treasures in the battle (lock, destruction, the map), restart, and the
// battle classes leaving with their scene.
#include <string>

#include "BattleSceneSupport.h"
#include "CCLabelAtlas.h"
#include "Enemy.h"
#include "GoldEffectLayer.h"
#include "GoldFlaySprite.h"
#include "PTMap.h"
#include "PTMapManager.h"
#include "PressNode.h"
#include "ReadyGoLayer.h"
#include "TangSeng.h"
#include "ToolBar.h"
#include "Treasure.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

namespace {

// Tool bar buttons in canvas coordinates (the bar stands at (960, 1230)).
const CCPoint kSpeedButton(960 + 870, 1230 - 30);
const CCPoint kPauseButton(960 + 670, 1230 - 30);
// The fixture map's treasure: a 2 x 1 area over cells (2,6) and (3,6), HP 100, Commission 30.
const CCPoint kTreasureCentre(480, 1040);
const CCPoint kTreasureCells[] = {ccp(400, 1040), ccp(560, 1040)};
const int kTreasureCommission = 30;
// Level 1004: one slow enemy of 50 hp worth 15 gold; every level starts with 300 gold.
const int kSturdyLevel = 1004;
const int kSturdyReward = 15;
const int kStartGold = 300;

Treasure* onlyTreasure(GameScene* scene) {
    if (scene->getTreasures()->count() != 1) return nullptr;
    return static_cast<Treasure*>(scene->getTreasures()->objectAtIndex(0));
}

std::string label(CCLabelAtlas* l) { return l ? std::string(l->getString()) : std::string("<none>"); }

ReadyGoLayer* findReadyGo(CCNode* root) {
    ReadyGoLayer* found = nullptr;
    TestHooks::forEachNode(
        root, [](CCNode* node, void* ctx) {
            if (ReadyGoLayer* r = dynamic_cast<ReadyGoLayer*>(node)) *static_cast<ReadyGoLayer**>(ctx) = r;
        },
        &found);
    return found;
}

}  // namespace

class BattleActionsTest : public BattleSceneTest {
protected:
    // A battle of the sturdy level with its one enemy on the field.
    GameScene* sturdyBattleWithEnemy(Enemy** enemy, float dt = 1.0f / 64) {
        GameScene* scene = startBattle(kSturdyLevel, 10);
        if (!scene) return nullptr;
        if (stepUntil([&] { return scene->getEnemies()->count() > 0; }, 400, dt) < 0) return nullptr;
        TestHooks::step(dt, 10);
        *enemy = static_cast<Enemy*>(scene->getEnemies()->objectAtIndex(0));
        return scene;
    }
};

// Gold is credited once, by the second coin, a fixed number of frames after the kill;
// the game speed at the coin's start decides the flight time, a later switch does not.
TEST_F(BattleActionsTest, TheSecondCoinPaysTheKill) {
    struct Case {
        const char* name;
        float dt;
        bool doubleSpeed;     // ×2 from before the kill
        int switchAtFrame;    // a press of the speed button during the flight, or 0
        int payFrame;
        int tolerance;
    } cases[] = {
        {"x1", 1.0f / 64, false, 0, 101, 0},
        {"x2", 1.0f / 64, true, 0, 53, 0},
        {"x2 pressed before coin 2 starts", 1.0f / 64, false, 4, 53, 0},  // its 4th frame runs at x2
        {"x2 pressed as coin 2 flies", 1.0f / 64, false, 5, 101, 0},
        {"x1 then x2 in flight", 1.0f / 64, false, 10, 101, 0},
        {"x2 then x1 in flight", 1.0f / 64, true, 15, 53, 0},
        {"x1 at 60 fps", 1.0f / 60, false, 0, 96, 1},
        {"x2 at 60 fps", 1.0f / 60, true, 0, 51, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHooks::resetEngine();
        ccRandomSeed(12345);
        SimpleAudioEngine::clearRecordedCalls();
        Enemy* enemy = nullptr;
        GameScene* scene = sturdyBattleWithEnemy(&enemy, c.dt);
        ASSERT_NE(scene, nullptr);
        if (c.doubleSpeed) TestHooks::tap(kSpeedButton.x, kSpeedButton.y);
        ASSERT_FLOAT_EQ(c.doubleSpeed ? 2.0f : 1.0f, scene->getGameSpeed());

        enemy->hurt(50, 4);  // between frames: the last frame before it is frame 0
        ASSERT_FALSE(enemy->isAlive());
        int paid = -1;
        for (int frame = 1; frame <= 130; ++frame) {
            if (frame == c.switchAtFrame) TestHooks::tap(kSpeedButton.x, kSpeedButton.y);
            TestHooks::step(c.dt, 1);
            if (paid < 0 && scene->getGold() != kStartGold) paid = frame;
        }
        EXPECT_NEAR(c.payFrame, paid, c.tolerance);
        EXPECT_EQ(kStartGold + kSturdyReward, scene->getGold());
        EXPECT_EQ(std::to_string(kStartGold + kSturdyReward), label(scene->getToolBar()->getGoldLabel()));
        EXPECT_EQ(1, SimpleAudioEngine::countCalls("playEffect", "music/gold.wav"));
        // Coin 2 put the bar's gold animation up, coin 3 the map gold; all coins are gone.
        ASSERT_NE(nullptr, scene->getToolBar()->getUiGoldEffect());
        EXPECT_EQ("AnimTXMapUIGold", scene->getToolBar()->getUiGoldEffect()->getName());
        ASSERT_NE(nullptr, scene->getToolBar()->getMapGoldEffect());
        EXPECT_EQ("AnimTXMapGold", scene->getToolBar()->getMapGoldEffect()->getName());
        EXPECT_EQ(0u, scene->getGoldEffectLayer()->getChildrenCount());
    }
}

TEST_F(BattleActionsTest, TwoKillsGiveTwoCreditsAndOneAnimationOfEachKind) {
    Enemy* enemy = nullptr;
    GameScene* scene = sturdyBattleWithEnemy(&enemy);
    ASSERT_NE(scene, nullptr);
    scene->showGoldEffect(ccp(700, 500), 7);
    TestHooks::step(1.0f / 64, 2);
    enemy->hurt(50, 4);
    EXPECT_EQ(6u, scene->getGoldEffectLayer()->getChildrenCount());
    TestHooks::step(1.0f / 64, 99);
    EXPECT_EQ(kStartGold + 7, scene->getGold());  // the first payment on its 101st frame
    TestHooks::step(1.0f / 64, 2);
    EXPECT_EQ(kStartGold + 7 + kSturdyReward, scene->getGold());
    TestHooks::step(1.0f / 64, 40);
    EXPECT_EQ(2, SimpleAudioEngine::countCalls("playEffect", "music/gold.wav"));
    int uiGold = 0, mapGold = 0;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(scene->getToolBar()->getChildren(), obj) {
        CCArmature* a = dynamic_cast<CCArmature*>(obj);
        if (a && a->getName() == "AnimTXMapUIGold") ++uiGold;
        if (a && a->getName() == "AnimTXMapGold") ++mapGold;
    }
    EXPECT_EQ(1, uiGold);
    EXPECT_EQ(1, mapGold);
}

TEST_F(BattleActionsTest, SpeedButtonsByTouch) {
    GameScene* scene = startBattle(1001, 10);
    ASSERT_NE(scene, nullptr);
    TestHooks::step(1.0f / 64, 100);  // the countdown has set the first interval
    ASSERT_FLOAT_EQ(5.0f, scene->getSpawnInterval());
    ToolBar* bar = scene->getToolBar();
    ASSERT_TRUE(bar->getSpeedX1Menu()->isVisible());
    ASSERT_FALSE(bar->getSpeedX2Menu()->isVisible());

    TestHooks::tap(kSpeedButton.x, kSpeedButton.y);
    EXPECT_FALSE(bar->getSpeedX1Menu()->isVisible());
    EXPECT_TRUE(bar->getSpeedX2Menu()->isVisible());
    EXPECT_FLOAT_EQ(2.0f, scene->getGameSpeed());
    EXPECT_FLOAT_EQ(2.5f, scene->getSpawnInterval());

    TestHooks::tap(kSpeedButton.x, kSpeedButton.y);
    EXPECT_TRUE(bar->getSpeedX1Menu()->isVisible());
    EXPECT_FALSE(bar->getSpeedX2Menu()->isVisible());
    EXPECT_FLOAT_EQ(1.0f, scene->getGameSpeed());
    EXPECT_FLOAT_EQ(2.5f, scene->getSpawnInterval());  // stays halved until the next spawn

    // Every further switch to ×2 halves the interval again (kept as designed).
    TestHooks::tap(kSpeedButton.x, kSpeedButton.y);
    EXPECT_FLOAT_EQ(1.25f, scene->getSpawnInterval());
    // Neither speed button plays the button sound; the pause button does.
    EXPECT_EQ(0, SimpleAudioEngine::countCalls("playEffect", "music/select.mp3"));
    TestHooks::tap(kPauseButton.x, kPauseButton.y);
    EXPECT_EQ(1, SimpleAudioEngine::countCalls("playEffect", "music/select.mp3"));
    EXPECT_NE(nullptr, scene->getPauseLayer());  // the bar hands the press to the battle
}

// A touch on the treasure's square locks it (mark shown), a second releases it; the
// battle layer never sees these touches.
TEST_F(BattleActionsTest, TouchingATreasureTogglesTheLock) {
    GameScene* scene = startBattle(1001, 10);
    ASSERT_NE(scene, nullptr);
    Treasure* treasure = onlyTreasure(scene);
    ASSERT_NE(treasure, nullptr);
    EXPECT_EQ(kTreasureCentre, treasure->getPosition());
    EXPECT_EQ(scene->getTreasureLayer(), treasure->getParent());
    const CCPoint selectedBefore = scene->getSelectedTile();

    TestHooks::tap(kTreasureCentre.x + 70, kTreasureCentre.y - 70);  // inside the 160 square
    EXPECT_EQ(treasure, scene->getLockedTarget());
    EXPECT_NE(nullptr, treasure->getLockMark());
    TestHooks::tap(kTreasureCentre.x, kTreasureCentre.y);
    EXPECT_EQ(nullptr, scene->getLockedTarget());
    EXPECT_EQ(nullptr, treasure->getLockMark());
    EXPECT_EQ(selectedBefore, scene->getSelectedTile());

    // Just outside the square the touch goes on (no lock).
    TestHooks::tap(kTreasureCentre.x + 81, kTreasureCentre.y);
    EXPECT_EQ(nullptr, scene->getLockedTarget());
}

// Destroyed (two lethal hits in one frame, then a splash before its gold event) it pays
// its commission once, frees both cells and leaves the battle; a restart brings it back.
TEST_F(BattleActionsTest, ADestroyedTreasurePaysOnceFreesItsCellsAndComesBack) {
    GameScene* scene = startBattle(1001, 10);
    ASSERT_NE(scene, nullptr);
    PTMap* map = scene->getMap();
    Treasure* treasure = onlyTreasure(scene);
    ASSERT_NE(treasure, nullptr);
    for (const CCPoint& cell : kTreasureCells) EXPECT_FALSE(map->isTileFree(cell));
    TestHooks::tap(kTreasureCentre.x, kTreasureCentre.y);
    ASSERT_EQ(treasure, scene->getLockedTarget());
    treasure->retain();

    treasure->hurt(100, 4);
    treasure->hurt(100, 4);
    TestHooks::step(1.0f / 64, 2);
    treasure->hurt(60, 4);
    EXPECT_EQ(1u, scene->getGoldEffectCalls().size());
    EXPECT_EQ(kTreasureCommission, scene->getGoldEffectCalls()[0].gold);
    for (const CCPoint& cell : kTreasureCells) EXPECT_TRUE(map->isTileFree(cell));
    EXPECT_EQ(0u, map->getTreasures()->count());

    ASSERT_GT(stepUntil([&] { return treasure->getParent() == nullptr; }, 100), 0);
    EXPECT_FALSE(scene->getTreasures()->containsObject(treasure));
    EXPECT_EQ(nullptr, scene->getLockedTarget());
    treasure->release();
    TestHooks::step(1.0f / 64, 120);
    EXPECT_EQ(kStartGold + kTreasureCommission, scene->getGold());
    EXPECT_EQ(1, SimpleAudioEngine::countCalls("playEffect", "music/gold.wav"));

    scene->restart();
    Treasure* again = onlyTreasure(scene);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(100, again->getHp());
    EXPECT_EQ(scene->getTreasureLayer(), again->getParent());
    for (const CCPoint& cell : kTreasureCells) EXPECT_FALSE(map->isTileFree(cell));
}

// A treasure that dies after the victory (the director keeps running) must not change
// the next battle of the level: neither the panel's replay nor a new entry.
TEST_F(BattleActionsTest, ATreasureDestroyedAfterTheVictoryIsBackInTheNextBattle) {
    Enemy* enemy = nullptr;
    GameScene* scene = sturdyBattleWithEnemy(&enemy);
    ASSERT_NE(scene, nullptr);
    Treasure* treasure = onlyTreasure(scene);
    ASSERT_NE(treasure, nullptr);
    TestHooks::tap(kTreasureCentre.x, kTreasureCentre.y);
    treasure->setHp(1);
    enemy->hurt(50, 4);
    ASSERT_GT(stepUntil([&] { return scene->isBattleEnded(); }, 200), 0);
    ASSERT_TRUE(scene->getBattleEndLayer()->isWin());

    treasure->hurt(10, 4);  // dies under the panel, on the map the victory has reset
    TestHooks::step(1.0f / 64, 150);
    PTMap* map = scene->getMap();
    for (const CCPoint& cell : kTreasureCells) EXPECT_TRUE(map->isTileFree(cell));

    // The panel's replay.
    scene->restart();
    EXPECT_FALSE(scene->isBattleEnded());
    EXPECT_EQ(nullptr, scene->getBattleEndLayer());
    EXPECT_EQ(0, countBattleEndLayers(scene));
    ASSERT_NE(onlyTreasure(scene), nullptr);
    for (const CCPoint& cell : kTreasureCells) EXPECT_FALSE(map->isTileFree(cell));

    // Destroyed again, then the level is entered anew.
    onlyTreasure(scene)->hurt(500, 4);
    TestHooks::step(1.0f / 64, 5);
    for (const CCPoint& cell : kTreasureCells) EXPECT_TRUE(map->isTileFree(cell));
    GameScene* next = startBattle(1001, 10);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(onlyTreasure(next), nullptr);
    for (const CCPoint& cell : kTreasureCells) EXPECT_FALSE(next->getMap()->isTileFree(cell));
}

// A replay returns everything to the start; coins in flight never pay; the first enemy
// comes on the 321st update (the interval is 5 s at once, the clock starts at 0).
TEST_F(BattleActionsTest, RestartReturnsToTheStart) {
    Enemy* enemy = nullptr;
    GameScene* scene = sturdyBattleWithEnemy(&enemy);
    ASSERT_NE(scene, nullptr);
    TestHooks::tap(kSpeedButton.x, kSpeedButton.y);
    scene->addGold(-120);
    scene->hurtTangSeng();
    TestHooks::tap(kTreasureCentre.x, kTreasureCentre.y);
    onlyTreasure(scene)->hurt(100, 4);
    enemy->hurt(50, 4);
    TestHooks::step(1.0f / 64, 10);  // coins in the air
    ASSERT_GT(scene->getGoldEffectLayer()->getChildrenCount(), 0u);
    GoldEffectLayer* oldCoins = scene->getGoldEffectLayer();
    oldCoins->retain();

    scene->restart();
    EXPECT_EQ(kStartGold, scene->getGold());
    EXPECT_EQ(10, scene->getTangSeng()->getHp());
    EXPECT_FLOAT_EQ(1.0f, scene->getGameSpeed());
    EXPECT_TRUE(scene->getToolBar()->getSpeedX1Menu()->isVisible());
    EXPECT_FALSE(scene->getToolBar()->getSpeedX2Menu()->isVisible());
    EXPECT_EQ(0u, scene->getEnemies()->count());
    EXPECT_EQ(0u, scene->getEnemyLayer()->getChildrenCount());
    EXPECT_EQ(0u, scene->getTowers()->count());
    EXPECT_EQ(0u, scene->getBullets()->count());
    EXPECT_EQ(0u, scene->getArrivedEnemies()->count());
    EXPECT_EQ(0, scene->getArrivedCount());
    EXPECT_EQ(nullptr, scene->getLockedTarget());
    EXPECT_EQ(1, scene->getWaveNumber());
    EXPECT_EQ(1, scene->getSubWaveNumber());
    EXPECT_FLOAT_EQ(5.0f, scene->getSpawnInterval());
    EXPECT_EQ(GameScene::kStateRunning, scene->getState());
    ASSERT_NE(onlyTreasure(scene), nullptr);
    EXPECT_EQ(100, onlyTreasure(scene)->getHp());
    EXPECT_EQ(nullptr, oldCoins->getParent());
    EXPECT_EQ(0u, oldCoins->numberOfRunningActions());
    oldCoins->release();
    EXPECT_EQ(scene, scene->getGoldEffectLayer()->getParent());
    EXPECT_EQ(20, scene->getGoldEffectLayer()->getZOrder());
    EXPECT_EQ(scene, scene->getGoldEffectLayer()->getGameScene());
    EXPECT_NE(nullptr, findReadyGo(scene));
    EXPECT_EQ("300", label(scene->getToolBar()->getGoldLabel()));
    EXPECT_EQ("10", label(scene->getToolBar()->getHpLabel()));

    int spawned = stepUntil([&] { return scene->getEnemies()->count() > 0; }, 400);
    EXPECT_EQ(321, spawned);
    // Nothing of the old battle ever paid.
    EXPECT_EQ(kStartGold, scene->getGold());
    EXPECT_EQ(0, SimpleAudioEngine::countCalls("playEffect", "music/gold.wav"));
}

TEST_F(BattleActionsTest, RestartKeepsTheTutorialAndSpawnsNothing) {
    CCUserDefault::sharedUserDefault()->setBoolForKey("ISFIRSTOPENGAMESCENE", true);
    GameScene* scene = startBattle(1001, 10);
    ASSERT_NE(scene, nullptr);
    TestHooks::step(1.0f / 64, 30);
    scene->restart();
    EXPECT_TRUE(scene->isGuideMode());
    ASSERT_NE(nullptr, scene->getPressNode());
    EXPECT_EQ(scene, scene->getPressNode()->getParent());
    // Its countdown plays over the tutorial, but no update runs until the tutorial ends.
    EXPECT_NE(nullptr, findReadyGo(scene));
    TestHooks::advance(30.0f);
    EXPECT_EQ(0u, scene->getEnemies()->count());
    EXPECT_EQ("300", label(scene->getToolBar()->getGoldLabel()));
    EXPECT_TRUE(CCUserDefault::sharedUserDefault()->getBoolForKey("ISFIRSTOPENGAMESCENE", false));
}

// When the scene is replaced, every battle object goes with it.
TEST_F(BattleActionsTest, NothingOfTheBattleOutlivesItsScene) {
    Enemy* enemy = nullptr;
    GameScene* scene = sturdyBattleWithEnemy(&enemy);
    ASSERT_NE(scene, nullptr);
    TestHooks::tap(kTreasureCentre.x, kTreasureCentre.y);
    enemy->hurt(50, 4);
    onlyTreasure(scene)->hurt(40, 4);
    TestHooks::step(1.0f / 64, 10);  // coins in the air, the enemy dying
    scene->restart();
    TestHooks::step(1.0f / 64, 400);
    ASSERT_GT(CCObject::liveObjectCountOf<Enemy>(), 0u);

    CCDirector::sharedDirector()->replaceScene(CCScene::create());
    TestHooks::step(1.0f / 64, 2);
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<GameScene>());
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<AttackableInterface>());
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<Enemy>());
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<Treasure>());
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<TangSeng>());
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<ToolBar>());
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<GoldEffectLayer>());
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<GoldFlaySprite>());
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<ReadyGoLayer>());
}
