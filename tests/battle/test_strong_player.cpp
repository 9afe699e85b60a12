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
    // A tower type alone is stopped at its first lost hit point: the run ends there, not
    // as a defeat with 0 left.
    GameManager::sharedGameManager();
    StrongStrategy strategy;
    strategy.name = "alone 113";
    strategy.towers = {113};
    StrongBattleResult r = playStrongBattle(3002, 3, 1, strategy, kMaxFrames, 9);
    ASSERT_TRUE(r.setUp);
    if (r.aborted) {
        EXPECT_EQ(r.hp, 9);
        EXPECT_FALSE(r.won);
    } else {
        EXPECT_EQ(r.hp, r.maxHp);  // never hurt: it ran to the end at full hp
    }
}

}  // namespace
