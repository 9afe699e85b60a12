// The pause menu over a battle: its opening ends in a paused director, its buttons continue,
// replay or leave the battle, and nothing under it reacts; an end of the battle during its
// opening, and focus changes with the menu open or after a defeat.
#include <string>

#include "CCLabelAtlas.h"
#include "EndTestSupport.h"
#include "GoldEffectLayer.h"
#include "LittlelevelScene.h"
#include "PTMap.h"
#include "PauseChooseLayer.h"
#include "PressNode.h"
#include "ReadyGoLayer.h"
#include "StarItem.h"
#include "ToolBar.h"
#include "Tower.h"
#include "TowerSelectorItem.h"
#include "TowerSelectorItemLayer.h"
#include "TowerUpgradeItem.h"
#include "TowerUpgradeItemLayer.h"
#include "Treasure.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;
using namespace endtest;

namespace {

std::string label(CCLabelAtlas* l) { return l ? std::string(l->getString()) : std::string("<none>"); }

CCPoint canvasPosition(CCNode* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

}  // namespace

class PauseMenuTest : public EndTest {
protected:
    CCDirector* director() { return CCDirector::sharedDirector(); }
    // A battle of 1005 with its enemy on the field.
    GameScene* battleWithEnemy(Enemy** enemy, int hp = 10, float dt = 1.0f / 64) {
        GameScene* scene = startBattle(1005, hp);
        if (!scene) return nullptr;
        *enemy = waitForEnemy(scene, dt);
        return *enemy ? scene : nullptr;
    }
    // Builds a tower on the free tile through the build menu.
    Tower* buildTower(GameScene* scene) {
        tap(kFreeTile);
        TowerSelectorItemLayer* build = scene->getTowerSelectorItemLayer();
        if (!build->isShown() || build->getItems()->count() == 0) return nullptr;
        CCNode* button = static_cast<TowerSelectorItem*>(build->getItems()->objectAtIndex(0))->getButton();
        tap(canvasPosition(button));
        if (scene->getTowers()->count() == 0) return nullptr;
        return static_cast<Tower*>(scene->getTowers()->lastObject());
    }
    // Opens the menu and steps until it has paused the director.
    int openMenu(GameScene* scene, float dt = 1.0f / 64) {
        tap(kPauseButton);
        if (!scene->getPauseLayer()) return -1;
        return stepUntil([&] { return director()->isPaused(); }, 100, dt);
    }
};

// The pause takes effect 0.57 s after the press: in the 38th frame at 1/64 s, whose scene
// update still runs; none runs after it.
TEST_F(PauseMenuTest, TheDirectorPausesWhenTheOpeningEnds) {
    Enemy* enemy = nullptr;
    GameScene* scene = battleWithEnemy(&enemy);
    ASSERT_NE(nullptr, scene);
    tap(kPauseButton);
    PauseChooseLayer* menu = scene->getPauseLayer();
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(scene, menu->getParent());
    EXPECT_EQ(GameScene::kZPauseMenu, menu->getZOrder());
    EXPECT_TRUE(menu->getPosition().equals(ccp(960, 640)));
    EXPECT_EQ(scene, menu->getGameScene());
    EXPECT_TRUE(menu->getBackground()->isVisible());

    int paused = -1;
    float clockAtPause = 0;
    for (int frame = 1; frame <= 60 && paused < 0; ++frame) {
        float before = scene->getSpawnClock();
        TestHooks::step(1.0f / 64, 1);
        EXPECT_GT(scene->getSpawnClock(), before) << "frame " << frame << ": the battle runs on under the menu";
        if (director()->isPaused()) {
            paused = frame;
            clockAtPause = scene->getSpawnClock();
        }
    }
    EXPECT_EQ(38, paused);
    TestHooks::step(1.0f / 64, 100);
    EXPECT_FLOAT_EQ(clockAtPause, scene->getSpawnClock());
    EXPECT_TRUE(director()->isPaused());
    EXPECT_EQ(1, countNodes<PauseChooseLayer>(scene));
    EXPECT_EQ(255, menu->getPanel()->getOpacity());
    EXPECT_FLOAT_EQ(1.5f, menu->getPanel()->getScale());
}

TEST_F(PauseMenuTest, TheDirectorPausesAfterAbout057SecondsAtSixtyFramesASecond) {
    Enemy* enemy = nullptr;
    GameScene* scene = battleWithEnemy(&enemy, 10, 1.0f / 60);
    ASSERT_NE(nullptr, scene);
    EXPECT_NEAR(36, openMenu(scene, 1.0f / 60), 1);
}

// While the menu is open, taps on the field, a tower, an enemy, a treasure and the tool bar
// do nothing.
TEST_F(PauseMenuTest, NothingUnderTheMenuReacts) {
    Enemy* enemy = nullptr;
    GameScene* scene = battleWithEnemy(&enemy);
    ASSERT_NE(nullptr, scene);
    Tower* tower = buildTower(scene);
    ASSERT_NE(nullptr, tower);
    tap(kTreasureCentre);  // closes the build menu; locks the treasure
    tap(kTreasureCentre);  // unlocks it
    ASSERT_EQ(nullptr, scene->getLockedTarget());
    ASSERT_FALSE(scene->getTowerSelectorItemLayer()->isShown());
    int gold = scene->getGold();
    ASSERT_GT(openMenu(scene), 0);

    const CCPoint enemyAt = enemy->getPosition();
    const CCPoint targets[] = {ccp(240, 240), tower->getPosition(), enemyAt, kTreasureCentre, kPauseButton,
                               kSpeedButton};
    for (const CCPoint& p : targets) {
        tap(p);
        EXPECT_FALSE(scene->getTowerSelectorItemLayer()->isShown()) << p.x << "," << p.y;
        EXPECT_EQ(nullptr, scene->getTowerUpgradeItemLayer()->getTower()) << p.x << "," << p.y;
        EXPECT_EQ(nullptr, scene->getLockedTarget()) << p.x << "," << p.y;
    }
    EXPECT_FLOAT_EQ(1.0f, scene->getGameSpeed());
    EXPECT_EQ(gold, scene->getGold());
    EXPECT_EQ(1, countNodes<PauseChooseLayer>(scene));
    EXPECT_TRUE(director()->isPaused());
}

// Continue and close resume the battle and remove the menu; pressed during the opening they
// close it before it ever pauses the director.
struct ContinueCase {
    const char* name;
    CCPoint button;
    int framesBeforePress;  // after the pause button
};

void PrintTo(const ContinueCase& c, std::ostream* os) { *os << c.name; }

class PauseMenuContinue : public PauseMenuTest, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(PauseMenuContinue, TheBattleGoesOn) {
    const ContinueCase& c = GetParam();
    Enemy* enemy = nullptr;
    GameScene* scene = battleWithEnemy(&enemy);
    ASSERT_NE(nullptr, scene);
    tap(kPauseButton);
    ASSERT_NE(nullptr, scene->getPauseLayer());
    TestHooks::step(1.0f / 64, c.framesBeforePress);
    int selects = SimpleAudioEngine::countCalls("playEffect");
    tap(c.button);
    EXPECT_EQ(selects + 1, SimpleAudioEngine::countCalls("playEffect"));  // the button sound
    EXPECT_EQ(nullptr, scene->getPauseLayer());
    EXPECT_FALSE(director()->isPaused());
    for (int frame = 1; frame <= 100; ++frame) {
        float before = scene->getSpawnClock();
        TestHooks::step(1.0f / 64, 1);
        ASSERT_FALSE(director()->isPaused()) << "frame " << frame;
        ASSERT_GT(scene->getSpawnClock(), before);
    }
    EXPECT_EQ(0, countNodes<PauseChooseLayer>(scene));
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<PauseChooseLayer>());
    // The field takes touches again.
    tap(kFreeTile);
    EXPECT_TRUE(scene->getTowerSelectorItemLayer()->isShown());
}

INSTANTIATE_TEST_SUITE_P(Buttons, PauseMenuContinue,
                         ::testing::Values(ContinueCase{"ContinueWhenOpen", kContinueButton, 40},
                                           ContinueCase{"CloseWhenOpen", kCloseButton, 40},
                                           ContinueCase{"ContinueDuringTheOpening", kContinueButton, 20},
                                           ContinueCase{"CloseDuringTheOpening", kCloseButton, 1}),
                         [](const ::testing::TestParamInfo<ContinueCase>& info) {
                             return std::string(info.param.name);
                         });

// The menu's replay returns everything to the start, keeps the music playing, and the first
// enemy comes on the 321st update; coins in flight never pay.
TEST_F(PauseMenuTest, RestartReturnsToTheStartAndKeepsTheMusic) {
    Enemy* enemy = nullptr;
    GameScene* scene = battleWithEnemy(&enemy);
    ASSERT_NE(nullptr, scene);
    ASSERT_NE(nullptr, buildTower(scene));
    tap(kSpeedButton);
    scene->hurtTangSeng();
    tap(kTreasureCentre);
    Treasure* treasure = static_cast<Treasure*>(scene->getTreasures()->objectAtIndex(0));
    treasure->hurt(100, 4);
    enemy->hurt(20, 4);
    TestHooks::step(1.0f / 64, 10);  // the treasure's coins in the air
    ASSERT_GT(scene->getGoldEffectLayer()->getChildrenCount(), 0u);
    ASSERT_GT(openMenu(scene), 0);
    int musicStarts = SimpleAudioEngine::countCalls("playBackgroundMusic");

    tap(kRestartButton);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(nullptr, scene->getPauseLayer());
    EXPECT_EQ(0, countNodes<PauseChooseLayer>(scene));
    EXPECT_EQ(0, SimpleAudioEngine::countCalls("stopBackgroundMusic"));
    EXPECT_EQ(musicStarts, SimpleAudioEngine::countCalls("playBackgroundMusic"));
    EXPECT_EQ(300, scene->getGold());
    EXPECT_EQ(10, scene->getTangSeng()->getHp());
    EXPECT_FLOAT_EQ(1.0f, scene->getGameSpeed());
    EXPECT_TRUE(scene->getToolBar()->getSpeedX1Menu()->isVisible());
    EXPECT_EQ(0u, scene->getTowers()->count());
    EXPECT_EQ(0u, scene->getEnemies()->count());
    EXPECT_EQ(nullptr, scene->getLockedTarget());
    ASSERT_EQ(1u, scene->getTreasures()->count());
    EXPECT_EQ(100, static_cast<Treasure*>(scene->getTreasures()->objectAtIndex(0))->getHp());
    EXPECT_FALSE(scene->getMap()->isTileFree(kTreasureCentre));
    EXPECT_TRUE(scene->getMap()->isTileFree(kFreeTile));
    EXPECT_FLOAT_EQ(5.0f, scene->getSpawnInterval());
    EXPECT_EQ("300", label(scene->getToolBar()->getGoldLabel()));
    EXPECT_EQ("10", label(scene->getToolBar()->getHpLabel()));

    EXPECT_EQ(321, stepUntil([&] { return scene->getEnemies()->count() > 0; }, 400));
    EXPECT_EQ(300, scene->getGold());
    EXPECT_EQ(0, SimpleAudioEngine::countCalls("playEffect", "music/gold.wav"));
}

// A tower's menu open under the pause menu, then a replay: its buttons no longer act.
TEST_F(PauseMenuTest, RestartWithATowerMenuOpenLeavesNoLiveButton) {
    Enemy* enemy = nullptr;
    GameScene* scene = battleWithEnemy(&enemy);
    ASSERT_NE(nullptr, scene);
    Tower* tower = buildTower(scene);
    ASSERT_NE(nullptr, tower);
    tap(tower->getPosition());
    TowerUpgradeItemLayer* upgrade = scene->getTowerUpgradeItemLayer();
    ASSERT_EQ(tower, upgrade->getTower());
    const CCPoint sell = canvasPosition(upgrade->getSaleItem()->getButton());
    const CCPoint up = canvasPosition(upgrade->getUpgradeItem()->getButton());
    ASSERT_GT(openMenu(scene), 0);
    tap(kRestartButton);
    EXPECT_EQ(nullptr, upgrade->getTower());
    int gold = scene->getGold();
    tap(sell);
    tap(up);
    EXPECT_EQ(gold, scene->getGold());
    EXPECT_EQ(0u, scene->getTowers()->count());
}

// A replay during the first-battle tutorial keeps the tutorial and spawns nothing.
TEST_F(PauseMenuTest, RestartKeepsTheTutorial) {
    defaults()->setBoolForKey("ISFIRSTOPENGAMESCENE", true);
    GameScene* scene = startBattle(1005, 10);
    ASSERT_NE(nullptr, scene);
    ASSERT_TRUE(scene->isGuideMode());
    TestHooks::step(1.0f / 64, 30);
    ASSERT_GT(openMenu(scene), 0);
    tap(kRestartButton);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_TRUE(scene->isGuideMode());
    ASSERT_NE(nullptr, scene->getPressNode());
    EXPECT_EQ(scene, scene->getPressNode()->getParent());
    TestHooks::advance(30.0f);
    EXPECT_EQ(0u, scene->getEnemies()->count());
    EXPECT_EQ("300", label(scene->getToolBar()->getGoldLabel()));
    EXPECT_TRUE(defaults()->getBoolForKey("ISFIRSTOPENGAMESCENE", false));
}

// Return resets the level's map, keeps the chosen towers and goes to the level's choice
// without the tower choice; nothing of the battle stays.
TEST_F(PauseMenuTest, ReturnGoesToTheLevelChoice) {
    littleLevel(1005)->addChosenTower(101);
    Enemy* enemy = nullptr;
    GameScene* scene = battleWithEnemy(&enemy);
    ASSERT_NE(nullptr, scene);
    ASSERT_NE(nullptr, buildTower(scene));
    PTMap* map = scene->getMap();
    ASSERT_FALSE(map->isTileFree(kFreeTile));
    ASSERT_GT(openMenu(scene), 0);
    tap(kReturnButton);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_TRUE(map->isTileFree(kFreeTile));
    TestHooks::step(1.0f / 64, 1);
    LittlelevelScene* choice = runningLayer<LittlelevelScene>();
    ASSERT_NE(nullptr, choice);
    EXPECT_EQ(1005, choice->getLevelId());
    EXPECT_FALSE(choice->isOpenChoose());
    EXPECT_EQ(1, littleLevel(1005)->getChosenTowerCount());
    TestHooks::step(1.0f / 64, 2);
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<GameScene>());
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<PauseChooseLayer>());
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<Enemy>());
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<Tower>());
}

// The battle's last frame before the switch ends nothing: a figure at 0 hit points (an
// arrival in the frame before the press) shows no defeat, so the level choice runs unpaused.
TEST_F(PauseMenuTest, ReturnDuringTheOpeningNeverPausesTheNextScreen) {
    Enemy* enemy = nullptr;
    GameScene* scene = battleWithEnemy(&enemy, 1);
    ASSERT_NE(nullptr, scene);
    tap(kPauseButton);
    TestHooks::step(1.0f / 64, 5);
    scene->getTangSeng()->setHp(0);
    tap(kReturnButton);
    TestHooks::step(1.0f / 64, 3);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_NE(nullptr, runningLayer<LittlelevelScene>());
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<BattleEndLayer>());
}

// ---- The battle ending while the menu opens ------------------------------------------------

// Pause, then a victory 0.3 s later: the menu goes, the director never pauses and the panel
// animates.
TEST_F(PauseMenuTest, AVictoryDuringTheOpeningRemovesTheMenu) {
    setProgress(1005);
    Enemy* enemy = nullptr;
    GameScene* scene = battleWithEnemy(&enemy);
    ASSERT_NE(nullptr, scene);
    tap(kPauseButton);
    ASSERT_NE(nullptr, scene->getPauseLayer());
    TestHooks::step(1.0f / 64, 5);
    enemy->hurt(100000, 4);
    int ended = stepUntil([&] { return scene->isBattleEnded(); }, 30);
    ASSERT_GT(ended, 0);
    ASSERT_LT(ended + 5, 38);
    EXPECT_EQ(nullptr, scene->getPauseLayer());
    EXPECT_EQ(0, countNodes<PauseChooseLayer>(scene));
    for (int frame = 1; frame <= 100; ++frame) {
        TestHooks::step(1.0f / 64, 1);
        ASSERT_FALSE(director()->isPaused()) << "frame " << frame;
    }
    BattleEndLayer* panel = scene->getBattleEndLayer();
    ASSERT_NE(nullptr, panel);
    ASSERT_EQ(3u, panel->getStarItems().size());
    EXPECT_TRUE(panel->getStarItems()[2]->hasLanded());
    EXPECT_NE(nullptr, panel->getStarEffect());
    // The pause button does nothing once the battle has ended (the panel takes the touch, and
    // the battle refuses a menu).
    scene->pauseGame();
    EXPECT_EQ(nullptr, scene->getPauseLayer());
}

// Pause, then a defeat 0.1 s later: only the defeat pauses; the panel's replay runs without a
// stale menu over it.
TEST_F(PauseMenuTest, ADefeatDuringTheOpeningLeavesNoStaleMenu) {
    Enemy* enemy = nullptr;
    GameScene* scene = battleWithEnemy(&enemy, 1);
    ASSERT_NE(nullptr, scene);
    tap(kPauseButton);
    TestHooks::step(1.0f / 64, 5);
    scene->hurtTangSeng();
    ASSERT_GT(stepUntil([&] { return scene->isBattleEnded(); }, 5), 0);
    EXPECT_TRUE(director()->isPaused());
    EXPECT_EQ(nullptr, scene->getPauseLayer());
    EXPECT_EQ(0, countNodes<PauseChooseLayer>(scene));
    tap(kLossRestart);
    EXPECT_FALSE(director()->isPaused());
    for (int frame = 1; frame <= 100; ++frame) {
        TestHooks::step(1.0f / 64, 1);
        ASSERT_FALSE(director()->isPaused()) << "frame " << frame;
    }
    tap(kFreeTile);
    EXPECT_TRUE(scene->getTowerSelectorItemLayer()->isShown());
}

// ---- Focus ------------------------------------------------------------------------------

// Losing and regaining focus never lifts a pause the game made itself: the open menu's or a
// defeat's. A running battle is paused by the focus loss and resumed by the gain.
TEST_F(PauseMenuTest, FocusChangesKeepTheMenusPause) {
    Enemy* enemy = nullptr;
    GameScene* scene = battleWithEnemy(&enemy);
    ASSERT_NE(nullptr, scene);
    CCDesktopLifecycle* lifecycle = CCDesktopLifecycle::sharedLifecycle();

    lifecycle->focusLost();
    EXPECT_TRUE(director()->isPaused());
    lifecycle->focusGained();
    EXPECT_FALSE(director()->isPaused());

    ASSERT_GT(openMenu(scene), 0);
    float clock = scene->getSpawnClock();
    lifecycle->focusLost();
    lifecycle->focusGained();
    EXPECT_TRUE(director()->isPaused());
    lifecycle->minimised();
    lifecycle->restored();
    EXPECT_TRUE(director()->isPaused());
    TestHooks::step(1.0f / 64, 100);
    EXPECT_FLOAT_EQ(clock, scene->getSpawnClock());
    tap(kContinueButton);
    EXPECT_FALSE(director()->isPaused());
}

// Focus lost while the menu opens: the gain resumes the focus's pause, and the menu's own
// opening then still ends in its pause.
TEST_F(PauseMenuTest, FocusLostDuringTheOpening) {
    Enemy* enemy = nullptr;
    GameScene* scene = battleWithEnemy(&enemy);
    ASSERT_NE(nullptr, scene);
    CCDesktopLifecycle* lifecycle = CCDesktopLifecycle::sharedLifecycle();
    tap(kPauseButton);
    TestHooks::step(1.0f / 64, 10);
    lifecycle->focusLost();
    TestHooks::step(1.0f / 64, 50);
    EXPECT_TRUE(director()->isPaused());
    lifecycle->focusGained();
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(28, stepUntil([&] { return director()->isPaused(); }, 60));
}

TEST_F(PauseMenuTest, FocusChangesKeepTheDefeatsPause) {
    Enemy* enemy = nullptr;
    GameScene* scene = battleWithEnemy(&enemy, 1);
    ASSERT_NE(nullptr, scene);
    scene->hurtTangSeng();
    ASSERT_GT(stepUntil([&] { return scene->isBattleEnded(); }, 5), 0);
    ASSERT_TRUE(director()->isPaused());
    int gold = scene->getGold();
    CCPoint enemyAt = enemy->getPosition();
    CCDesktopLifecycle* lifecycle = CCDesktopLifecycle::sharedLifecycle();
    lifecycle->focusLost();
    lifecycle->focusGained();
    EXPECT_TRUE(director()->isPaused());
    TestHooks::step(1.0f / 64, 200);
    EXPECT_TRUE(enemy->getPosition().equals(enemyAt));
    EXPECT_EQ(gold, scene->getGold());
    EXPECT_EQ(0, scene->getTangSeng()->getHp());
    EXPECT_EQ(1, countBattleEndLayers(scene));
}
