// The tower tables and the bullet table.
#include <string>

#include "AnalysisBulletsXML.h"
#include "AnalysisTowerEnhanceLevelXML.h"
#include "AnalysisTowerLevelXML.h"
#include "BulletLevel.h"
#include "DataTestSupport.h"
#include "TowerEnhanceLevel.h"
#include "TowerLevel.h"
#include "TowerLevelManager.h"

USING_NS_CC;

// Fixture for the table tests: loads the fixture game before each test and keeps the shared tower
// manager.
class TablesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        loadFixtureGame();
        towers = TowerLevelManager::sharedTowerLevelManager();
    }
    TowerLevelManager* towers = nullptr;
};

// Rows are looked up by tower id and in-battle level. The fixture has a second level-2 row with
// commission 999, and the first row found wins.
TEST_F(TablesTest, InBattleRowsAreFoundByIdAndLevelFirstRowWinning) {
    struct Case {
        int level;
        int commission;
        int sell;
        float radius;
        float interval;
    } cases[] = {{1, 100, 80, 1.0f, 1.0f}, {2, 150, 200, 1.1f, 0.9f}, {3, 250, 400, 1.2f, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TowerLevel* row = towers->findTowerLevel(1011, c.level);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getTowerID(), 1011);
        EXPECT_EQ(row->getTowerType(), 101);
        EXPECT_EQ(row->getTowerInBattleLV(), c.level);
        EXPECT_EQ(row->getTowerCommission(), c.commission);  // level 2: not the later 999 row
        EXPECT_EQ(row->getTowerSellCommission(), c.sell);
        EXPECT_FLOAT_EQ(row->getTowerAttackRadius(), c.radius);
        EXPECT_FLOAT_EQ(row->getTowerAttackInterval(), c.interval);
    }
    // Tower 1051's row gives no sell value, so it reads 0.
    TowerLevel* noSell = towers->findTowerLevel(1051, 1);
    ASSERT_NE(noSell, nullptr);
    EXPECT_EQ(noSell->getTowerSellCommission(), 0);
}

// The enhancement row gives the base radius 300 and interval 1.0. The level-2 row gives factors
// 1.1 and 0.9, so (int)(300 * 1.1f) = 330 and 1.0 * 0.9 = 0.9.
TEST_F(TablesTest, UpgradeFactorsTurnRange300AndInterval1Into330And09) {
    TowerEnhanceLevel* built = towers->findTowerEnhanceLevel(1011, 1);
    TowerLevel* second = towers->findTowerLevel(1011, 2);
    ASSERT_NE(built, nullptr);
    ASSERT_NE(second, nullptr);
    int range = (int)built->getTowerAttackRadius();
    EXPECT_EQ((int)(range * second->getTowerAttackRadius()), 330);
    EXPECT_FLOAT_EQ(built->getTowerAttackInterval() * second->getTowerAttackInterval(), 0.9f);
}

TEST_F(TablesTest, EnhancementRowsKeepFileOrderAndDefaults) {
    // The enhancement rows keep file order: 1011, 1051, 1181. Index 3 is past the end and gives
    // null.
    ASSERT_EQ(towers->getTowerEnhanceLevelCount(), 3);
    EXPECT_EQ(towers->getTowerEnhanceLevel(0)->getTowerID(), 1011);
    EXPECT_EQ(towers->getTowerEnhanceLevel(1)->getTowerID(), 1051);
    EXPECT_EQ(towers->getTowerEnhanceLevel(2)->getTowerID(), 1181);
    EXPECT_EQ(towers->getTowerEnhanceLevel(3), nullptr);

    TowerEnhanceLevel* full = towers->findTowerEnhanceLevel(1011, 1);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getTowerName()->str(), "Fire lance");
    EXPECT_FLOAT_EQ(full->getTowerAttackLowerLimit(), 10.5f);
    EXPECT_FLOAT_EQ(full->getTowerAttackTopLimit(), 20.0f);
    EXPECT_FLOAT_EQ(full->getTowerAttackRadius(), 300.0f);
    EXPECT_EQ(full->getTowerAttackLuck(), 5);

    TowerEnhanceLevel* bare = towers->findTowerEnhanceLevel(1051, 1);
    ASSERT_NE(bare, nullptr);
    // A missing name reads as null, not as an empty string, so callers must check before calling
    // str.
    EXPECT_EQ(bare->getTowerName(), nullptr);
    // Missing numeric fields read 0.
    EXPECT_FLOAT_EQ(bare->getTowerAttackRadius(), 0.0f);
    EXPECT_EQ(bare->getTowerAttackLuck(), 0);
}

TEST_F(TablesTest, LookupOfAnAbsentPairIsNullWithALogLine) {
    TestHooks::startCapturingLog();
    EXPECT_EQ(towers->findTowerLevel(1011, 4), nullptr);
    EXPECT_TRUE(TestHooks::logContains("no in-battle row for tower 1011 level 4"));
    // An unknown tower id gives null as well. This test checks the log line only for the absent
    // levels.
    EXPECT_EQ(towers->findTowerLevel(1991, 1), nullptr);
    EXPECT_EQ(towers->findTowerEnhanceLevel(1011, 2), nullptr);
    EXPECT_TRUE(TestHooks::logContains("no enhancement row for tower 1011 level 2"));
}

TEST_F(TablesTest, BrokenOrMissingTowerFilesFailCleanlyAndChangeNothing) {
    // The enhancement count and the level-1 row pointer are taken before the bad reads. Comparing
    // them after the loop shows no row was added or replaced.
    int enhanceRows = towers->getTowerEnhanceLevelCount();
    TowerLevel* level1 = towers->findTowerLevel(1011, 1);
    struct Case {
        const char* file;
        bool enhance;
    } cases[] = {
        {"bad/TowerEnhance_malformed.xml", true},  {"bad/TowerEnhance_truncated.xml", true},
        {"bad/absent.xml", true},                  {"bad/TowerInBattle_malformed.xml", false},
        {"bad/TowerInBattle_truncated.xml", false}, {"bad/absent.xml", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TestHooks::startCapturingLog();
        std::string path = dataFixture(c.file);
        if (c.enhance) {
            // Each failing reader returns null and logs its own class name with the full path it
            // tried.
            EXPECT_EQ(AnalysisTowerEnhanceLevelXML::create(path.c_str()), nullptr);
            EXPECT_TRUE(TestHooks::logContains("AnalysisTowerEnhanceLevelXML: cannot read " + path));
        } else {
            EXPECT_EQ(AnalysisTowerLevelXML::create(path.c_str()), nullptr);
            EXPECT_TRUE(TestHooks::logContains("AnalysisTowerLevelXML: cannot read " + path));
        }
        TestHooks::stopCapturingLog();
    }
    EXPECT_EQ(towers->getTowerEnhanceLevelCount(), enhanceRows);
    EXPECT_EQ(towers->findTowerLevel(1011, 1), level1);
}

TEST_F(TablesTest, BulletRowsArriveInFileOrder) {
    BulletLevelManager* bullets = BulletLevelManager::sharedBulletLevelManager();
    // Rows are appended after any already present, so indexes are offset by the count taken before
    // the read.
    int before = bullets->getBulletLevelCount();
    ASSERT_NE(AnalysisBulletsXML::create(dataFixture("Bullets.xml").c_str()), nullptr);
    ASSERT_EQ(bullets->getBulletLevelCount(), before + 3);

    BulletLevel* first = bullets->getBulletLevel(before);
    EXPECT_EQ(first->getBulletID(), 1011);
    EXPECT_EQ(first->getBulletLV(), 2);
    EXPECT_FLOAT_EQ(first->getBulletAttack(), 12.5f);
    ASSERT_NE(first->getVar1(), nullptr);
    EXPECT_EQ(first->getVar1()->str(), "a");
    // The inner space in "b b" is kept.
    EXPECT_EQ(first->getVar2()->str(), "b b");
    // An absent Var field reads null, not an empty string.
    EXPECT_EQ(first->getVar3(), nullptr);  // no "Var3" in the row
    EXPECT_EQ(first->getVar5()->str(), "e");

    EXPECT_EQ(bullets->getBulletLevel(before + 1)->getBulletLV(), 1);
    EXPECT_FLOAT_EQ(bullets->getBulletLevel(before + 1)->getBulletAttack(), 7.0f);
    BulletLevel* last = bullets->getBulletLevel(before + 2);
    EXPECT_EQ(last->getBulletID(), 1051);
    // The last row gives no attack and no Var1, so they read 0 and null.
    EXPECT_FLOAT_EQ(last->getBulletAttack(), 0.0f);
    EXPECT_EQ(last->getVar1(), nullptr);
    EXPECT_EQ(bullets->getBulletLevel(before + 3), nullptr);
}

TEST_F(TablesTest, BrokenOrMissingBulletFilesFailCleanlyAndChangeNothing) {
    BulletLevelManager* bullets = BulletLevelManager::sharedBulletLevelManager();
    int before = bullets->getBulletLevelCount();
    const char* files[] = {"bad/Bullets_malformed.xml", "bad/Bullets_truncated.xml", "bad/absent.xml"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        TestHooks::startCapturingLog();
        std::string path = dataFixture(file);
        EXPECT_EQ(AnalysisBulletsXML::create(path.c_str()), nullptr);
        EXPECT_TRUE(TestHooks::logContains("AnalysisBulletsXML: cannot read " + path));
        TestHooks::stopCapturingLog();
    }
    // None of the three failed reads appended a row.
    EXPECT_EQ(bullets->getBulletLevelCount(), before);
}
