// The battle-end panel: what a victory saves (stars, the next level, chapter or difficulty)
// and uploads, where its buttons lead, and the timing of its stars and score; a defeat saves
// and uploads nothing.
#include <fstream>
#include <sstream>

#include "CCArmature.h"
#include "CCLabelAtlas.h"
#include "DifficultScene.h"
#include "EndTestSupport.h"
#include "LittlelevelScene.h"
#include "MainScene.h"
#include "PTMap.h"
#include "StarItem.h"
#include "TowerSelectorItemLayer.h"
#include "Treasure.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;
using namespace endtest;

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int failingCreate(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; }

}  // namespace

class BattleEndTest : public EndTest {
protected:
    // A panel made as the battle makes it, over a running scene of its own.
    BattleEndLayer* showPanel(bool win, int levelId, int stars, int points) {
        CCLayer* holder = CCLayer::create();
        if (CCDirector::sharedDirector()->getRunningScene()) {
            CCScene* scene = CCScene::create();
            scene->addChild(holder);
            CCDirector::sharedDirector()->replaceScene(scene);
            TestHooks::step(1.0f / 64, 1);
        } else {
            runScene(holder);
        }
        BattleEndLayer* panel = BattleEndLayer::create(win, levelId, stars, points);
        if (!panel) return nullptr;
        panel->setPosition(ccp(960, 640));
        holder->addChild(panel, 13);
        return panel;
    }
    // Level 1005 as the progress level, its battle started with 10 hit points and won with
    // `hpLeft` of them left, stepped by `dt`.
    void winAtTheProgressLevel(int hpLeft, GameScene** scene, float dt = 1.0f / 64) {
        setProgress(1005);
        *scene = startBattle(1005, 10);
        ASSERT_NE(nullptr, *scene);
        ASSERT_GT(winWithHp(*scene, hpLeft, dt), 0);
    }
    // A battle of level 1005 started with one hit point and lost by one hit on the figure once
    // the enemy is on the field.
    void loseOneHpBattle(GameScene** scene) {
        *scene = startBattle(1005, 1);
        ASSERT_NE(nullptr, *scene);
        ASSERT_NE(nullptr, waitForEnemy(*scene));
        (*scene)->hurtTangSeng();
        ASSERT_GT(stepUntil([&] { return (*scene)->isBattleEnded(); }, 10), 0);
    }
    // Presses a button, then lets the scene switch happen.
    static void press(const CCPoint& p) {
        tap(p);
        TestHooks::step(1.0f / 64, 1);
    }
};

// ---- Saves and routes -------------------------------------------------------------------

struct WinCase {
    const char* name;
    int difficulty;
    int progress;
    int levelId;
    int stars;
    // What the win opens and what stays.
    const char* flag;  // "little", "big", "difficulty", "finished", "replay"
    int progressAfter;
    int openedRow;     // difficulty table row that becomes 4 (0: none)
    int openedTable;
    // Where return goes: 'L' the level choice of returnLevel, 'M' the chapters, 'D' the difficulties.
    char returnTo;
    int returnLevel;
};

void PrintTo(const WinCase& c, std::ostream* os) { *os << c.name; }

class BattleEndSaves : public BattleEndTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(BattleEndSaves, TheWinIsSavedAndReturnLeadsOn) {
    const WinCase& c = GetParam();
    gm->setDifficulty(c.difficulty);
    if (c.difficulty >= 2) defaults()->setBoolForKey("DIFFICULTLEVEL2", true);
    if (c.difficulty >= 3) defaults()->setBoolForKey("DIFFICULTLEVEL3", true);
    setProgress(c.progress);
    // Every level up to the progress level is open in its table.
    if (c.progress >= 1001) {
        ASSERT_TRUE(sql("UPDATE star" + std::to_string(c.difficulty) + " SET starCount = 4 WHERE levelID <= " +
                        std::to_string(c.progress)));
    }
    ASSERT_NE(nullptr, littleLevel(c.levelId));
    littleLevel(c.levelId)->addChosenTower(101);

    BattleEndLayer* panel = showPanel(true, c.levelId, c.stars, 20);
    ASSERT_NE(nullptr, panel);
    const std::string flag = c.flag;
    EXPECT_EQ(flag == "little", panel->isOpenedLittleLevel());
    EXPECT_EQ(flag == "big", panel->isOpenedBigLevel());
    EXPECT_EQ(flag == "difficulty", panel->isOpenedDifficulty());
    EXPECT_EQ(flag == "finished", panel->isFinishedLastLevel());
    EXPECT_EQ(flag == "replay", panel->isReplayedLevel());
    EXPECT_TRUE(panel->isSaved());
    EXPECT_EQ(std::to_string(c.stars), row(c.difficulty, c.levelId));
    EXPECT_EQ(c.progressAfter, gm->getUnlockedLittleLevel());
    static const char* const keys[] = {"DIFFICULTLEVEL1LITTLELEVEL", "DIFFICULTLEVEL2LITTLELEVEL",
                                       "DIFFICULTLEVEL3LITTLELEVEL"};
    EXPECT_EQ(c.progressAfter, defaults()->getIntegerForKey(keys[c.difficulty - 1], -1));
    if (c.openedRow) {
        EXPECT_EQ("4", row(c.openedTable, c.openedRow));
    }
    EXPECT_EQ(1, SimpleAudioEngine::countCalls("playEffect", "music/secceed.mp3"));
    ASSERT_NE(nullptr, panel->getNextMenu());

    press(kWinReturn);
    switch (c.returnTo) {
        case 'L': {
            LittlelevelScene* choice = runningLayer<LittlelevelScene>();
            ASSERT_NE(nullptr, choice);
            EXPECT_EQ(c.returnLevel, choice->getLevelId());
            EXPECT_FALSE(choice->isOpenChoose());
            break;
        }
        case 'M': EXPECT_NE(nullptr, runningLayer<MainScene>()); break;
        case 'D': EXPECT_NE(nullptr, runningLayer<DifficultScene>()); break;
    }
    // Return clears the level's chosen towers.
    EXPECT_EQ(0, littleLevel(c.levelId)->getChosenTowerCount());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BattleEndSaves,
    ::testing::Values(
        // The progress level of a chapter of 15.
        WinCase{"NextLittleLevel", 1, 1005, 1005, 3, "little", 1006, 1006, 1, 'L', 1006},
        // The last level of chapter 1 opens chapter 2.
        WinCase{"NextChapter", 1, 1015, 1015, 2, "big", 2001, 2001, 1, 'M', 0},
        // The last level of the last chapter opens the next difficulty.
        WinCase{"NextDifficulty", 1, 4030, 4030, 1, "difficulty", 4030, 1001, 2, 'D', 0},
        WinCase{"HardestDifficulty", 2, 4030, 4030, 3, "difficulty", 4030, 1001, 3, 'D', 0},
        WinCase{"LastLevelOfAll", 3, 4030, 4030, 3, "finished", 4030, 0, 0, 'D', 0},
        // A replay below the progress level opens nothing; return goes to the level after it,
        // or to the chapters after the last level of a chapter.
        WinCase{"Replay", 1, 1008, 1005, 2, "replay", 1008, 0, 0, 'L', 1006},
        WinCase{"ReplayOfAChapterEnd", 1, 2003, 1015, 2, "replay", 2003, 0, 0, 'M', 0},
        // A lagging or missing progress never opens a level the catalogue does not have: the
        // won level itself is the base.
        WinCase{"ProgressZero", 1, 0, 1005, 3, "little", 1006, 1006, 1, 'L', 1006},
        WinCase{"ProgressBelowAChapterEnd", 1, 1001, 1015, 3, "big", 2001, 2001, 1, 'M', 0},
        WinCase{"ProgressBelowInChapterTwo", 1, 1003, 2007, 3, "little", 2008, 2008, 1, 'L', 2008}),
    [](const ::testing::TestParamInfo<WinCase>& info) { return std::string(info.param.name); });

TEST_F(BattleEndTest, NextOpensTheTowerChoiceOfTheNewLevelAndKeepsTheChosenTowers) {
    setProgress(1005);
    littleLevel(1005)->addChosenTower(101);
    ASSERT_NE(nullptr, showPanel(true, 1005, 3, 20));
    press(kWinNext);
    LittlelevelScene* choice = runningLayer<LittlelevelScene>();
    ASSERT_NE(nullptr, choice);
    EXPECT_EQ(1006, choice->getLevelId());
    EXPECT_TRUE(choice->isOpenChoose());
    EXPECT_EQ(1, littleLevel(1005)->getChosenTowerCount());
}

TEST_F(BattleEndTest, NextAfterAChapterEndActsAsReturn) {
    setProgress(1015);
    littleLevel(1015)->addChosenTower(101);
    ASSERT_NE(nullptr, showPanel(true, 1015, 3, 20));
    press(kWinNext);
    EXPECT_NE(nullptr, runningLayer<MainScene>());
    EXPECT_EQ(0, littleLevel(1015)->getChosenTowerCount());
}

// Winning the very last level again changes no key and no row of the next difficulty; only
// its own row takes the new stars.
TEST_F(BattleEndTest, TheLastLevelWonAgainOpensNothingNew) {
    setProgress(4030);
    ASSERT_NE(nullptr, showPanel(true, 4030, 3, 20));
    EXPECT_TRUE(defaults()->getBoolForKey("DIFFICULTLEVEL2", false));
    EXPECT_EQ(1001, defaults()->getIntegerForKey("DIFFICULTLEVEL2LITTLELEVEL", -1));
    // The player goes on in difficulty 2.
    ASSERT_TRUE(sql("UPDATE star2 SET starCount = 2 WHERE levelID = 1001"));
    defaults()->setIntegerForKey("DIFFICULTLEVEL2LITTLELEVEL", 1002);
    defaults()->flush();

    BattleEndLayer* again = showPanel(true, 4030, 1, 20);
    ASSERT_NE(nullptr, again);
    EXPECT_TRUE(again->isOpenedDifficulty());
    EXPECT_EQ("3", row(1, 4030)) << "the better stars of the first win stay";
    EXPECT_EQ("2", row(2, 1001));
    EXPECT_EQ(1002, defaults()->getIntegerForKey("DIFFICULTLEVEL2LITTLELEVEL", -1));
}

// Opening a level never overwrites a won row (a key lost while star.db kept the record).
TEST_F(BattleEndTest, OpeningKeepsTheStarsOfAWonLevel) {
    setProgress(1005);
    ASSERT_TRUE(sql("UPDATE star1 SET starCount = 2 WHERE levelID = 1006"));
    BattleEndLayer* panel = showPanel(true, 1005, 3, 20);
    ASSERT_NE(nullptr, panel);
    EXPECT_TRUE(panel->isOpenedLittleLevel());
    EXPECT_EQ("3", row(1, 1005));
    EXPECT_EQ("2", row(1, 1006));
}

// A star database that cannot be written is logged; the panel, the stars and the keys still work.
TEST_F(BattleEndTest, AnUnwritableDatabaseStillShowsThePanelAndOpensTheLevel) {
    setProgress(1005);
    const std::string rowBefore = row(1, 1005);
    ProgressStore::sharedProgressStore()->setReadWriteOpenBlocked(true);
    TestHooks::startCapturingLog();
    BattleEndLayer* panel = showPanel(true, 1005, 2, 20);
    ProgressStore::sharedProgressStore()->setReadWriteOpenBlocked(false);
    ASSERT_NE(nullptr, panel);
    EXPECT_FALSE(panel->isSaved());
    EXPECT_TRUE(panel->isOpenedLittleLevel());
    EXPECT_EQ(1006, defaults()->getIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL", -1));
    EXPECT_TRUE(TestHooks::logContains("not saved"));
    EXPECT_EQ(rowBefore, row(1, 1005));
    EXPECT_EQ("0", row(1, 1006));
    TestHooks::step(1.0f / 64, 64);
    EXPECT_EQ(2u, panel->getStarItems().size());
    EXPECT_NE(nullptr, panel->getStarEffect());
}

// ---- Through the battle -----------------------------------------------------------------

// A replay with fewer stars overwrites the record, and below the progress level the points
// sent are 5.
TEST_F(BattleEndTest, AReplayWithFewerStarsKeepsTheBetterRowAndUploadsFivePoints) {
    nettest::RawHttpPeer peer(nettest::httpReply("200 OK", "{\"code\":\"0\"}"));
    useServerPort(peer.port());
    setProgress(1006);
    ASSERT_TRUE(sql("UPDATE star1 SET starCount = 3 WHERE levelID = 1005"));
    GameScene* scene = startBattle(1005, 10);
    ASSERT_NE(nullptr, scene);
    ASSERT_GT(winWithHp(scene, 4), 0);
    BattleEndLayer* panel = scene->getBattleEndLayer();
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(1, panel->getStars());
    EXPECT_FLOAT_EQ(5.0f, panel->getPoints());
    EXPECT_TRUE(panel->isReplayedLevel());
    EXPECT_EQ("3", row(1, 1005)) << "the panel shows the stars of this win; the record keeps the best";
    EXPECT_EQ(1006, gm->getUnlockedLittleLevel());
    ASSERT_TRUE(nettest::pumpUntil([&] { return !peer.requestLines().empty(); }, 10));
    TestHooks::step(1.0f / 64, 30);
    std::vector<std::string> lines = peer.requestLines();
    ASSERT_EQ(1u, lines.size()) << "one upload per win";
    EXPECT_EQ("5", nettest::queryValue(lines[0], "integral"));
}

TEST_F(BattleEndTest, AWinOfTheProgressLevelUploadsItsPoints) {
    nettest::RawHttpPeer peer(nettest::httpReply("200 OK", "{\"code\":\"0\"}"));
    useServerPort(peer.port());
    GameScene* scene = nullptr;
    ASSERT_NO_FATAL_FAILURE(winAtTheProgressLevel(8, &scene));
    ASSERT_NE(nullptr, scene->getBattleEndLayer());
    EXPECT_EQ(2, scene->getBattleEndLayer()->getStars());
    EXPECT_EQ(8, gm->getUpdateIntegral());
    ASSERT_TRUE(nettest::pumpUntil([&] { return !peer.requestLines().empty(); }, 10));
    EXPECT_EQ("8", nettest::queryValue(peer.requestLines()[0], "integral"));
    EXPECT_EQ("2", row(1, 1005));
    EXPECT_EQ("4", row(1, 1006));
}

// When no thread can be started the upload is logged and skipped; the panel and the saves
// are there all the same.
TEST_F(BattleEndTest, AnUploadThatCannotStartIsLoggedAndTheWinIsSaved) {
    setProgress(1005);
    GameScene* scene = startBattle(1005, 10);
    ASSERT_NE(nullptr, scene);
    Enemy* enemy = waitForEnemy(scene);
    ASSERT_NE(nullptr, enemy);
    TestHooks::startCapturingLog();
    ThreadBase::setCreateFunctionForTesting(&failingCreate);
    enemy->hurt(100000, 4);
    ASSERT_GT(stepUntil([&] { return scene->isBattleEnded(); }, 400), 0);
    ThreadBase::setCreateFunctionForTesting(nullptr);
    ASSERT_NE(nullptr, scene->getBattleEndLayer());
    EXPECT_TRUE(scene->getBattleEndLayer()->isWin());
    EXPECT_TRUE(TestHooks::logContains("UpdateIntegral"));
    EXPECT_EQ("3", row(1, 1005));
    EXPECT_EQ(1006, defaults()->getIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL", -1));
    TestHooks::step(1.0f / 64, 64);
    EXPECT_EQ(3u, scene->getBattleEndLayer()->getStarItems().size());
}

TEST_F(BattleEndTest, ADefeatSavesNothingUploadsNothingAndShowsARedZero) {
    setProgress(1005);
    UpdateIntegral* lastUpload = DownLoadManager::sharedDownLoadManager()->getUpdateIntegralCall();
    int integral = gm->getUpdateIntegral();
    const std::string before = fileBytes(dbPath());
    ASSERT_FALSE(before.empty());
    GameScene* scene = nullptr;
    ASSERT_NO_FATAL_FAILURE(loseOneHpBattle(&scene));
    BattleEndLayer* panel = scene->getBattleEndLayer();
    ASSERT_NE(nullptr, panel);
    EXPECT_FALSE(panel->isWin());
    EXPECT_TRUE(CCDirector::sharedDirector()->isPaused());
    EXPECT_EQ("0", std::string(panel->getScoreLabel()->getString()));
    EXPECT_EQ(255, panel->getScoreLabel()->getColor().r);
    EXPECT_EQ(0, panel->getScoreLabel()->getColor().g);
    EXPECT_EQ(nullptr, panel->getNextMenu());
    EXPECT_TRUE(panel->getStarItems().empty());
    EXPECT_EQ(1, SimpleAudioEngine::countCalls("playEffect", "music/failure2.mp3"));
    EXPECT_EQ(0, SimpleAudioEngine::countCalls("playEffect", "music/secceed.mp3"));
    EXPECT_EQ(before, fileBytes(dbPath()));
    EXPECT_EQ(lastUpload, DownLoadManager::sharedDownLoadManager()->getUpdateIntegralCall());
    EXPECT_EQ(integral, gm->getUpdateIntegral());
    EXPECT_EQ(1005, gm->getUnlockedLittleLevel());

    // Return resumes the director and goes back to the level's choice.
    littleLevel(1005)->addChosenTower(101);
    press(kLossReturn);
    EXPECT_FALSE(CCDirector::sharedDirector()->isPaused());
    LittlelevelScene* choice = runningLayer<LittlelevelScene>();
    ASSERT_NE(nullptr, choice);
    EXPECT_EQ(1005, choice->getLevelId());
    EXPECT_EQ(0, littleLevel(1005)->getChosenTowerCount());
}

TEST_F(BattleEndTest, ThePanelsRestartReplaysTheBattle) {
    setProgress(1005);
    GameScene* scene = nullptr;
    ASSERT_NO_FATAL_FAILURE(loseOneHpBattle(&scene));
    int musicStarts = SimpleAudioEngine::countCalls("playBackgroundMusic");
    tap(kLossRestart);
    // The replay from the panel runs without music.
    EXPECT_EQ(musicStarts, SimpleAudioEngine::countCalls("playBackgroundMusic"));
    EXPECT_FALSE(CCDirector::sharedDirector()->isPaused());
    EXPECT_FALSE(scene->isBattleEnded());
    EXPECT_EQ(nullptr, scene->getBattleEndLayer());
    TestHooks::step(1.0f / 64, 2);
    EXPECT_EQ(0, countBattleEndLayers(scene));
    EXPECT_EQ(1, scene->getTangSeng()->getHp());
    // The replay is a battle like the first: the enemy comes on the 321st update.
    EXPECT_EQ(321 - 2, stepUntil([&] { return scene->getEnemies()->count() > 0; }, 400));
    // Taps reach the field again.
    tap(kFreeTile);
    EXPECT_TRUE(scene->getTowerSelectorItemLayer()->isShown());
}

// A locked treasure that dies under the victory panel (the director keeps running) is back
// after the panel's replay, its cells taken again.
TEST_F(BattleEndTest, ATreasureDestroyedUnderThePanelIsBackAfterItsRestart) {
    setProgress(1005);
    GameScene* scene = startBattle(1005, 10);
    ASSERT_NE(nullptr, scene);
    Enemy* enemy = waitForEnemy(scene);
    ASSERT_NE(nullptr, enemy);
    ASSERT_EQ(1u, scene->getTreasures()->count());
    Treasure* treasure = static_cast<Treasure*>(scene->getTreasures()->objectAtIndex(0));
    tap(kTreasureCentre);
    ASSERT_EQ(treasure, scene->getLockedTarget());
    treasure->setHp(1);
    enemy->hurt(100000, 4);
    ASSERT_GT(stepUntil([&] { return scene->isBattleEnded(); }, 400), 0);
    treasure->hurt(10, 4);
    TestHooks::step(1.0f / 64, 150);
    EXPECT_TRUE(scene->getMap()->isTileFree(kTreasureCentre));

    tap(kWinRestart);
    EXPECT_FALSE(scene->isBattleEnded());
    EXPECT_EQ(nullptr, scene->getBattleEndLayer());
    ASSERT_EQ(1u, scene->getTreasures()->count());
    EXPECT_EQ(100, static_cast<Treasure*>(scene->getTreasures()->objectAtIndex(0))->getHp());
    EXPECT_FALSE(scene->getMap()->isTileFree(kTreasureCentre));
    TestHooks::step(1.0f / 64, 2);
    EXPECT_EQ(0, countBattleEndLayers(scene));
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<BattleEndLayer>());
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<StarItem>());
}

// Touches under the panel reach nothing: not the field, the tool bar or the treasure.
TEST_F(BattleEndTest, ThePanelTakesEveryTouchOutsideItsButtons) {
    GameScene* scene = nullptr;
    ASSERT_NO_FATAL_FAILURE(winAtTheProgressLevel(10, &scene));
    tap(kFreeTile);
    tap(kTreasureCentre);
    tap(kPauseButton);
    tap(kSpeedButton);
    EXPECT_FALSE(scene->getTowerSelectorItemLayer()->isShown());
    EXPECT_EQ(nullptr, scene->getLockedTarget());
    EXPECT_EQ(nullptr, scene->getPauseLayer());
    EXPECT_FLOAT_EQ(1.0f, scene->getGameSpeed());
}

// ---- Timing of the stars and the score ---------------------------------------------------

// Stars start on the 1st, 13th and 26th frame after the victory frame and land 0.2 s later
// (the 15th, 27th and 40th); the burst comes when the last earned star lands. The score
// reaches its points after points / 10 s and never goes past them.
TEST_F(BattleEndTest, StarsLandOneAfterAnotherAndTheScoreCountsUp) {
    GameScene* scene = nullptr;
    ASSERT_NO_FATAL_FAILURE(winAtTheProgressLevel(10, &scene));
    BattleEndLayer* panel = scene->getBattleEndLayer();
    ASSERT_NE(nullptr, panel);
    ASSERT_EQ(3, panel->getStars());
    ASSERT_FLOAT_EQ(20.0f, panel->getPoints());
    const std::vector<StarItem*>& stars = panel->getStarItems();
    ASSERT_EQ(3u, stars.size());
    for (StarItem* star : stars) EXPECT_FALSE(star->getWinArmature()->isVisible());

    int started[3] = {-1, -1, -1};
    int landed[3] = {-1, -1, -1};
    int effect = -1;
    int shows20 = -1;
    std::string lastScore;
    int lastChange = -1;
    for (int frame = 1; frame <= 300; ++frame) {
        TestHooks::step(1.0f / 64, 1);
        for (int i = 0; i < 3; ++i) {
            if (started[i] < 0 && stars[i]->getWinArmature()->isVisible()) started[i] = frame;
            if (landed[i] < 0 && stars[i]->hasLanded()) landed[i] = frame;
        }
        if (effect < 0 && panel->getStarEffect()) effect = frame;
        std::string score = panel->getScoreLabel()->getString();
        if (shows20 < 0 && score == "20") shows20 = frame;
        if (score != lastScore) lastChange = frame;
        lastScore = score;
        ASSERT_LE(std::stoi(score), 20) << "frame " << frame;
    }
    EXPECT_EQ(1, started[0]);
    EXPECT_EQ(13, started[1]);
    EXPECT_EQ(26, started[2]);
    EXPECT_EQ(15, landed[0]);
    EXPECT_EQ(27, landed[1]);
    EXPECT_EQ(40, landed[2]);
    EXPECT_EQ(40, effect);
    EXPECT_EQ(128, shows20);
    EXPECT_EQ(128, lastChange);
    for (StarItem* star : stars) {
        EXPECT_EQ(255, star->getStarSprite()->getOpacity());
        EXPECT_FLOAT_EQ(2.0f, star->getStarSprite()->getScale());
    }
    EXPECT_FALSE(CCDirector::sharedDirector()->isPaused());
}

TEST_F(BattleEndTest, TwoStarsBurstWhenTheSecondLands) {
    GameScene* scene = nullptr;
    ASSERT_NO_FATAL_FAILURE(winAtTheProgressLevel(9, &scene));
    BattleEndLayer* panel = scene->getBattleEndLayer();
    ASSERT_EQ(2, panel->getStars());
    ASSERT_EQ(2u, panel->getStarItems().size());
    int effect = stepUntil([&] { return panel->getStarEffect() != nullptr; }, 100);
    EXPECT_EQ(27, effect);
    EXPECT_TRUE(panel->getStarItems()[1]->hasLanded());
}

TEST_F(BattleEndTest, StarsAtSixtyFramesASecond) {
    GameScene* scene = nullptr;
    ASSERT_NO_FATAL_FAILURE(winAtTheProgressLevel(10, &scene, 1.0f / 60));
    BattleEndLayer* panel = scene->getBattleEndLayer();
    ASSERT_EQ(3u, panel->getStarItems().size());
    StarItem* third = panel->getStarItems()[2];
    int started = stepUntil([&] { return third->getWinArmature()->isVisible(); }, 100, 1.0f / 60);
    EXPECT_NEAR(24, started, 1);  // 0.4 s
    int shows20 = stepUntil([&] { return std::string(panel->getScoreLabel()->getString()) == "20"; }, 200,
                            1.0f / 60);
    EXPECT_NEAR(120 - started, shows20, 1);  // 2 s
}

// The panel goes with its scene.
TEST_F(BattleEndTest, NothingOfThePanelOutlivesItsScene) {
    GameScene* scene = nullptr;
    ASSERT_NO_FATAL_FAILURE(winAtTheProgressLevel(10, &scene));
    TestHooks::step(1.0f / 64, 10);
    press(kWinReturn);
    TestHooks::step(1.0f / 64, 2);
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<BattleEndLayer>());
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<StarItem>());
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<GameScene>());
}
