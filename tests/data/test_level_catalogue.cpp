// The level catalogue: records, the outline readers and the wave reader.
#include <string>

#include "AnalysisBigLevelXML.h"
#include "AnalysisLittleLevelWaveXML.h"
#include "AnalysisLittleLevelXML.h"
#include "DataTestSupport.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "SubWave.h"
#include "Wave.h"

USING_NS_CC;

// Fixture for the catalogue tests: each test starts from the fixture game and reads through the
// shared level manager.
class LevelCatalogueTest : public EngineTest {
protected:
    // The base set-up runs before the fixture game is loaded, and the manager pointer is taken
    // only after loading, so it sees the fixture's chapters and levels.
    void SetUp() override {
        EngineTest::SetUp();
        loadFixtureGame();
        manager = PTLevelManager::sharedPTLevelManager();
    }
    // The chapter id is the level id divided by 1000: 1001 looks in chapter 1, 2001 in chapter 2,
    // and 9001 in chapter 9. An unknown chapter gives null, so callers can guard with ASSERT_NE.
    PTLittleLevel* level(int id) {
        PTBigLevel* chapter = manager->findBigLevel(id / 1000);
        return chapter ? chapter->findLittleLevel(id) : nullptr;
    }
    // The manager is the shared instance. The fixture never releases it.
    PTLevelManager* manager = nullptr;
};

// ---- records on their own ----

TEST(LevelRecords, AddingAPresentIdReturnsOneAndChangesNothing) {
    // A private manager, released at the end of the test, so records added here never reach the
    // shared catalogue that the fixture tests read.
    PTLevelManager* catalogue = new PTLevelManager();
    catalogue->init();
    PTBigLevel* one = PTBigLevel::create();
    one->setBigLevelID(1);
    PTBigLevel* again = PTBigLevel::create();
    again->setBigLevelID(1);
    // Return codes: -1 for null, 0 for a new id, 1 for an id already present. The second record
    // with id 1 is not stored, so the count stays 1 and find by id still gives the first record.
    EXPECT_EQ(catalogue->addBigLevel(nullptr), -1);
    EXPECT_EQ(catalogue->addBigLevel(one), 0);
    EXPECT_EQ(catalogue->addBigLevel(again), 1);
    EXPECT_EQ(catalogue->getBigLevelCount(), 1);
    EXPECT_EQ(catalogue->findBigLevel(1), one);
    EXPECT_EQ(catalogue->findBigLevel(7), nullptr);
    // getBigLevel takes a position, not an id. With one record, position 1 is past the end and
    // gives null, the same as -1.
    EXPECT_EQ(catalogue->getBigLevel(1), nullptr);
    EXPECT_EQ(catalogue->getBigLevel(-1), nullptr);

    PTLittleLevel* a = PTLittleLevel::create();
    a->setLittleLevelID(1001);
    PTLittleLevel* b = PTLittleLevel::create();
    b->setLittleLevelID(1001);
    // Little levels inside a chapter use the same codes: null is -1, a new id is 0, a repeated id
    // 1001 is 1 and is not stored.
    EXPECT_EQ(one->addLittleLevel(nullptr), -1);
    EXPECT_EQ(one->addLittleLevel(a), 0);
    EXPECT_EQ(one->addLittleLevel(b), 1);
    EXPECT_EQ(one->getLittleLevelCount(), 1);
    EXPECT_EQ(one->getLittleLevel(0), a);
    EXPECT_EQ(one->getLittleLevel(-1), nullptr);
    EXPECT_EQ(one->getLittleLevel(1), nullptr);
    catalogue->release();
}

// Tower keys are ints, so an index out of range reads 0 rather than null. Keys keep the order of
// their first adding: 105, then 101.
TEST(LevelRecords, TowerListsKeepOneEntryPerKeyInOrder) {
    PTLittleLevel* level = PTLittleLevel::create();
    EXPECT_EQ(level->addTowerCanUse(105), 0);
    EXPECT_EQ(level->addTowerCanUse(101), 0);
    // Adding 105 again returns 1 and leaves the list at two entries.
    EXPECT_EQ(level->addTowerCanUse(105), 1);
    ASSERT_EQ(level->getTowerCanUseCount(), 2);
    EXPECT_EQ(level->getTowerCanUse(0), 105);
    EXPECT_EQ(level->getTowerCanUse(1), 101);
    EXPECT_EQ(level->getTowerCanUse(2), 0);
    EXPECT_EQ(level->getTowerCanUse(-1), 0);

    EXPECT_EQ(level->addChosenTower(110), 0);
    EXPECT_EQ(level->addChosenTower(103), 0);
    EXPECT_EQ(level->addChosenTower(110), 1);
    EXPECT_EQ(level->getChosenTowerCount(), 2);
    // Removing is by key, not by position.
    level->removeChosenTower(117);  // absent: nothing changes
    EXPECT_EQ(level->getChosenTowerCount(), 2);
    level->removeChosenTower(110);
    ASSERT_EQ(level->getChosenTowerCount(), 1);
    EXPECT_EQ(level->getChosenTower(0), 103);
    EXPECT_EQ(level->getChosenTower(1), 0);
    // Clearing empties only the chosen list. The can-use list still holds its two keys, as the
    // next check shows.
    level->removeAllChosenTowers();
    EXPECT_EQ(level->getChosenTowerCount(), 0);
    EXPECT_EQ(level->getTowerCanUseCount(), 2);
}

TEST(LevelRecords, WavesAndSubWavesOutOfRangeAreNull) {
    PTLittleLevel* level = PTLittleLevel::create();
    Wave* wave = Wave::create();
    wave->addSubWave(SubWave::create());
    // A null wave is not stored: after the null and one real wave, the count is 1.
    level->addWave(nullptr);
    level->addWave(wave);
    EXPECT_EQ(level->getWaveCount(), 1);
    EXPECT_EQ(level->getWave(0), wave);
    EXPECT_EQ(level->getWave(1), nullptr);
    EXPECT_EQ(level->getWave(-1), nullptr);
    EXPECT_EQ(wave->getSubWaveCount(), 1);
    // The wave holds one subwave, at index 0, so index 1 is past the end.
    EXPECT_EQ(wave->getSubWave(1), nullptr);
}

// ---- the outline files ----

TEST_F(LevelCatalogueTest, ChaptersKeepFileOrderAndTheFirstOfADuplicate) {
    // The outline holds chapter 1, chapter 2 and a second row for chapter 1 named "Duplicate of
    // one". A count of 2 shows the later duplicate was dropped.
    ASSERT_EQ(manager->getBigLevelCount(), 2);
    PTBigLevel* one = manager->getBigLevel(0);
    PTBigLevel* two = manager->getBigLevel(1);
    EXPECT_EQ(one->getBigLevelID(), 1);
    EXPECT_EQ(one->getBigLevelName()->str(), "Chapter one");  // not "Duplicate of one"
    EXPECT_EQ(one->getBigLevelPicName()->str(), "chapter1");
    EXPECT_EQ(two->getBigLevelID(), 2);
    // Missing fields keep the record's defaults.
    EXPECT_EQ(two->getBigLevelName()->str(), ":");
    EXPECT_EQ(two->getBigLevelPicName()->str(), "1");
}

TEST_F(LevelCatalogueTest, LevelRowsFillTheirFieldsAsWritten) {
    PTLittleLevel* first = level(1001);
    ASSERT_NE(first, nullptr);
    // The level found by id is the same object as the one at position 0 of the first chapter.
    EXPECT_EQ(manager->getBigLevel(0)->getLittleLevel(0), first);  // by position too
    EXPECT_EQ(first->getBigLevelID(), 1);
    EXPECT_EQ(first->getLittleLevelWaveString()->str(), "waves/1001.xml");
    EXPECT_EQ(first->getLittleLevelPicName()->str(), " level one ");  // kept exactly
    EXPECT_EQ(first->getLittleLevelMapPicName()->str(), "maps/route.tmx");
    EXPECT_EQ(first->getLittleLevelBackGroundName()->str(), "bg1001.png");
    EXPECT_EQ(first->getLittleLevelMoney(), 450);  // the later duplicate row (money 1) was dropped
}

TEST_F(LevelCatalogueTest, TowerCanUseElementsHoldKeysNotFlags) {
    PTLittleLevel* first = level(1001);
    ASSERT_NE(first, nullptr);
    // 101 twice, 0, 105, 118, and "TowerCanUse19" which is no field of the file.
    ASSERT_EQ(first->getTowerCanUseCount(), 3);
    EXPECT_EQ(first->getTowerCanUse(0), 101);
    EXPECT_EQ(first->getTowerCanUse(1), 105);
    EXPECT_EQ(first->getTowerCanUse(2), 118);
}

TEST_F(LevelCatalogueTest, MissingFieldsKeepDefaultsAndBadNumbersReadZero) {
    // Level 1002 gives almost no fields, so every name keeps its "-" default, the wave string
    // stays empty and the money reads 0.
    PTLittleLevel* bare = level(1002);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getLittleLevelMapPicName()->str(), "-");
    EXPECT_EQ(bare->getLittleLevelPicName()->str(), "-");
    EXPECT_EQ(bare->getLittleLevelBackGroundName()->str(), "-");
    EXPECT_EQ(bare->getLittleLevelWaveString()->str(), "");
    EXPECT_EQ(bare->getLittleLevelMoney(), 0);
    EXPECT_EQ(bare->getTowerCanUseCount(), 0);
    EXPECT_EQ(bare->getWaveCount(), 0);
    EXPECT_EQ(bare->getChosenTowerCount(), 0);

    PTLittleLevel* other = level(2001);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getLittleLevelMoney(), 0);  // "abc"
}

// Level 9001 names chapter 9, which the outline never defines. The loop checks that no existing
// chapter took the row instead.
TEST_F(LevelCatalogueTest, LevelOfAnUnknownChapterIsDroppedWithALogLine) {
    EXPECT_EQ(manager->findBigLevel(9), nullptr);
    for (int i = 0; i < manager->getBigLevelCount(); ++i) {
        EXPECT_EQ(manager->getBigLevel(i)->findLittleLevel(9001), nullptr);
    }
    TestHooks::startCapturingLog();
    PTLevelManager* catalogue = manager;
    int levels = catalogue->getBigLevel(0)->getLittleLevelCount();
    // The outline is read a second time while the log is captured. The read still succeeds: a
    // dropped row does not make the reader fail.
    ASSERT_NE(AnalysisLittleLevelXML::create(dataFixture("gm/conf/littleLevelOutline.xml").c_str()), nullptr);
    EXPECT_TRUE(TestHooks::logContains("level 9001 names no chapter 9"));
    // A second reading adds nothing: every id is present already.
    EXPECT_EQ(catalogue->getBigLevel(0)->getLittleLevelCount(), levels);
}

TEST_F(LevelCatalogueTest, BrokenOrMissingOutlinesFailCleanlyAndChangeNothing) {
    // The counts are taken before the bad reads and compared after the loop, so a reader that
    // failed midway must not leave partial rows behind.
    int chapters = manager->getBigLevelCount();
    int levels = manager->getBigLevel(0)->getLittleLevelCount();
    struct Case {
        const char* file;
        // true selects the chapter reader, false the level reader. The absent file is tried once
        // with each.
        bool chapters;
    } cases[] = {
        {"bad/bigLevelOutline_malformed.xml", true},   {"bad/bigLevelOutline_truncated.xml", true},
        {"bad/absent.xml", true},                      {"bad/littleLevelOutline_malformed.xml", false},
        {"bad/littleLevelOutline_truncated.xml", false}, {"bad/absent.xml", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TestHooks::startCapturingLog();
        std::string path = dataFixture(c.file);
        // Each failing reader returns null and logs its own class name with the full path it
        // tried.
        if (c.chapters) {
            EXPECT_EQ(AnalysisBigLevelXML::create(path.c_str()), nullptr);
            EXPECT_TRUE(TestHooks::logContains("AnalysisBigLevelXML: cannot read " + path));
        } else {
            EXPECT_EQ(AnalysisLittleLevelXML::create(path.c_str()), nullptr);
            EXPECT_TRUE(TestHooks::logContains("AnalysisLittleLevelXML: cannot read " + path));
        }
        TestHooks::stopCapturingLog();
    }
    EXPECT_EQ(manager->getBigLevelCount(), chapters);
    EXPECT_EQ(manager->getBigLevel(0)->getLittleLevelCount(), levels);
}

TEST_F(LevelCatalogueTest, ReadersResolveRelativeNamesAgainstTheResourceRoot) {
    // The guard points the resource root at the fixture gm/ folder for this scope. The relative
    // name then resolves to gm/conf/bigLevelOutline.xml.
    ResourceRootGuard root(dataFixture("gm/"));
    EXPECT_NE(AnalysisBigLevelXML::create("conf/bigLevelOutline.xml"), nullptr);
    // Reading the outline again offers only ids already present, so the count stays at 2.
    EXPECT_EQ(manager->getBigLevelCount(), 2);
}

// ---- wave files ----

TEST_F(LevelCatalogueTest, WavesKeepFileOrderAndSubWaveFields) {
    PTLittleLevel* first = level(1001);
    ASSERT_NE(first, nullptr);
    // The wave file is read into level 1001 by id. It holds three waves with 5, 0 and 2 subwaves,
    // and the empty wave is still kept.
    ASSERT_NE(AnalysisLittleLevelWaveXML::create(dataFixture("waves.xml").c_str(), 1001), nullptr);
    ASSERT_EQ(first->getWaveCount(), 3);
    EXPECT_EQ(first->getWave(0)->getSubWaveCount(), 5);
    EXPECT_EQ(first->getWave(1)->getSubWaveCount(), 0);
    EXPECT_EQ(first->getWave(2)->getSubWaveCount(), 2);
    // Enemy ids 201 to 205 appear in file order, and the second subwave of the third wave is 207.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(first->getWave(0)->getSubWave(i)->getEnemyID(), 201 + i);
    EXPECT_EQ(first->getWave(2)->getSubWave(1)->getEnemyID(), 207);

    SubWave* full = first->getWave(0)->getSubWave(0);
    EXPECT_EQ(full->getHp(), 12);  // "12.7" read as an int
    EXPECT_EQ(full->getDefence(), 3);
    EXPECT_EQ(full->getSpeed(), 40);
    EXPECT_FLOAT_EQ(full->getDelayTime(), 1.5f);
    EXPECT_EQ(full->getCommission(), 10);

    SubWave* partial = first->getWave(0)->getSubWave(1);
    // This subwave gives only its hp. Each missing number reads 0, including the float delay.
    EXPECT_EQ(partial->getHp(), 50);
    EXPECT_EQ(partial->getSpeed(), 0);
    EXPECT_FLOAT_EQ(partial->getDelayTime(), 0.0f);
    EXPECT_EQ(partial->getDefence(), 0);
    EXPECT_EQ(partial->getCommission(), 0);
}

TEST_F(LevelCatalogueTest, StraySubWaveAndUnknownLevelAreIgnoredWithALogLine) {
    PTLittleLevel* target = level(1003);
    ASSERT_NE(target, nullptr);
    TestHooks::startCapturingLog();
    // The stray file puts one subwave before any wave. It is logged and skipped, and the single
    // wave after it gets enemy 208.
    ASSERT_NE(AnalysisLittleLevelWaveXML::create(dataFixture("waves_stray.xml").c_str(), 1003), nullptr);
    EXPECT_TRUE(TestHooks::logContains("SubWave outside any Wave in level 1003"));
    ASSERT_EQ(target->getWaveCount(), 1);
    ASSERT_EQ(target->getWave(0)->getSubWaveCount(), 1);
    EXPECT_EQ(target->getWave(0)->getSubWave(0)->getEnemyID(), 208);

    TestHooks::clearLog();
    // Two kinds of unknown level: 1099 lies in an existing chapter but has no row there, while
    // 5001 names a chapter that does not exist. In both cases the read returns non-null and only
    // logs.
    EXPECT_NE(AnalysisLittleLevelWaveXML::create(dataFixture("waves.xml").c_str(), 1099), nullptr);
    EXPECT_TRUE(TestHooks::logContains("level 1099 is not in the catalogue"));
    TestHooks::clearLog();
    EXPECT_NE(AnalysisLittleLevelWaveXML::create(dataFixture("waves.xml").c_str(), 5001), nullptr);
    EXPECT_TRUE(TestHooks::logContains("level 5001 is not in the catalogue"));
}

TEST_F(LevelCatalogueTest, BrokenOrMissingWaveFilesLeaveTheLevelWithoutWaves) {
    // Level 1002 starts with no waves, so a count of 0 after each failed read shows the reader
    // added nothing.
    PTLittleLevel* target = level(1002);
    ASSERT_NE(target, nullptr);
    const char* files[] = {"bad/waves_malformed.xml", "bad/waves_truncated.xml", "bad/absent_waves.xml"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        TestHooks::startCapturingLog();
        std::string path = dataFixture(file);
        EXPECT_EQ(AnalysisLittleLevelWaveXML::create(path.c_str(), 1002), nullptr);
        EXPECT_TRUE(TestHooks::logContains("AnalysisLittleLevelWaveXML: cannot read " + path));
        EXPECT_EQ(target->getWaveCount(), 0);
        TestHooks::stopCapturingLog();
    }
}
