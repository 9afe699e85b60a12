// Soak of the pause menu and the battle-end panel: seeded battles on the fixture levels with
// random touches, ×1/×2, the pause button, every button of the menu (during its opening and
// once open) and of the panel, and focus changes, at a fixed or a random frame time. After
// every frame: at most one menu and one panel, the panel exactly when the battle has ended,
// the director paused exactly when a defeat is shown, an opened menu is up or the focus is
// away; stars that match the hit points; and nothing of a battle outlives its scene.
#include <random>

#include "EndTestSupport.h"
#include "PauseChooseLayer.h"
#include "StarItem.h"
#include "Tower.h"
#include "TowerSelectorItem.h"
#include "TowerSelectorItemLayer.h"
#include "TowerUpgradeItem.h"
#include "TowerUpgradeItemLayer.h"
#include "Treasure.h"

USING_NS_CC;
using namespace endtest;

namespace {

// The four fixture levels; newBattle draws an index from 0 to 3, one per entry.
const int kLevels[] = {1001, 1002, 1003, 1004};

// Converts the node's position from its parent's space to world space, so a button nested in
// layers is tapped where it is drawn. The node must have a parent.
CCPoint canvasPosition(CCNode* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

// Full hit points give 3 stars, less than half (integer division) give 1, anything else 2. With
// maxHp 4: hp 4 gives 3, hp 1 is below 2 and gives 1, and hp 2 or 3 give 2. With maxHp 3 the half
// is 1, so hp 1 already gives 2.
int expectedStars(int hp, int maxHp) {
    if (hp == maxHp) return 3;
    if (hp < maxHp / 2) return 1;
    return 2;
}

// One parameter set: the generator's seed, and whether each frame's time is drawn at random
// instead of fixed at 1/64 s.
struct SoakCase {
    unsigned int seed;
    bool randomDt;
};

void PrintTo(const SoakCase& c, std::ostream* os) { *os << "seed " << c.seed << (c.randomDt ? ", random dt" : ""); }

}  // namespace

class PauseSoakTest : public EndTest, public ::testing::WithParamInterface<SoakCase> {
protected:
    const char* fixtureSet() const override { return "core"; }

    // Reseeding makes each case replay the same battles and actions. ASSERTs inside check() and
    // newBattle() only leave those helpers, so the loop tests HasFailure() to stop at the first
    // failed frame.
    void run(float gameSeconds) {
        m_rng.seed(GetParam().seed);
        float elapsed = 0;
        newBattle();
        while (elapsed < gameSeconds && !HasFailure()) {
            act();
            // A drawn frame time lies between 1/120 and 1/15 s. At the fixed 1/64 s, 400 game
            // seconds take 25600 frames.
            float dt = GetParam().randomDt ? std::uniform_real_distribution<float>(1.0f / 120, 1.0f / 15)(m_rng)
                                           : 1.0f / 64;
            TestHooks::step(dt, 1);
            elapsed += dt;
            ++m_frame;
            check();
        }
    }

    void newBattle() {
        int level = kLevels[std::uniform_int_distribution<int>(0, 3)(m_rng)];
        // Tang Seng starts with 1 to 4 hit points, and the first-open flag is set in about one
        // battle in ten.
        int hp = std::uniform_int_distribution<int>(1, 4)(m_rng);
        defaults()->setBoolForKey("ISFIRSTOPENGAMESCENE", std::uniform_int_distribution<int>(0, 9)(m_rng) == 0);
        m_scene = startBattle(level, hp);
        ASSERT_NE(nullptr, m_scene) << "level " << level;
        // Forgetting the last panel makes the first panel of the new battle count as new in
        // check().
        m_panel = nullptr;
        ++m_battles;
    }

    // The scene was replaced (a return or next): every battle object must go with it.
    void leftBattle() {
        m_scene = nullptr;
        m_panel = nullptr;
        // Two frames are stepped before the live counts are taken. After them nothing of the old
        // battle may be alive and the director may not be left paused. A new battle starts at
        // once, so m_scene is set again before the next check().
        TestHooks::step(1.0f / 64, 2);
        EXPECT_EQ(0u, CCObject::liveObjectCountOf<GameScene>()) << "frame " << m_frame;
        EXPECT_EQ(0u, CCObject::liveObjectCountOf<BattleEndLayer>());
        EXPECT_EQ(0u, CCObject::liveObjectCountOf<StarItem>());
        EXPECT_EQ(0u, CCObject::liveObjectCountOf<PauseChooseLayer>());
        EXPECT_EQ(0u, CCObject::liveObjectCountOf<Enemy>());
        EXPECT_EQ(0u, CCObject::liveObjectCountOf<Tower>());
        EXPECT_EQ(0u, CCObject::liveObjectCountOf<Treasure>());
        EXPECT_FALSE(CCDirector::sharedDirector()->isPaused());
        ++m_leaves;
        newBattle();
    }

    void act() {
        std::uniform_int_distribution<int> percent(0, 99);
        // While the focus is away, nothing else is done. The counter drops once a frame, and focus
        // returns on the frame it reaches zero.
        if (m_focusAway > 0) {
            // Nobody touches a window without focus.
            if (--m_focusAway == 0) CCDesktopLifecycle::sharedLifecycle()->focusGained();
            return;
        }
        // About 8 frames in 100 act, and choice then picks the action. Choices 0 to 3 take the
        // focus away for 1 to 60 frames.
        if (percent(m_rng) >= 8) return;
        int choice = percent(m_rng);
        if (choice < 4) {
            CCDesktopLifecycle::sharedLifecycle()->focusLost();
            m_focusAway = std::uniform_int_distribution<int>(1, 60)(m_rng);
            return;
        }
        // The panel goes before the menu. Choices 4 to 49 restart and 50 to 74 return. Choices 75
        // to 89 go to the next level only on a win, so on a loss 75 to 99 all tap a tile.
        if (BattleEndLayer* panel = m_scene->getBattleEndLayer()) {
            bool win = panel->isWin();
            if (choice < 50) {
                tap(win ? kWinRestart : kLossRestart);
                // A restart does not go through leftBattle, so m_scene is kept and check() reads
                // it again on the next frame.
                ++m_restarts;
            } else if (choice < 75) {
                tap(win ? kWinReturn : kLossReturn);
                leftBattle();
            } else if (win && choice < 90) {
                tap(kWinNext);
                leftBattle();
            } else {
                tapRandomTile();  // the panel takes it
            }
            return;
        }
        if (m_scene->getPauseLayer()) {
            // With the menu up: 4 to 24 continue, 25 to 39 close, 40 to 59 restart, 60 to 67
            // return, and 68 to 99 tap a tile.
            if (choice < 40) {
                tap(choice < 25 ? kContinueButton : kCloseButton);
            } else if (choice < 60) {
                tap(kRestartButton);
                ++m_restarts;
            } else if (choice < 68) {
                tap(kReturnButton);
                leftBattle();
            } else {
                tapRandomTile();  // the menu takes it
            }
            return;
        }
        if (choice < 35) {
            tapRandomTile();
        } else if (choice < 50) {
            tapMenuButton();
        } else if (choice < 60) {
            tapRandomOf(m_scene->getTowers());
        } else if (choice < 68) {
            tapRandomOf(m_scene->getEnemies());
        } else if (choice < 72) {
            tapRandomOf(m_scene->getTreasures());
        } else if (choice < 78) {
            tap(kSpeedButton);
        } else if (choice < 86) {
            hurtRandomEnemy();
        } else if (choice < 90) {
            m_scene->hurtTangSeng();  // as an arrival does
        } else {
            tap(kPauseButton);
            ++m_pauses;
        }
    }

    void tapRandomTile() {
        // A grid of 12 by 8 tiles of 160 points, tapped at their centres: column 0 at 80, column
        // 11 at 1840, row 7 at 1200.
        int column = std::uniform_int_distribution<int>(0, 11)(m_rng);
        int row = std::uniform_int_distribution<int>(0, 7)(m_rng);
        TestHooks::tap(column * 160.0f + 80, row * 160.0f + 80);
    }

    void tapRandomOf(CCArray* nodes) {
        // Empty arrays are skipped. The node's own position is tapped as it stands, without the
        // conversion done by canvasPosition.
        if (nodes->count() == 0) return;
        int i = std::uniform_int_distribution<int>(0, (int)nodes->count() - 1)(m_rng);
        tap(static_cast<CCNode*>(nodes->objectAtIndex(i))->getPosition());
    }

    void tapMenuButton() {
        TowerSelectorItemLayer* build = m_scene->getTowerSelectorItemLayer();
        TowerUpgradeItemLayer* upgrade = m_scene->getTowerUpgradeItemLayer();
        // A shown build menu with items gets its first item. Otherwise an upgrade menu holding a
        // tower gets sell with chance 1/3 and upgrade with chance 2/3. With neither, nothing is
        // tapped.
        if (build->isShown() && build->getItems()->count() > 0) {
            tap(canvasPosition(static_cast<TowerSelectorItem*>(build->getItems()->objectAtIndex(0))->getButton()));
        } else if (upgrade->getTower()) {
            bool sell = std::uniform_int_distribution<int>(0, 2)(m_rng) == 0;
            tap(canvasPosition(sell ? upgrade->getSaleItem()->getButton() : upgrade->getUpgradeItem()->getButton()));
        }
    }

    void hurtRandomEnemy() {
        CCArray* enemies = m_scene->getEnemies();
        if (enemies->count() == 0) return;
        int i = std::uniform_int_distribution<int>(0, (int)enemies->count() - 1)(m_rng);
        Enemy* enemy = static_cast<Enemy*>(enemies->objectAtIndex(i));
        // Dead enemies are skipped; live ones take 5 to 60 damage.
        if (enemy->isAlive()) enemy->hurt(std::uniform_int_distribution<int>(5, 60)(m_rng), 4);
    }

    void check() {
        GameScene* s = m_scene;
        ASSERT_NE(nullptr, s);
        const std::string at = "frame " + std::to_string(m_frame) + ", battle " + std::to_string(m_battles);
        ASSERT_GE(s->getGold(), 0) << at;
        int hp = s->getTangSeng()->getHp();
        int maxHp = s->getTangSeng()->getMaxHp();
        ASSERT_TRUE(hp >= 0 && hp <= maxHp) << at;

        int panels = countBattleEndLayers(s);
        int menus = countNodes<PauseChooseLayer>(s);
        ASSERT_LE(panels, 1) << at;
        ASSERT_LE(menus, 1) << at;
        // The panel is shown exactly when the battle has ended, and the scene's own pointers must
        // agree with the node counts.
        ASSERT_EQ(s->isBattleEnded(), panels == 1) << at;
        ASSERT_EQ(panels == 1, s->getBattleEndLayer() != nullptr) << at;
        ASSERT_EQ(menus == 1, s->getPauseLayer() != nullptr) << at;
        ASSERT_FALSE(s->isBattleEnded() && menus == 1) << at << ": a menu over the panel";

        BattleEndLayer* panel = s->getBattleEndLayer();
        bool defeatShown = panel && !panel->isWin();
        bool menuOpen = s->getPauseLayer() && s->getPauseLayer()->isOpened();
        // A win panel does not pause the director. Only a shown defeat, a menu that reports itself
        // opened, or focus still away may pause it, so a menu still opening must leave the
        // director running.
        ASSERT_EQ(defeatShown || menuOpen || m_focusAway > 0, CCDirector::sharedDirector()->isPaused()) << at;

        // A panel is counted once, by its pointer. m_panel is cleared on frames without a panel,
        // so the panel after a restart counts again.
        if (panel && panel != m_panel) {
            // A new panel: one per battle end, with the stars of the hit points left.
            m_panel = panel;
            if (panel->isWin()) {
                ++m_victories;
                // Stars are checked against the hit points read on the frame the panel first
                // appears.
                ASSERT_EQ(expectedStars(hp, maxHp), panel->getStars()) << at;
                ASSERT_GE(hp, 1) << at;
                ASSERT_EQ(0u, s->getEnemies()->count()) << at;
            } else {
                ++m_defeats;
                ASSERT_EQ(0, hp) << at;
            }
        }
        if (!panel) m_panel = nullptr;

        // The arrays mirror the tree.
        ASSERT_EQ(s->getEnemies()->count(), s->getEnemyLayer()->getChildrenCount()) << at;
        ASSERT_EQ(s->getTowers()->count(), s->getTowerLayer()->getChildrenCount()) << at;
        ASSERT_EQ(s->getTreasures()->count(), s->getTreasureLayer()->getChildrenCount()) << at;
    }

    std::mt19937 m_rng;
    // The battle under test. It is null only inside leftBattle, between clearing it and newBattle.
    GameScene* m_scene = nullptr;
    BattleEndLayer* m_panel = nullptr;
    int m_frame = 0;
    // Frames left with the focus away. While it is above zero, the director must be paused.
    int m_focusAway = 0;
    int m_battles = 0;
    // Counts of the paths taken; the test demands each of them except m_battles to be above zero.
    int m_leaves = 0;
    int m_restarts = 0;
    int m_pauses = 0;
    int m_victories = 0;
    int m_defeats = 0;
};

TEST_P(PauseSoakTest, InvariantsHoldEveryFrame) {
    run(400.0f);
    // The counts are written as test properties into the gtest report.
    RecordProperty("battles", m_battles);
    RecordProperty("pauses", m_pauses);
    RecordProperty("victories", m_victories);
    RecordProperty("defeats", m_defeats);
    // The seeds are chosen so that every path is taken.
    EXPECT_GT(m_pauses, 0);
    EXPECT_GT(m_restarts, 0);
    EXPECT_GT(m_leaves, 0);
    EXPECT_GT(m_victories, 0);
    EXPECT_GT(m_defeats, 0);
}

// Four cases, alternating fixed and random frame times.
INSTANTIATE_TEST_SUITE_P(Seeds, PauseSoakTest,
                         ::testing::Values(SoakCase{1, false}, SoakCase{2, true}, SoakCase{3, false},
                                           SoakCase{4, true}));
