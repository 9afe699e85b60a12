// Battle actions with a tower (the glue tower, key 102) built by touch on the tiny
// fixture map: a whole battle and its gold ledger, the first-battle tutorial, restart with
// open menus, touch routing, and the inert effects of a treasure.
#include <string>

#include "BattleSceneSupport.h"
#include "BulletEffectLoseBlood.h"
#include "BulletEffectLoseSpeed.h"
#include "CCLabelAtlas.h"
#include "Enemy.h"
#include "GoldEffectLayer.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "PTMap.h"
#include "PressNode.h"
#include "ReadyGoLayer.h"
#include "ToolBar.h"
#include "Tower.h"
#include "TowerSelectorItem.h"
#include "TowerSelectorItemLayer.h"
#include "TowerSelectorLayer.h"
#include "TowerUpgradeItem.h"
#include "TowerUpgradeItemLayer.h"
#include "TowerUpgradeLayer.h"
#include "Treasure.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

namespace {

const int kGlueKey = 102;
const int kGluePrice = 120;    // level 1 of the fixture table
const int kGlueUpgrade = 130;  // level 2
const int kStartGold = 300;
const CCPoint kTreasureCentre(480, 1040);

// Where a node is on the canvas.
CCPoint canvasPosition(CCNode* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

void tapAt(const CCPoint& p) { TestHooks::tap(p.x, p.y); }

Treasure* onlyTreasureOf(GameScene* scene) {
    if (scene->getTreasures()->count() != 1) return nullptr;
    return static_cast<Treasure*>(scene->getTreasures()->objectAtIndex(0));
}

std::string label(CCLabelAtlas* l) { return l ? std::string(l->getString()) : std::string("<none>"); }

bool hasReadyGo(CCNode* root) {
    bool found = false;
    TestHooks::forEachNode(
        root, [](CCNode* node, void* ctx) {
            if (dynamic_cast<ReadyGoLayer*>(node)) *static_cast<bool*>(ctx) = true;
        },
        &found);
    return found;
}

}  // namespace

class BattleWithTowerTest : public BattleSceneTest {
protected:
    void SetUp() override {
        BattleSceneTest::SetUp();
        // The tower choice of levels 1001 and 1004: the glue tower only.
        for (int little : {0, 3}) {
            PTLittleLevel* level = PTLevelManager::sharedPTLevelManager()->getBigLevel(0)->getLittleLevel(little);
            level->removeAllChosenTowers();
            level->addChosenTower(kGlueKey);
        }
    }
    CCMenuItem* buildButton(GameScene* scene) {
        return static_cast<TowerSelectorItem*>(scene->getTowerSelectorItemLayer()->getItems()->objectAtIndex(0))
            ->getButton();
    }
    CCMenuItem* upgradeButton(GameScene* scene) {
        return scene->getTowerUpgradeItemLayer()->getUpgradeItem()->getButton();
    }
    CCMenuItem* saleButton(GameScene* scene) { return scene->getTowerUpgradeItemLayer()->getSaleItem()->getButton(); }
    // Touches the tile, waits for the buttons to settle and presses the build button.
    Tower* buildByTouch(GameScene* scene, const CCPoint& tile) {
        tapAt(tile);
        TestHooks::step(1.0f / 64, 30);
        size_t before = scene->getTowers()->count();
        tapAt(canvasPosition(buildButton(scene)));
        if (scene->getTowers()->count() != before + 1) return nullptr;
        return static_cast<Tower*>(scene->getTowers()->lastObject());
    }
};

// The whole of level 1004 with one glue tower: the build is paid at the button's tap,
// the kill is paid 101 frames later by the second coin (after the victory, under the
// panel), and the ledger balances.
TEST_F(BattleWithTowerTest, OneTowerFromTheCountdownToTheVictory) {
    GameScene* scene = startBattle(1004, 10);
    ASSERT_NE(scene, nullptr);
    const CCPoint tile(1200, 560);  // beside the path, in reach of its first cells
    ASSERT_TRUE(scene->getMap()->isTileFree(tile));
    Tower* tower = buildByTouch(scene, tile);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(kStartGold - kGluePrice, scene->getGold());
    EXPECT_EQ(std::to_string(kStartGold - kGluePrice), label(scene->getToolBar()->getGoldLabel()));
    EXPECT_FALSE(scene->getMap()->isTileFree(tile));

    Enemy* enemy = nullptr;
    int killFrame = -1, victoryFrame = -1, payFrame = -1;
    for (int frame = 1; frame <= 64 * 90 && payFrame < 0; ++frame) {
        TestHooks::step(1.0f / 64, 1);
        if (!enemy && scene->getEnemies()->count() > 0) {
            enemy = static_cast<Enemy*>(scene->getEnemies()->objectAtIndex(0));
            enemy->retain();
        }
        if (enemy && killFrame < 0 && enemy->getHp() <= 0) killFrame = frame;
        if (victoryFrame < 0 && scene->isBattleEnded()) victoryFrame = frame;
        if (scene->getGold() != kStartGold - kGluePrice) payFrame = frame;
    }
    ASSERT_NE(enemy, nullptr);
    ASSERT_GT(killFrame, 0);
    EXPECT_EQ(0, scene->getArrivedCount());
    // The enemy leaves at its gold event, a little under half a second after the kill.
    ASSERT_GT(victoryFrame, killFrame);
    EXPECT_LT(victoryFrame - killFrame, 40);
    ASSERT_NE(nullptr, scene->getBattleEndLayer());
    EXPECT_TRUE(scene->getBattleEndLayer()->isWin());
    // The director keeps running after a victory: the coin lands under the panel.
    EXPECT_EQ(101, payFrame - killFrame);
    EXPECT_GT(payFrame, victoryFrame);
    EXPECT_EQ(kStartGold - kGluePrice + 15, scene->getGold());
    EXPECT_EQ(1u, scene->getGoldEffectCalls().size());
    TestHooks::step(1.0f / 64, 64);
    EXPECT_EQ(kStartGold - kGluePrice + 15, scene->getGold());
    EXPECT_EQ(1, SimpleAudioEngine::countCalls("playEffect", "music/gold.wav"));
    enemy->release();
}

// While "ISFIRSTOPENGAMESCENE" is set the battle waits; the finger leads through one build
// and one upgrade, and the upgrade starts the battle.
TEST_F(BattleWithTowerTest, TheFirstBattleTutorial) {
    CCUserDefault::sharedUserDefault()->setBoolForKey("ISFIRSTOPENGAMESCENE", true);
    CCUserDefault::sharedUserDefault()->flush();
    GameScene* scene = startBattle(1001, 10);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->isGuideMode());
    EXPECT_FALSE(hasReadyGo(scene));
    EXPECT_EQ("300", label(scene->getToolBar()->getGoldLabel()));
    TestHooks::advance(30.0f);
    EXPECT_EQ(0u, scene->getEnemies()->count());
    EXPECT_EQ("300", label(scene->getToolBar()->getGoldLabel()));
    ASSERT_NE(nullptr, scene->getPressNode());
    EXPECT_EQ(ccp(750, 700), scene->getPressNode()->getPosition());

    // The free tile under the finger: the build menu opens and the finger moves on.
    tapAt(ccp(750, 700));
    EXPECT_EQ(ccp(720, 720), scene->getSelectedTile());
    EXPECT_TRUE(scene->getTowerSelectorItemLayer()->isShown());
    TestHooks::step(1.0f / 64, 97);  // 1.5 s of move, done on its 97th step
    EXPECT_EQ(ccp(930, 40), scene->getPressNode()->getPosition());

    tapAt(canvasPosition(buildButton(scene)));
    ASSERT_EQ(1u, scene->getTowers()->count());
    Tower* tower = static_cast<Tower*>(scene->getTowers()->objectAtIndex(0));
    EXPECT_EQ(kStartGold - kGluePrice, scene->getGold());
    EXPECT_EQ(std::to_string(kStartGold - kGluePrice), label(scene->getToolBar()->getGoldLabel()));
    ASSERT_NE(nullptr, scene->getPressNode());
    EXPECT_EQ(tower->getPosition() + ccp(50, 0), scene->getPressNode()->getPosition());
    EXPECT_EQ(120, scene->getPressNode()->getZOrder());

    TestHooks::step(1.0f / 64, 60);  // the build smoke is over
    tapAt(tower->getPosition());
    EXPECT_EQ(tower, scene->getTowerUpgradeItemLayer()->getTower());
    TestHooks::step(1.0f / 64, 97);
    EXPECT_EQ(ccp(920, 40), scene->getPressNode()->getPosition());
    EXPECT_EQ(0u, scene->getEnemies()->count());

    tapAt(canvasPosition(upgradeButton(scene)));
    EXPECT_EQ(2, tower->getLevel());
    EXPECT_EQ(kStartGold - kGluePrice - kGlueUpgrade, scene->getGold());
    EXPECT_FALSE(scene->isGuideMode());
    EXPECT_EQ(nullptr, scene->getPressNode());
    EXPECT_TRUE(hasReadyGo(scene));
    // Cleared and written out.
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_FALSE(CCUserDefault::sharedUserDefault()->getBoolForKey("ISFIRSTOPENGAMESCENE", true));
    // The update starts with the tap: the first enemy 5 s later.
    int frames = 0;
    bool intervalSet = false;
    while (scene->getEnemies()->count() == 0 && frames < 400) {
        TestHooks::step(1.0f / 64, 1);
        ++frames;
        if (frames == 85) intervalSet = scene->getSpawnInterval() == 5.0f;
    }
    EXPECT_TRUE(intervalSet);
    EXPECT_EQ(321, frames);
}

// Restart with a tower's menu open (and with the build menu open): every menu is closed,
// and pressing where the buttons were does nothing.
TEST_F(BattleWithTowerTest, RestartWithOpenMenusLeavesNoLiveButton) {
    GameScene* scene = startBattle(1004, 10);
    ASSERT_NE(scene, nullptr);
    const CCPoint tile(720, 400);
    Tower* tower = buildByTouch(scene, tile);
    ASSERT_NE(tower, nullptr);
    TestHooks::step(1.0f / 64, 60);
    tapAt(tower->getPosition());
    ASSERT_EQ(tower, scene->getTowerUpgradeItemLayer()->getTower());
    TestHooks::step(1.0f / 64, 30);
    const CCPoint upgradeAt = canvasPosition(upgradeButton(scene));
    const CCPoint saleAt = canvasPosition(saleButton(scene));

    scene->restart();
    EXPECT_EQ(nullptr, scene->getTowerUpgradeItemLayer()->getTower());
    EXPECT_EQ(nullptr, scene->getTowerUpgradeLayer()->getTower());
    EXPECT_FALSE(scene->getTowerSelectorItemLayer()->isShown());
    EXPECT_FALSE(scene->getTowerSelectorLayer()->isVisible());
    TestHooks::step(1.0f / 64, 2);
    tapAt(upgradeAt);
    tapAt(saleAt);
    EXPECT_EQ(kStartGold, scene->getGold());
    EXPECT_EQ(0u, scene->getTowers()->count());
    EXPECT_TRUE(scene->getMap()->isTileFree(tile));

    // The build menu open over a tile, then a restart: its button builds nothing.
    tapAt(tile);
    TestHooks::step(1.0f / 64, 30);
    const CCPoint buildAt = canvasPosition(buildButton(scene));
    scene->restart();
    tapAt(buildAt);
    EXPECT_EQ(0u, scene->getTowers()->count());
    EXPECT_EQ(kStartGold, scene->getGold());
}

// A locked treasure in range is shot by the tower until it breaks: its commission comes
// once, its two cells become free, and a tower can then be built on them.
TEST_F(BattleWithTowerTest, ATowerBreaksALockedTreasureAndItsCellsTakeATower) {
    GameScene* scene = startBattle(1004, 10);  // one slow enemy, far from this tower
    ASSERT_NE(scene, nullptr);
    Treasure* treasure = onlyTreasureOf(scene);
    ASSERT_NE(treasure, nullptr);
    treasure->retain();
    Tower* tower = buildByTouch(scene, ccp(560, 880));
    ASSERT_NE(tower, nullptr);
    const int afterBuild = scene->getGold();
    tapAt(kTreasureCentre);
    ASSERT_EQ(treasure, scene->getLockedTarget());
    EXPECT_EQ(treasure, tower->getTarget());

    ASSERT_GT(stepUntil([&] { return treasure->getParent() == nullptr; }, 64 * 40), 0);
    EXPECT_FALSE(scene->isBattleEnded());
    EXPECT_EQ(nullptr, tower->getTarget());
    EXPECT_EQ(nullptr, scene->getLockedTarget());
    TestHooks::step(1.0f / 64, 110);
    EXPECT_EQ(afterBuild + 30, scene->getGold());
    EXPECT_EQ(1u, scene->getGoldEffectCalls().size());
    treasure->release();

    const CCPoint cells[] = {ccp(400, 1040), ccp(560, 1040)};
    for (const CCPoint& cell : cells) EXPECT_TRUE(scene->getMap()->isTileFree(cell));
    Tower* onTreasureArea = buildByTouch(scene, cells[0]);
    ASSERT_NE(onTreasureArea, nullptr);
    EXPECT_EQ(cells[0], onTreasureArea->getPosition());
    EXPECT_EQ(afterBuild + 30 - kGluePrice, scene->getGold());
    EXPECT_FALSE(scene->getMap()->isTileFree(cells[0]));
    EXPECT_TRUE(scene->getMap()->isTileFree(cells[1]));
}

// A sold tower keeps its touch box until its smoke ends, but a touch there opens nothing:
// pressing sell (or upgrade) again where the buttons were pays nothing.
TEST_F(BattleWithTowerTest, ASoldTowerIsRefundedOnce) {
    GameScene* scene = startBattle(1004, 10);
    ASSERT_NE(scene, nullptr);
    Tower* tower = buildByTouch(scene, ccp(720, 400));
    ASSERT_NE(tower, nullptr);
    TestHooks::step(1.0f / 64, 60);
    tapAt(tower->getPosition());
    TestHooks::step(1.0f / 64, 30);
    const CCPoint saleAt = canvasPosition(saleButton(scene));
    const CCPoint upgradeAt = canvasPosition(upgradeButton(scene));
    const int before = scene->getGold();
    tower->retain();

    tapAt(saleAt);
    EXPECT_EQ(before + 84, scene->getGold());
    ASSERT_TRUE(tower->isLeaving());
    tapAt(tower->getPosition());
    EXPECT_EQ(nullptr, scene->getTowerUpgradeItemLayer()->getTower());
    TestHooks::step(1.0f / 64, 10);
    tapAt(saleAt);
    tapAt(upgradeAt);
    EXPECT_EQ(before + 84, scene->getGold());
    EXPECT_EQ(1, tower->getLevel());
    ASSERT_GT(stepUntil([&] { return tower->getParent() == nullptr; }, 200), 0);
    EXPECT_EQ(before + 84, scene->getGold());
    EXPECT_EQ(0u, scene->getTowers()->count());
    tower->release();
}

// An enemy, a tower or a treasure under the finger takes the touch: the battle layer's
// tile handling, which closes the tower's menu on any tile that is not free, never sees it.
TEST_F(BattleWithTowerTest, TouchesOnEnemiesTowersAndTreasuresNeverReachTheTiles) {
    GameScene* scene = startBattle(1004, 10);
    ASSERT_NE(scene, nullptr);
    Tower* tower = buildByTouch(scene, ccp(400, 400));
    ASSERT_NE(tower, nullptr);
    TestHooks::step(1.0f / 64, 60);
    ASSERT_GT(stepUntil([&] { return scene->getEnemies()->count() > 0; }, 400), 0);
    TestHooks::step(1.0f / 64, 10);
    Enemy* enemy = static_cast<Enemy*>(scene->getEnemies()->objectAtIndex(0));
    const CCPoint selected = scene->getSelectedTile();

    // Tower: its menu opens and stays open.
    tapAt(tower->getPosition());
    ASSERT_EQ(tower, scene->getTowerUpgradeItemLayer()->getTower());

    // Enemy: locked, the tower's menu stays.
    tapAt(enemy->getPosition());
    EXPECT_EQ(enemy, scene->getLockedTarget());
    EXPECT_EQ(tower, scene->getTowerUpgradeItemLayer()->getTower());

    // Treasure: locked, the tower's menu stays.
    tapAt(kTreasureCentre);
    EXPECT_EQ(onlyTreasureOf(scene), scene->getLockedTarget());
    EXPECT_EQ(tower, scene->getTowerUpgradeItemLayer()->getTower());
    EXPECT_EQ(selected, scene->getSelectedTile());

    // The probe itself: a touch on the path reaches the tiles and closes the menu.
    tapAt(ccp(1680, 720));
    EXPECT_EQ(nullptr, scene->getTowerUpgradeItemLayer()->getTower());
}

// Effects put on a treasure by slowing and poisoning hits are held but never act: over
// 10 s its hit points change only by the hits themselves.
TEST_F(BattleWithTowerTest, ATreasuresEffectsAreInert) {
    GameScene* scene = startBattle(1001, 10);
    ASSERT_NE(scene, nullptr);
    Treasure* treasure = onlyTreasureOf(scene);
    ASSERT_NE(treasure, nullptr);
    BulletEffectLoseBlood* poison = BulletEffectLoseBlood::create();
    poison->setEffectType(BulletEffect::kLoseBlood);
    poison->setGameScene(scene);
    poison->setTarget(treasure);
    poison->setDamage(5);
    poison->setTickInterval(0.5f);
    poison->setDuration(5.0f);
    BulletEffectLoseSpeed* slow = BulletEffectLoseSpeed::create();
    slow->setEffectType(BulletEffect::kLoseSpeed);
    slow->setGameScene(scene);
    slow->setTarget(treasure);
    slow->setSpeedFactor(0.5f);
    slow->setDuration(3.0f);

    treasure->hurt(10, 4);
    treasure->addEffect(poison);
    treasure->addEffect(slow);
    for (int second = 0; second < 10; ++second) {
        TestHooks::advance(1.0f);
        EXPECT_EQ(90, treasure->getHp()) << second;
    }
    treasure->hurt(10, 4);
    EXPECT_EQ(80, treasure->getHp());
    EXPECT_FLOAT_EQ(0.0f, poison->getTickTimer());
    EXPECT_FLOAT_EQ(5.0f, poison->getDuration());
    EXPECT_FALSE(poison->isFinished());
    EXPECT_FALSE(slow->isFinished());
    EXPECT_EQ(2u, treasure->getEffects()->count());
}
