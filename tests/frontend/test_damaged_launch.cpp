// Launch on a copy of the game data whose conf/TowerInBattle.xml is cut short: the table is
// not used in part, and the game stops on a screen that names the file in one line, white on
// black, inside the canvas. Every launch also raises progress keys that lag behind star.db.
// (Its own program: the launch tables are read once per process.)
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>

#include "CCLabelTTF.h"
#include "CCRenderTestHooks.h"
#include "DamagedFileNotice.h"
#include "FirstCGLayer.h"
#include "LogInScene.h"
#include "ProgressStore.h"
#include "ShellTestKit.h"
#include "TowerLevelManager.h"

using cc::TestHooks;

namespace {
bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return in.good() && out.good();
}

// A copy of the fixture game data with one table cut short, made before anything reads it.
void useDamagedData() {
    static bool made = false;
    if (made) return;
    made = true;
    const std::string fixtures = std::string(TS_TEST_FIXTURES) + "/data/";
    const std::string root = cc::CCFileUtils::sharedFileUtils()->getWritablePath() + "damaged-data/";
    mkdir(root.c_str(), 0700);
    mkdir((root + "conf").c_str(), 0700);
    for (const char* table : {"bigLevelOutline.xml", "littleLevelOutline.xml", "TowerEnhance.xml"}) {
        copyFile(fixtures + "gm/conf/" + table, root + "conf/" + table);
    }
    copyFile(fixtures + "Bullets.xml", root + "conf/Bullets.xml");
    copyFile(fixtures + "bad/TowerInBattle_truncated.xml", root + "conf/TowerInBattle.xml");
    cc::CCFileUtils::sharedFileUtils()->setResourceRoot(root);
}

int luminance(const cc::ccColor4B& c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }
}  // namespace

class DamagedLaunchTest : public ShellTest {
protected:
    void SetUp() override {
        useDamagedData();
        ShellTest::SetUp();
    }
};

TEST_F(DamagedLaunchTest, ACutShortTableStopsTheLaunchOnALineThatNamesIt) {
    TestHooks::startCapturingLog();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    TestHooks::step(1.0f / 64, 2);
    // (The reader's own lines, with the parser's line number, came when the tables were read.)
    EXPECT_TRUE(TestHooks::logContains("AppDelegate: conf/TowerInBattle.xml is damaged"));
    TestHooks::stopCapturingLog();

    cc::CCScene* scene = cc::CCDirector::sharedDirector()->getRunningScene();
    ASSERT_NE(nullptr, scene);
    DamagedFileNotice* notice = DamagedFileNotice::find(scene);
    ASSERT_NE(nullptr, notice);
    EXPECT_EQ("conf/TowerInBattle.xml", notice->getFile());
    EXPECT_EQ("游戏文件已损坏：conf/TowerInBattle.xml，请重新安装游戏", std::string(notice->getLabel()->getString()));
    EXPECT_EQ(nullptr, runningLayer<FirstCGLayer>());
    EXPECT_EQ(nullptr, runningLayer<LogInScene>());
    // Nothing of the cut-short table is used; the sound tables are.
    EXPECT_EQ(nullptr, TowerLevelManager::sharedTowerLevelManager()->findTowerLevel(1011, 1));
    EXPECT_GT(TowerLevelManager::sharedTowerLevelManager()->getTowerEnhanceLevelCount(), 0);

    // Inside the canvas, white on black.
    cc::CCLabelTTF* label = notice->getLabel();
    float w = label->getContentSize().width * label->getScale();
    EXPECT_LE(w, 1800.0f);
    ASSERT_TRUE(cc::RenderTestHooks::startHeadless());
    ASSERT_TRUE(cc::RenderTestHooks::renderFrame());
    if (const char* shots = getenv("TS_NOTICE_SHOTS")) cc::RenderTestHooks::savePNG(std::string(shots) + "/launch.png");
    int brightest = 0;
    for (float x = 960 - w / 2; x <= 960 + w / 2; x += 2) {
        for (float y = 610; y <= 670; y += 2) brightest = std::max(brightest, luminance(cc::RenderTestHooks::pixelAt(x, y)));
    }
    EXPECT_GE(brightest, 230);
    EXPECT_LE(luminance(cc::RenderTestHooks::pixelAt(20, 640)), 20);
    EXPECT_LE(luminance(cc::RenderTestHooks::pixelAt(960, 100)), 20);
    cc::RenderTestHooks::stopHeadless();
}

TEST_F(DamagedLaunchTest, EveryLaunchRaisesProgressKeysThatLagBehindStarDb) {
    ProgressStore::sharedProgressStore()->firstRunSetUp();
    cc::CCUserDefault::sharedUserDefault()->setBoolForKey("ISNOTFIRSTOPEN", true);
    cc::CCUserDefault::sharedUserDefault()->flush();
    // A save cut short after its star rows: 1001 won, 1002 open, the key still at 1001.
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open((dir + "star.db").c_str(), &db));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db,
                                      "UPDATE star1 SET starCount = 3 WHERE levelID = 1001;"
                                      "UPDATE star1 SET starCount = 4 WHERE levelID = 1002",
                                      nullptr, nullptr, nullptr));
    sqlite3_close(db);

    relaunch();
    cc::CCUserDefault::purgeSharedUserDefault();
    EXPECT_EQ(1002, cc::CCUserDefault::sharedUserDefault()->getIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL"));
}
