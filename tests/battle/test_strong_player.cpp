// The sweep's stronger player (tools/sweep/StrongPlayer.h) on a few shipped levels: its search
// wins them and does at least as well as the fixed rule of ScriptedPlayer, and a battle it
// plays repeats exactly. The full sweep over every level, difficulty and seed is the build
// target sweep_strong.
#include <gtest/gtest.h>

#include "GameManager.h"
#include "ScriptedPlayer.h"
#include "StrongPlayer.h"
#include "TestSupport.h"

namespace {

const int kMaxFrames = 64 * 60 * 30;

struct Battle {
    int level;
    int difficulty;
};

class StrongPlayerTest : public EngineTest {};

TEST_F(StrongPlayerTest, SearchWinsAndBeatsTheFixedRule) {
    const Battle battles[] = {{2010, 3}};
    for (const Battle& b : battles) {
        GameManager::sharedGameManager();
        StrongSearchResult strong = searchStrongBattle(b.level, b.difficulty, 1, kMaxFrames, false);
        cc::TestHooks::resetEngine();
        ScriptedBattleResult naive = playScriptedBattle(b.level, b.difficulty, 1, kMaxFrames);
        cc::TestHooks::resetEngine();
        EXPECT_TRUE(strong.best.setUp) << b.level;
        EXPECT_TRUE(strong.best.won) << b.level << " d" << b.difficulty << ": best " << strong.bestStrategy << " "
                                     << strong.best.hp << "/" << strong.best.maxHp;
        EXPECT_GT(strong.best.builds, 0) << b.level;
        EXPECT_GE(strong.best.hp, naive.won ? naive.hp : 0) << b.level << " d" << b.difficulty;
        EXPECT_GE(strong.tried, 1);
    }
}

TEST_F(StrongPlayerTest, BattleRepeatsWithTheSameSeed) {
    GameManager::sharedGameManager();
    StrongStrategy strategy;
    strategy.name = "test";
    strategy.towers = StrongPlayer::buildableTowers(1003);
    ASSERT_FALSE(strategy.towers.empty());
    StrongBattleResult first = playStrongBattle(1003, 2, 7, strategy, kMaxFrames);
    cc::TestHooks::resetEngine();
    StrongBattleResult second = playStrongBattle(1003, 2, 7, strategy, kMaxFrames);
    EXPECT_TRUE(first.ended);
    EXPECT_EQ(first.hp, second.hp);
    EXPECT_EQ(first.builds, second.builds);
    EXPECT_EQ(first.upgrades, second.upgrades);
    EXPECT_EQ(first.gameTime, second.gameTime);
}

TEST_F(StrongPlayerTest, RunStopsAtTheHitPointBound) {
    // A player that builds nothing loses a hit point to every enemy that reaches the goal:
    // unbounded, the battle runs on to a defeat; bounded, the run stops on the frame its hit
    // points fall to the bound, with the battle still going.
    const int kBound = 7;
    const Battle battle = {1001, 1};
    GameManager::sharedGameManager();
    StrongStrategy idle;
    idle.name = "builds nothing";
    idle.treasures = false;

    StrongBattleResult unbounded = playStrongBattle(battle.level, battle.difficulty, 1, idle, kMaxFrames);
    cc::TestHooks::resetEngine();
    ASSERT_TRUE(unbounded.setUp);
    ASSERT_GT(unbounded.maxHp, kBound);
    ASSERT_TRUE(unbounded.ended) << "the battle must lose its hit points for the bound to be reached";
    ASSERT_EQ(unbounded.hp, 0);
    EXPECT_FALSE(unbounded.aborted);

    StrongBattleResult bounded = playStrongBattle(battle.level, battle.difficulty, 1, idle, kMaxFrames, kBound);
    cc::TestHooks::resetEngine();
    ASSERT_TRUE(bounded.setUp);
    EXPECT_TRUE(bounded.aborted);
    EXPECT_FALSE(bounded.ended);
    EXPECT_FALSE(bounded.won);
    EXPECT_EQ(bounded.hp, kBound) << "stopped on the first frame at the bound, not later";
    EXPECT_LT(bounded.gameTime, unbounded.gameTime);
    EXPECT_EQ(bounded.builds, 0);
}

}  // namespace
