// The build menu on free tiles and the upgrade and sale menu on towers.
#include "TowerLevel.h"
#include "TowerLevelManager.h"
#include "TowerSelectorItem.h"
#include "TowerSelectorItemLayer.h"
#include "TowerSelectorLayer.h"
#include "TowerUpgradeItem.h"
#include "TowerUpgradeItemLayer.h"
#include "TowerUpgradeLayer.h"
#include "TowerYuJingPing.h"
#include "TowersTestSupport.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

namespace {

// Looks up a build-row button by its place in the row's item array and casts it without a check,
// so index must be below the item count; 0 is the first chosen tower.
TowerSelectorItem* item(GameScene* scene, int index) {
    return static_cast<TowerSelectorItem*>(
        scene->getTowerSelectorItemLayer()->getItems()->objectAtIndex(index));
}

// Scans every line TestHooks::capturedLog returns for the substring and stops at the first match;
// false when no line contains it, including when nothing was captured.
bool logHas(const std::string& needle) {
    for (const std::string& line : TestHooks::capturedLog()) {
        if (line.find(needle) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

// Rows of odd length sit symmetric about 0, while rows of two and four are shifted: the two
// buttons at -90 and 80 are still 170 apart but centred on -5, and the four-button row keeps the
// same 170 spacing about the same centre.
TEST(BuildMenuLayout, ButtonPositionsForRowsOfOneToFive) {
    const std::vector<std::vector<float>> expected = {
        {0}, {-90, 80}, {-170, 0, 170}, {-260, -90, 80, 250}, {-340, -170, 0, 170, 340}};
    // n is the row length and expected[n - 1] its positions, so i runs over just the n buttons of
    // that row.
    for (size_t n = 1; n <= expected.size(); ++n) {
        for (size_t i = 0; i < n; ++i) {
            EXPECT_FLOAT_EQ(expected[n - 1][i], TowerSelectorItemLayer::itemX((int)i, (int)n))
                << n << " " << i;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Build menu

class BuildMenuTest : public TowersBattleTest {
  protected:
    // The row is built in this order, so item 0 is key 102, the glue tower the later tests price
    // and build.
    std::vector<int> chosenTowers() override { return {102, 101, 113}; }
    void SetUp() override {
        TowersBattleTest::SetUp();
        // Every build-menu test taps this tile, and it must be free for the build menu to open
        // there.
        tile = freeTiles()[0];
    }
    TowerSelectorItemLayer* row() { return scene->getTowerSelectorItemLayer(); }
    // The marker is the layer placed on the chosen tile, visible only while the build menu is
    // open.
    TowerSelectorLayer* marker() { return scene->getTowerSelectorLayer(); }
    CCPoint tile;
};

// Three buttons take the three-item positions of itemX, keep the chosen order and are numbered
// from 1, not 0. 120 is the build price of key 102, which the gold tests below rely on: 119 greys
// the button and 420 leaves 300. Before any tap the row waits at height -730 and the marker is
// hidden.
TEST_F(BuildMenuTest, RowIsBuiltFromTheChosenTowersWithTheirPrices) {
    ASSERT_EQ(3u, row()->getItems()->count());
    EXPECT_FLOAT_EQ(-170, item(scene, 0)->getPositionX());
    EXPECT_FLOAT_EQ(0, item(scene, 1)->getPositionX());
    EXPECT_FLOAT_EQ(170, item(scene, 2)->getPositionX());
    EXPECT_EQ(102, item(scene, 0)->getTowerKey());
    EXPECT_EQ(1, item(scene, 0)->getIndex());
    EXPECT_EQ(3, item(scene, 2)->getIndex());
    EXPECT_STREQ("120", item(scene, 0)->getPriceLabel()->getString());
    EXPECT_FLOAT_EQ(-730, row()->getPositionY());
    EXPECT_FALSE(marker()->isVisible());
}

TEST_F(BuildMenuTest, FreeTileOpensTheMenuThereAndABlockedTileClosesIt) {
    // A tap 30 right of and 20 below the centre still selects the tile, and the marker snaps to
    // the tile's centre, not to the tap point.
    TestHooks::tap(tile.x + 30, tile.y - 20);
    EXPECT_TRUE(marker()->isVisible());
    EXPECT_TRUE(marker()->getPosition().equals(tile));
    EXPECT_TRUE(scene->getSelectedTile().equals(tile));
    EXPECT_TRUE(row()->isShown());
    // The same tile again: hidden and shown again at the same place.
    TestHooks::tap(tile.x, tile.y);
    EXPECT_TRUE(marker()->isVisible());
    EXPECT_TRUE(marker()->getPosition().equals(tile));
    EXPECT_TRUE(row()->isShown());
    // Tapping away closes the marker, the row and each button, while getSelectedTile keeps its
    // value.
    tapAway();
    EXPECT_FALSE(marker()->isVisible());
    EXPECT_FALSE(row()->isShown());
    EXPECT_FALSE(item(scene, 0)->isVisible());
    // The remembered tile stays.
    EXPECT_TRUE(scene->getSelectedTile().equals(tile));
}

// Each button's jump is marked by the first frame on which its timer reads exactly 10; a button
// that never gets there leaves 0 in its slot.
TEST_F(BuildMenuTest, ButtonsJumpInATenthOfASecondApart) {
    TestHooks::tap(tile.x, tile.y);
    int jumped[3] = {0, 0, 0};
    for (int frame = 1; frame <= 20; ++frame) {
        step();
        for (int i = 0; i < 3; ++i) {
            if (!jumped[i] && item(scene, i)->getTimer() == 10.0f)
                jumped[i] = frame;
        }
    }
    // Frames 1, 7 and 13: six steps of 1/64 s, about 0.094 s, between one button and the next.
    EXPECT_EQ(1, jumped[0]);
    EXPECT_EQ(7, jumped[1]);
    EXPECT_EQ(13, jumped[2]);
    // Twenty more frames are enough for every button to land at height 170 with its price and gold
    // icon fully opaque.
    step(20);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(170, item(scene, i)->getPositionY()) << i;
    EXPECT_EQ(255, item(scene, 0)->getPriceLabel()->getOpacity());
    EXPECT_EQ(255, item(scene, 0)->getGoldIcon()->getOpacity());
    // Hidden: back at height 0, invisible.
    tapAway();
    EXPECT_FLOAT_EQ(0, item(scene, 0)->getPositionY());
    EXPECT_FLOAT_EQ(-170, item(scene, 0)->getPositionX());
}

TEST_F(BuildMenuTest, AGreyedButtonTurnsActiveWhenGoldRisesAndStaysActive) {
    // One gold short of the 120 price.
    scene->setGold(119);
    TestHooks::tap(tile.x, tile.y);
    TowerSelectorItem* glue = item(scene, 0);
    EXPECT_FALSE(glue->getButton()->isEnabled());
    // The enabled state is refreshed on a step, not by setGold: it changes only on the frame after
    // the gold reaches 120, and a later drop to 0 does not grey it again.
    step();
    EXPECT_FALSE(glue->getButton()->isEnabled());
    scene->setGold(120);
    step();
    EXPECT_TRUE(glue->getButton()->isEnabled());
    scene->setGold(0);
    step();
    EXPECT_TRUE(glue->getButton()->isEnabled());
    // Pressing it without the gold does nothing.
    SimpleAudioEngine::startRecording();
    // The press itself checks the gold: with 0, nothing is taken, no tower appears, no build sound
    // plays and the row stays open.
    glue->getButton()->activate();
    EXPECT_EQ(0, scene->getGold());
    EXPECT_EQ(0u, scene->getTowers()->count());
    EXPECT_EQ(0, SimpleAudioEngine::countCalls("playEffect", "music/tower/newTower.mp3"));
    EXPECT_TRUE(row()->isShown());
}

TEST_F(BuildMenuTest, PressingBuildsOnTheRememberedTileAfterPaying) {
    // 420 - 120 = 300 is what the build must leave.
    scene->setGold(420);
    TestHooks::tap(tile.x, tile.y);
    // Thirty frames let all three buttons finish their jump before the press.
    step(30);
    SimpleAudioEngine::startRecording();
    item(scene, 0)->getButton()->activate();
    EXPECT_EQ(300, scene->getGold());
    EXPECT_EQ(1, SimpleAudioEngine::countCalls("playEffect", "music/tower/newTower.mp3"));
    ASSERT_EQ(1u, scene->getTowers()->count());
    // Key 102 makes a TowerYuJingPing; the dynamic_cast checks the class, and 1021 is the type the
    // scene gives that key's build.
    TowerYuJingPing* tower = dynamic_cast<TowerYuJingPing*>(scene->getTowers()->objectAtIndex(0));
    ASSERT_NE(nullptr, tower);
    EXPECT_TRUE(tower->getPosition().equals(tile));
    EXPECT_EQ(1021, tower->getTowerType());
    // After a build the tile is taken and both the row and the marker close.
    EXPECT_FALSE(map->isTileFree(tile));
    EXPECT_FALSE(row()->isShown());
    EXPECT_FALSE(marker()->isVisible());
}

class BuildMenuWithoutTowerTypeTest : public BuildMenuTest {
  protected:
    // Registers a level row for key 199, which no creator serves, so the build gets past the menu
    // and fails in the factory.
    std::vector<int> chosenTowers() override {
        // A row whose tower type has no creator.
        static bool added = false;
        // The row goes into the shared manager, which outlives a single test; the static flag adds
        // it only the first time this fixture asks for its towers.
        if (!added) {
            added = true;
            TowerLevel* row = TowerLevel::create();
            row->setTowerID(1991);
            row->setTowerType(199);
            row->setTowerInBattleLV(1);
            row->setTowerCommission(50);
            TowerLevelManager::sharedTowerLevelManager()->addTowerLevel(row);
        }
        return {199};
    }
};

// After the failed build the gold is back at 420, the tile stays free, the log names the refund
// and the row still closes.
TEST_F(BuildMenuWithoutTowerTypeTest, AFailedBuildGivesTheGoldBack) {
    scene->setGold(420);
    TestHooks::tap(tile.x, tile.y);
    // Capturing starts just before the press, so logHas sees only what the build writes.
    TestHooks::startCapturingLog();
    item(scene, 0)->getButton()->activate();
    EXPECT_EQ(420, scene->getGold());
    EXPECT_EQ(0u, scene->getTowers()->count());
    EXPECT_TRUE(map->isTileFree(tile));
    EXPECT_TRUE(logHas("refunded"));
    EXPECT_FALSE(row()->isShown());
}

// ---------------------------------------------------------------------------------------
// Upgrade and sale menu

class UpgradeMenuTest : public TowersBattleTest {
  protected:
    void SetUp() override {
        TowersBattleTest::SetUp();
        // The first free tile again; each test builds its tower there before tapping.
        tile = freeTiles()[0];
    }
    TowerUpgradeLayer* range() { return scene->getTowerUpgradeLayer(); }
    TowerUpgradeItemLayer* buttons() { return scene->getTowerUpgradeItemLayer(); }
    TowerUpgradeItem* upgradeItem() { return buttons()->getUpgradeItem(); }
    TowerUpgradeItem* saleItem() { return buttons()->getSaleItem(); }
    // Key 102 with type 1021, the same glue tower the build menu makes.
    Tower* buildGlue() { return build(102, 1021, tile); }
    CCPoint tile;
};

// The circle opens at half its target scale, 0.9 of 1.8, and grows by (1.8 - 0.9) / 6 = 0.15 per
// frame, so after six steps it reaches 1.8.
TEST_F(UpgradeMenuTest, TouchShowsTheRangeGrowingInSixFrames) {
    Tower* tower = buildTestTower(tile);
    TestHooks::tap(tile.x, tile.y);
    EXPECT_TRUE(range()->isVisible());
    EXPECT_EQ(tower, range()->getTower());
    EXPECT_TRUE(range()->getPosition().equals(tile));
    EXPECT_FLOAT_EQ(400.0f, range()->getRangeCircle()->getContentSize().width);
    EXPECT_EQ(1.8f, range()->getTargetScale());
    EXPECT_FLOAT_EQ(0.9f, range()->getRangeCircle()->getScale());
    const float expected[] = {1.05f, 1.2f, 1.35f, 1.5f, 1.65f, 1.8f};
    for (float scale : expected) {
        step();
        EXPECT_NEAR(scale, range()->getRangeCircle()->getScale(), 1e-6);
    }
    // Exact equality after the sixth step shows the scale is held at the target instead of
    // drifting past it.
    step();
    EXPECT_EQ(1.8f, range()->getRangeCircle()->getScale());
    step();
    EXPECT_EQ(1.8f, range()->getRangeCircle()->getScale());
    EXPECT_EQ(tower, buttons()->getTower());
}

// A tap 80 right of and 80 below the centre still opens the tower's menus, while 80.5 to the right
// opens nothing: the box reaches 80 points from the centre on the sides tested.
TEST_F(UpgradeMenuTest, TheTouchBoxReachesEightyPointsAndASecondTouchCloses) {
    Tower* tower = buildTestTower(tile);
    TestHooks::tap(tile.x + 80, tile.y - 80);
    EXPECT_EQ(tower, range()->getTower());
    EXPECT_EQ(tower, buttons()->getTower());
    // Tapping the open tower again clears both menus and hides the range.
    TestHooks::tap(tile.x, tile.y);
    EXPECT_EQ(nullptr, range()->getTower());
    EXPECT_FALSE(range()->isVisible());
    EXPECT_EQ(nullptr, buttons()->getTower());
    TestHooks::tap(tile.x + 80.5f, tile.y);
    EXPECT_EQ(nullptr, range()->getTower());
    EXPECT_EQ(nullptr, buttons()->getTower());
}

TEST_F(UpgradeMenuTest, UpgradeButtonJumpsInFirstAndTheSaleButtonATenthLater) {
    buildTestTower(tile);
    TestHooks::tap(tile.x, tile.y);
    int upgradeFrame = 0, saleFrame = 0;
    for (int frame = 1; frame <= 12; ++frame) {
        step();
        // The first frame on which each button's timer reads exactly 5 marks its jump.
        if (!upgradeFrame && upgradeItem()->getTimer() == 5.0f)
            upgradeFrame = frame;
        if (!saleFrame && saleItem()->getTimer() == 5.0f)
            saleFrame = frame;
    }
    // Six frames apart, the same spacing as the build row.
    EXPECT_EQ(1, upgradeFrame);
    EXPECT_EQ(7, saleFrame);
}

TEST_F(UpgradeMenuTest, GluePricesAcrossItsLevels) {
    Tower* tower = buildGlue();
    ASSERT_NE(nullptr, tower);
    scene->setGold(1000);
    SimpleAudioEngine::startRecording();

    TestHooks::tap(tile.x, tile.y);
    EXPECT_STREQ("130", upgradeItem()->getPriceLabel()->getString());
    EXPECT_STREQ("84", saleItem()->getPriceLabel()->getString());
    ASSERT_TRUE(upgradeItem()->getButton()->isEnabled());
    // An upgrade closes both the button row and the range at once, so each level needs a fresh
    // tap.
    upgradeItem()->getButton()->activate();
    EXPECT_EQ(870, scene->getGold());
    EXPECT_EQ(2, tower->getLevel());
    EXPECT_EQ(nullptr, buttons()->getTower());
    EXPECT_EQ(nullptr, range()->getTower());
    EXPECT_EQ(1, SimpleAudioEngine::countCalls("playEffect", "music/tower/towerupgrade.mp3"));

    TestHooks::tap(tile.x, tile.y);
    EXPECT_STREQ("190", upgradeItem()->getPriceLabel()->getString());
    EXPECT_STREQ("175", saleItem()->getPriceLabel()->getString());
    upgradeItem()->getButton()->activate();
    EXPECT_EQ(680, scene->getGold());
    EXPECT_EQ(3, tower->getLevel());

    // At level 3 the upgrade button gives way to the max-level sign.
    TestHooks::tap(tile.x, tile.y);
    EXPECT_TRUE(upgradeItem()->getMaxLevelSign()->isVisible());
    EXPECT_FALSE(upgradeItem()->getButton()->isVisible());
    EXPECT_STREQ("308", saleItem()->getPriceLabel()->getString());
    // The sign's icon and label still fade in.
    step(30);
    EXPECT_EQ(255, upgradeItem()->getGoldIcon()->getOpacity());
    saleItem()->getButton()->activate();
    EXPECT_EQ(988, scene->getGold());
    EXPECT_EQ(1, SimpleAudioEngine::countCalls("playEffect", "music/tower/towersell.mp3"));
    // Closing restores the upgrade button for the next tower.
    EXPECT_FALSE(upgradeItem()->getMaxLevelSign()->isVisible());
    EXPECT_TRUE(upgradeItem()->getButton()->isVisible());
}

// 129 is one below the 130 upgrade price of a level-1 glue tower; as in the build row, the button
// turns active only on the step after the gold arrives.
TEST_F(UpgradeMenuTest, UpgradeButtonIsGreyedWithoutGoldAndTurnsActiveWhenItComes) {
    buildGlue();
    scene->setGold(129);
    TestHooks::tap(tile.x, tile.y);
    EXPECT_FALSE(upgradeItem()->getButton()->isEnabled());
    step();
    EXPECT_FALSE(upgradeItem()->getButton()->isEnabled());
    scene->setGold(130);
    step();
    EXPECT_TRUE(upgradeItem()->getButton()->isEnabled());
}

TEST_F(UpgradeMenuTest, SaleRefundsFreesTheTileAndTheTowerLeavesAtTheSmokeEvent) {
    Tower* tower = buildGlue();
    ASSERT_NE(nullptr, tower);
    step(60); // the build smoke is over
    // With the gold at 0, the 84 afterwards can come only from the sale.
    scene->setGold(0);
    TestHooks::tap(tile.x, tile.y);
    saleItem()->getButton()->activate();
    EXPECT_EQ(84, scene->getGold());
    // The tile is freed and the three sprites are hidden at once, while the tower itself stays in
    // the list with its remove effect running.
    EXPECT_TRUE(map->isTileFree(tile));
    EXPECT_FALSE(tower->getTowerSprite()->isVisible());
    EXPECT_FALSE(tower->getSecondSprite()->isVisible());
    EXPECT_FALSE(tower->getBaseSprite()->isVisible());
    EXPECT_TRUE(tower->isLeaving());
    EXPECT_EQ(nullptr, buttons()->getTower());
    EXPECT_EQ(nullptr, range()->getTower());
    ASSERT_NE(nullptr, tower->getRemoveEffect());

    // Still on the field, but a touch opens nothing: no second sale.
    tower->retain();
    TestHooks::tap(tile.x, tile.y);
    EXPECT_EQ(nullptr, buttons()->getTower());
    EXPECT_EQ(nullptr, range()->getTower());
    // The freed tile under a leaving tower does not open the build menu either.
    EXPECT_FALSE(scene->getTowerSelectorItemLayer()->isShown());
    EXPECT_EQ(1u, scene->getTowers()->count());

    int frames = 0;
    // Runs until the tower list empties, giving up after 120 frames.
    while (scene->getTowers()->count() > 0 && frames < 120) {
        step();
        ++frames;
        // The body stays hidden until the tower leaves.
        if (scene->getTowers()->count() > 0) {
            EXPECT_FALSE(tower->getTowerSprite()->isVisible());
        }
    }
    EXPECT_EQ(0u, scene->getTowers()->count());
    EXPECT_EQ(nullptr, tower->getParent());
    // More than one frame shows the removal waits for the smoke event rather than happening at the
    // sale.
    EXPECT_GT(frames, 1);
    // Still 84: leaving gives no second refund.
    EXPECT_EQ(84, scene->getGold());
    tower->release();
}

TEST_F(UpgradeMenuTest, ALevelThreeMenuNeverLooksUpALevelFourRow) {
    // Two showUpgrade calls take the glue tower to level 3, its last level.
    Tower* top = buildGlue();
    top->showUpgrade();
    top->showUpgrade();
    ASSERT_EQ(3, top->getLevel());
    std::vector<CCPoint> tiles = freeTiles();
    Tower* low = build(102, 1021, tiles[1]);
    // Greyed upgrade button left from the poor tower's menu.
    scene->setGold(0);
    TestHooks::tap(tiles[1].x, tiles[1].y);
    ASSERT_FALSE(upgradeItem()->getButton()->isEnabled());
    EXPECT_EQ(low, buttons()->getTower());
    TestHooks::startCapturingLog();
    // Switching straight to the level-3 tower and raising the gold makes the per-frame enabled
    // check run; the log must show no lookup of a level-4 row, and the sign must stay up.
    TestHooks::tap(tile.x, tile.y);
    EXPECT_EQ(top, buttons()->getTower());
    scene->setGold(100000);
    step(10);
    EXPECT_FALSE(logHas("level 4"));
    EXPECT_TRUE(upgradeItem()->getMaxLevelSign()->isVisible());
}
