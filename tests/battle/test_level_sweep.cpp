// The shipped levels of chapter 1, played by the scripted player on difficulty 1, are won:
// the content's balance measured by a fixed rule (the full sweep is tools/sweep).
#include <gtest/gtest.h>

#include "GameManager.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "ScriptedPlayer.h"
#include "TestSupport.h"

namespace {

// Game time a chapter-1 battle may take before it counts as stuck.
const int kMaxFrames = 64 * 60 * 20;

std::vector<int> chapterOneLevels() {
    std::vector<int> ids;
    PTBigLevel* big = (GameManager::sharedGameManager(), PTLevelManager::sharedPTLevelManager())->findBigLevel(1);
    for (int i = 0; big && i < big->getLittleLevelCount(); ++i) ids.push_back(big->getLittleLevel(i)->getLittleLevelID());
    return ids;
}

class LevelSweepTest : public EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelSweepTest, ScriptedPlayerWinsOnDifficultyOne) {
    ScriptedBattleResult result = playScriptedBattle(GetParam(), 1, 1, kMaxFrames);
    ASSERT_TRUE(result.setUp) << "level " << GetParam() << " could not be set up";
    EXPECT_TRUE(result.ended) << "level " << GetParam() << " still running after " << result.gameTime << " s";
    EXPECT_TRUE(result.won) << sweepTableRow(result) << "builds " << result.builds << ", upgrades " << result.upgrades;
    // A victory on the shipped data is never empty-handed: the player had to build.
    EXPECT_GT(result.builds, 0);
}

INSTANTIATE_TEST_SUITE_P(ChapterOne, LevelSweepTest, ::testing::ValuesIn(chapterOneLevels()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
