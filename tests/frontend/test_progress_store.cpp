// The progress store: first-run set-up, repair of a damaged or unwritable star.db, and the
// saving of a won battle.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "ChoiceTestSupport.h"
#include "UnprivilegedChild.h"

using cc::TestHooks;

class ProgressStoreTest : public ChoiceTest {
protected:
    // Counts every row of one difficulty's table, so rowCount(2) queries star2; std::stoi throws
    // if the query result is not a number.
    int rowCount(int difficulty) const {
        return std::stoi(query("SELECT COUNT(*) FROM star" + std::to_string(difficulty)));
    }
    // Truncates first and writes in binary mode, so an empty string leaves a zero-length file,
    // which the "empty" damage case relies on.
    void writeFile(const std::string& path, const std::string& bytes) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // True when stat succeeds, whether the path is a file or a directory; used for the ".corrupt"
    // copy, star.db and the defaults file.
    bool exists(const std::string& path) const {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0;
    }
};

// As these checks show, 0 is a locked level, 4 an opened level without stars, and 1 to 3 the stars
// of a won level.
TEST_F(ProgressStoreTest, FreshSetUpSeedsThreeTablesWithOnlyTheFirstLevelOpen) {
    store->firstRunSetUp();

    for (int d = 1; d <= 3; ++d) {
        EXPECT_EQ(90, rowCount(d)) << "star" << d;
        // Counts the rows that break the seed; the difficulty is pasted in as a literal, so the
        // exception for level 1001 holds only in star1 (for d = 2, "2 = 1" is false).
        EXPECT_EQ("0", query("SELECT COUNT(*) FROM star" + std::to_string(d) +
                             " WHERE starCount <> 0 AND NOT (levelID = 1001 AND " + std::to_string(d) + " = 1)"));
    }
    EXPECT_EQ("4", row(1, 1001));
    EXPECT_EQ("0", row(2, 1001));
    EXPECT_EQ("0", row(1, 1002));
    // The seeded ids end at 4030, the last level that the finishing win cases below use.
    EXPECT_EQ("4030", query("SELECT MAX(levelID) FROM star3"));

    // Only difficulty 1 gets a furthest-level key; difficulties 2 and 3 get their open flags
    // stored as "false" and no level key, which the "absent" default detects.
    EXPECT_EQ(1001, defaults()->getIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL", -1));
    EXPECT_EQ("false", defaults()->getStringForKey("DIFFICULTLEVEL2", "absent"));
    EXPECT_EQ("false", defaults()->getStringForKey("DIFFICULTLEVEL3", "absent"));
    EXPECT_EQ("absent", defaults()->getStringForKey("DIFFICULTLEVEL2LITTLELEVEL", "absent"));
    for (const char* flag : {"ISFIRSTOPENMAINSCENE", "ISFIRSTOPENLITTLELEVELSCENE1", "ISFIRSTOPENLITTLELEVELSCENE2",
                             "ISFIRSTOPENGAMESCENE"}) {
        EXPECT_TRUE(defaults()->getBoolForKey(flag)) << flag;
    }
    // Written to the file, not only held in memory.
    cc::CCUserDefault::purgeSharedUserDefault();
    // Purging drops the in-memory defaults, so this read can only come from the file the set-up
    // wrote.
    EXPECT_EQ(1001, defaults()->getIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL", -1));
}

// A second set-up must leave the stars, opened rows and keys alone, even though it runs the same
// code as the first.
TEST_F(ProgressStoreTest, ReRunKeepsStarsAndNeverLowersTheKeys) {
    store->firstRunSetUp();
    ASSERT_TRUE(store->recordStars(1, 1001, 3));
    ASSERT_TRUE(store->openLevel(1, 1002));
    defaults()->setIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL", 1002);
    defaults()->setBoolForKey("DIFFICULTLEVEL2", true);
    defaults()->setIntegerForKey("DIFFICULTLEVEL2LITTLELEVEL", 1001);
    defaults()->setBoolForKey("ISFIRSTOPENMAINSCENE", false);

    // The capture spans only the re-run, so an insert message from the first set-up cannot count
    // against it.
    TestHooks::startCapturingLog();
    store->firstRunSetUp();

    EXPECT_EQ("3", row(1, 1001));
    EXPECT_EQ("4", row(1, 1002));
    // Still 90 rows: the re-run adds no duplicate rows for levels that already exist.
    EXPECT_EQ(90, rowCount(1));
    EXPECT_EQ(1002, defaults()->getIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL"));
    EXPECT_TRUE(defaults()->getBoolForKey("DIFFICULTLEVEL2"));
    EXPECT_EQ(1001, defaults()->getIntegerForKey("DIFFICULTLEVEL2LITTLELEVEL"));
    EXPECT_FALSE(TestHooks::logContains("加入数据")) << "a re-run inserts nothing and fails nothing";
}

TEST_F(ProgressStoreTest, LostKeysAreRaisedToTheProgressInTheDatabase) {
    store->firstRunSetUp();
    // Levels up to 1015 are won with 2 stars, 2001 is opened, and star2 opens 1001, while the keys
    // still hold the seed.
    ASSERT_TRUE(sql("UPDATE star1 SET starCount = 2 WHERE levelID <= 1015; UPDATE star1 SET starCount = 4 WHERE "
                    "levelID = 2001; UPDATE star2 SET starCount = 4 WHERE levelID = 1001"));
    // The defaults file is lost; star.db survives.
    cc::CCUserDefault::purgeSharedUserDefault();
    ::remove((dir + "UserDefault.xml").c_str());

    // With the defaults file gone, the set-up rebuilds the keys from star.db: the furthest level
    // of difficulty 1 becomes 2001, the highest opened row; difficulty 2 opens at 1001; difficulty
    // 3, with no opened row, stays closed.
    store->firstRunSetUp();

    EXPECT_EQ(2001, defaults()->getIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL"));
    EXPECT_TRUE(defaults()->getBoolForKey("DIFFICULTLEVEL2"));
    EXPECT_EQ(1001, defaults()->getIntegerForKey("DIFFICULTLEVEL2LITTLELEVEL"));
    EXPECT_FALSE(defaults()->getBoolForKey("DIFFICULTLEVEL3"));
    // The rebuild of the keys rewrites no star rows.
    EXPECT_EQ("2", row(1, 1015));
}

// Each damaged file is moved aside and rebuilt; the unlocks come back from the keys.
struct DamagedFile {
    // The damage kind passed to damage(); with its spaces turned into underscores, it is also the
    // test's name.
    const char* name;
    bool movedAside;  // an empty file may be seeded in place instead
};

class DamagedStoreTest : public ProgressStoreTest, public ::testing::WithParamInterface<DamagedFile> {
protected:
    // Each branch leaves star.db in one damaged state; any other kind leaves the file as it is.
    void damage(const std::string& kind) {
        if (kind == "garbage header") {
            // 4096 bytes of 'x', whose first 22 are replaced by the 22-character text, so the file
            // keeps its size but has no SQLite header.
            writeFile(dbPath(), std::string(4096, 'x').replace(0, 22, "this is not a database"));
        } else if (kind == "truncated") {
            store->firstRunSetUp();
            // 2000 rows of 100 random bytes (about 200,000 bytes) make the file far larger than
            // 6000 bytes, so the cut below removes pages that the schema still points to.
            ASSERT_TRUE(sql("CREATE TABLE filler(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                            "WHERE i < 2000) INSERT INTO filler SELECT randomblob(100) FROM n"));
            ASSERT_EQ(0, ::truncate(dbPath().c_str(), 6000));
        } else if (kind == "wrong schema") {
            // The file is a valid database, but its star1 has other columns and text values, so
            // its schema is the damage.
            ASSERT_TRUE(sql("CREATE TABLE star1(level TEXT, stars TEXT); INSERT INTO star1 VALUES('x', 'y')"));
        } else if (kind == "empty") {
            // A zero-length file; the store may seed it in place rather than move it aside.
            writeFile(dbPath(), "");
        }
    }
};

TEST_P(DamagedStoreTest, IsQuarantinedRebuiltAndReconciled) {
    const DamagedFile& c = GetParam();
    damage(c.name);
    // The store forgets which files it has already checked, so the next access examines the
    // damaged file again; the key 1003 is flushed so that reconciliation can read it.
    store->forgetCheckedFiles();
    defaults()->setIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL", 1003);
    defaults()->flush();

    TestHooks::startCapturingLog();
    // This first read runs the check and the rebuild: the levels up to the key (1001 to 1003) read
    // 4 and 1004, above it, reads 0.
    std::vector<int> counts = store->readStarCounts(1, {1001, 1002, 1003, 1004});

    EXPECT_EQ((std::vector<int>{4, 4, 4, 0}), counts);
    for (int d = 1; d <= 3; ++d) EXPECT_EQ(90, rowCount(d)) << "star" << d;
    EXPECT_EQ("4", row(1, 1003)) << "the reconciled level is written back";
    // Only the kinds marked movedAside must leave star.db.corrupt and log "damaged".
    if (c.movedAside) {
        EXPECT_TRUE(exists(dbPath() + ".corrupt"));
        EXPECT_TRUE(TestHooks::logContains("damaged"));
    }
    // The rebuilt file is clean: the next process does not move it again.
    store->forgetCheckedFiles();
    TestHooks::clearLog();
    EXPECT_EQ(4, store->readStarCount(1, 1001));
    EXPECT_FALSE(TestHooks::logContains("damaged"));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DamagedStoreTest,
                         ::testing::Values(DamagedFile{"garbage header", true}, DamagedFile{"truncated", true},
                                           DamagedFile{"wrong schema", true}, DamagedFile{"empty", false}),
                         [](const ::testing::TestParamInfo<DamagedFile>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "garbage header" becomes garbage_header.
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (ch == ' ') ch = '_';
                             }
                             return name;
                         });

TEST_F(ProgressStoreTest, NullOrOddStarCountReadsLockedAndIsNotCorruption) {
    store->firstRunSetUp();
    ASSERT_TRUE(store->recordStars(1, 1001, 2));
    // NULL, 10 (above the range 0 to 4), -1 and text: each is a stored value the store cannot use
    // as a star count.
    ASSERT_TRUE(sql("UPDATE star1 SET starCount = NULL WHERE levelID = 1010; "
                    "UPDATE star1 SET starCount = 10 WHERE levelID = 1011; "
                    "UPDATE star1 SET starCount = -1 WHERE levelID = 1012; "
                    "UPDATE star1 SET starCount = 'x' WHERE levelID = 1013"));
    store->forgetCheckedFiles();

    TestHooks::startCapturingLog();
    // Each unusable value reads 0, like a locked level, and is logged as "no star count" rather
    // than treated as damage; the valid 2 of level 1001 is untouched.
    EXPECT_EQ((std::vector<int>{2, 0, 0, 0, 0}), store->readStarCounts(1, {1001, 1010, 1011, 1012, 1013}));
    EXPECT_TRUE(TestHooks::logContains("no star count"));
    EXPECT_FALSE(TestHooks::logContains("damaged"));
    // Level 1010 lies above the furthest level 1001, so its NULL stays in the file.
    EXPECT_EQ("<null>", row(1, 1010)) << "above the furthest level nothing is rewritten";

    // Once the keys reach it, the row reads open and is written back; the other stars stay.
    defaults()->setIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL", 1010);
    // With the key at 1010, the row now lies within reach of the keys, so it reads 4 and the read
    // writes 4 back.
    EXPECT_EQ(4, store->readStarCount(1, 1010));
    EXPECT_EQ("4", row(1, 1010));
    EXPECT_EQ("2", row(1, 1001));
}

TEST_F(ProgressStoreTest, ReadOnlyFileStillReadsAndRefusesWrites) {
    store->firstRunSetUp();
    ASSERT_TRUE(store->recordStars(1, 1001, 2));
    gm->setUnlockedLittleLevel(1001);
    // Blocks only the read-write open, so reads still work while each write path fails.
    store->setReadWriteOpenBlocked(true);

    TestHooks::startCapturingLog();
    EXPECT_EQ(2, store->readStarCount(1, 1001));
    EXPECT_FALSE(store->recordStars(1, 1001, 3));
    EXPECT_TRUE(TestHooks::logContains("not saved"));

    // The win is not saved, but its effect on the keys still happens: the key moves to 1002 and
    // the level after the win is reported as opened.
    ProgressStore::WinResult win = store->recordWin(1001, 3);
    EXPECT_FALSE(win.saved);
    EXPECT_TRUE(win.openedLittleLevel);
    EXPECT_TRUE(TestHooks::logContains("are lost"));
    EXPECT_EQ(1002, defaults()->getIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL")) << "the keys still advance";
    // The open state of 1002 comes from the key, while its row still holds 0 in the file.
    EXPECT_EQ(4, store->readStarCount(1, 1002)) << "the next level shows open in the same session";
    EXPECT_EQ("0", row(1, 1002));
    EXPECT_EQ("2", row(1, 1001));

    // A later writable run writes the opened level back.
    store->setReadWriteOpenBlocked(false);
    // Once writes are possible, reading 1002 writes the open state, taken from the key, back into
    // the row.
    EXPECT_EQ(4, store->readStarCount(1, 1002));
    EXPECT_EQ("4", row(1, 1002));
}

// Permission bits stop no write of root: as root the case runs as an unprivileged user.
TEST_F(ProgressStoreTest, ReadOnlyDirectoryRefusesWrites) {
    tstest::runWherePermissionsBind([this](const std::string& scratch) {
        enterDir(scratch);
        store->forgetCheckedFiles();
        store->firstRunSetUp();
        ASSERT_EQ("4", row(1, 1001));
        // 0500 takes away write permission on the directory, so the save fails although star.db
        // itself stays writable.
        ASSERT_EQ(0, ::chmod(dir.c_str(), 0500));
        TestHooks::startCapturingLog();
        EXPECT_EQ(4, store->readStarCount(1, 1001));
        EXPECT_FALSE(store->recordStars(1, 1001, 3));
        EXPECT_TRUE(TestHooks::logContains("not saved"));
        TestHooks::stopCapturingLog();
        ::chmod(dir.c_str(), 0700);
        // The failed save left the opened row at 4.
        EXPECT_EQ("4", row(1, 1001));
    });
}

TEST_F(ProgressStoreTest, DirectoryInPlaceOfTheFileReadsOpenLevelsFromTheKeys) {
    // A directory at star.db's path cannot be opened as a database, so everything below runs
    // without a file.
    ASSERT_EQ(0, ::mkdir(dbPath().c_str(), 0700));
    store->forgetCheckedFiles();
    defaults()->setIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL", 1002);

    TestHooks::startCapturingLog();
    store->firstRunSetUp();
    // With no database, the open levels come from the key alone: 1001 and 1002, up to the key,
    // read 4; 1003 reads 0.
    EXPECT_EQ((std::vector<int>{4, 4, 0}), store->readStarCounts(1, {1001, 1002, 1003}));
    EXPECT_EQ(0, store->readStarCount(2, 1001)) << "difficulty 2 is closed";
    EXPECT_FALSE(store->recordStars(1, 1001, 3));
    EXPECT_FALSE(store->openLevel(1, 1003));
    // Both open-failure texts are matched exactly as the store logs them.
    EXPECT_TRUE(TestHooks::logContains("打开或者创建数据库失败"));
    EXPECT_TRUE(TestHooks::logContains("打开数据库失败"));
    EXPECT_TRUE(TestHooks::logContains("not saved"));
}

// One win of the saving rules: difficulty, furthest level before, the level won and its stars,
// then the flag it must set and the furthest level and rows afterwards.
struct WinCase {
    const char* name;
    int difficulty;
    // The furthest level stored before the win; it is set as the key of each difficulty up to the
    // case's own, and as the unlocked level of gm.
    int furthest;
    int levelId;
    int stars;
    // The one WinResult flag that must be true: "little", "big", "difficulty", "finished" or
    // "replay"; each other flag must be false.
    const char* flag;
    int furthestAfter;
    // The table and level whose row must read 4 after the win; with openedRow 0, no row is opened.
    int openedRowDifficulty;
    int openedRow;  // 0: none
};

class StoreWinTest : public ProgressStoreTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(StoreWinTest, SavesStarsAndOpensTheNextStep) {
    const WinCase& c = GetParam();
    store->firstRunSetUp();
    defaults()->setIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL", c.furthest);
    // Difficulty 3 also opens 2, since difficulty 3 counts as open only when 2 is.
    if (c.difficulty >= 2) {
        defaults()->setBoolForKey("DIFFICULTLEVEL2", true);
        defaults()->setIntegerForKey("DIFFICULTLEVEL2LITTLELEVEL", c.furthest);
    }
    if (c.difficulty == 3) {
        defaults()->setBoolForKey("DIFFICULTLEVEL3", true);
        defaults()->setIntegerForKey("DIFFICULTLEVEL3LITTLELEVEL", c.furthest);
    }
    gm->setDifficulty(c.difficulty);
    gm->setUnlockedLittleLevel(c.furthest);

    ProgressStore::WinResult r = store->recordWin(c.levelId, c.stars);

    EXPECT_TRUE(r.saved);
    std::string flag = c.flag;
    // Each flag is compared separately, so exactly the named one is true and all the others are
    // false.
    EXPECT_EQ(flag == "little", r.openedLittleLevel);
    EXPECT_EQ(flag == "big", r.openedBigLevel);
    EXPECT_EQ(flag == "difficulty", r.openedDifficulty);
    EXPECT_EQ(flag == "finished", r.finishedLastLevel);
    EXPECT_EQ(flag == "replay", r.replayedLevel);
    // The won row holds exactly the stars of this win; every case starts from the seed, so there
    // are no earlier stars to keep.
    EXPECT_EQ(std::to_string(c.stars), row(c.difficulty, c.levelId));
    EXPECT_EQ(c.furthestAfter, gm->getUnlockedLittleLevel());
    EXPECT_EQ(c.furthestAfter, r.furthestLevel);
    // The key is checked only when the win moved within the same difficulty; a move to the next
    // difficulty leaves the current key at furthestAfter.
    if (flag == "little" || flag == "big") {
        std::string key = "DIFFICULTLEVEL" + std::to_string(c.difficulty) + "LITTLELEVEL";
        EXPECT_EQ(c.furthestAfter, defaults()->getIntegerForKey(key.c_str()));
    }
    if (c.openedRow) {
        EXPECT_EQ("4", row(c.openedRowDifficulty, c.openedRow));
    }
    // Nothing else was opened anywhere.
    int open = std::stoi(query("SELECT (SELECT COUNT(*) FROM star1 WHERE starCount = 4) + (SELECT COUNT(*) FROM "
                               "star2 WHERE starCount = 4) + (SELECT COUNT(*) FROM star3 WHERE starCount = 4)"));
    // The seed opens star1/1001 with 4; a case that wins that very level replaces the 4 with
    // stars. NoProgressStored: 0 + 1 (1002) = 1; NextLittleLevel: 1 + 1 (1006) = 2.
    int expectedOpen = (c.levelId == 1001 && c.difficulty == 1) ? 0 : 1;  // star1/1001 from the seed
    EXPECT_EQ(expectedOpen + (c.openedRow ? 1 : 0), open);
}

// NoProgressStored starts with key 0 and still opens 1002; LevelBeyondTheKey wins 1005 above the
// key 1003 and moves on to 1006; Replay wins 1003 below 1007 and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Rules, StoreWinTest,
    ::testing::Values(WinCase{"NextLittleLevel", 1, 1005, 1005, 2, "little", 1006, 1, 1006},
                      WinCase{"NextBigLevel", 1, 1015, 1015, 3, "big", 2001, 1, 2001},
                      WinCase{"NextDifficulty", 1, 4030, 4030, 1, "difficulty", 4030, 2, 1001},
                      WinCase{"NextDifficultyFromTwo", 2, 4030, 4030, 2, "difficulty", 4030, 3, 1001},
                      WinCase{"LastOfAll", 3, 4030, 4030, 3, "finished", 4030, 0, 0},
                      WinCase{"Replay", 1, 1007, 1003, 1, "replay", 1007, 0, 0},
                      WinCase{"NoProgressStored", 1, 0, 1001, 3, "little", 1002, 1, 1002},
                      WinCase{"LevelBeyondTheKey", 1, 1003, 1005, 2, "little", 1006, 1, 1006}),
    [](const ::testing::TestParamInfo<WinCase>& info) { return std::string(info.param.name); });

TEST_F(ProgressStoreTest, WinningTheLastLevelAgainChangesNoKeyAndNoRowOfTheNextTable) {
    store->firstRunSetUp();
    defaults()->setIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL", 4030);
    gm->setDifficulty(1);
    gm->setUnlockedLittleLevel(4030);
    // The first win of 4030 opens difficulty 2 and its row 1001.
    ASSERT_TRUE(store->recordWin(4030, 3).openedDifficulty);
    EXPECT_TRUE(defaults()->getBoolForKey("DIFFICULTLEVEL2"));
    EXPECT_EQ(1001, defaults()->getIntegerForKey("DIFFICULTLEVEL2LITTLELEVEL"));
    EXPECT_EQ("4", row(2, 1001));

    // Difficulty 2 progresses meanwhile; a second win on difficulty 1 must not reset it.
    defaults()->setIntegerForKey("DIFFICULTLEVEL2LITTLELEVEL", 1004);
    // Progress in difficulty 2 that a repeated opening would wipe out: key 1004 and 3 stars on
    // 1001.
    ASSERT_TRUE(sql("UPDATE star2 SET starCount = 3 WHERE levelID = 1001"));
    // Winning 4030 again still reports openedDifficulty, yet leaves the key of difficulty 2 and
    // its row 1001 as they were.
    ProgressStore::WinResult again = store->recordWin(4030, 1);
    EXPECT_TRUE(again.openedDifficulty);
    EXPECT_TRUE(again.saved);
    EXPECT_EQ(1004, defaults()->getIntegerForKey("DIFFICULTLEVEL2LITTLELEVEL"));
    EXPECT_EQ("3", row(2, 1001));
    EXPECT_EQ("3", row(1, 4030)) << "the better stars of the first win stay";
}

// A win keeps the best stars a level ever had; what the win opens does not depend on them.
TEST_F(ProgressStoreTest, AWinKeepsTheBestStarsOfTheLevel) {
    struct Case {
        int first, second, kept;
    } cases[] = {{3, 1, 3}, {1, 3, 3}, {2, 2, 2}, {1, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        // Dropping the tables, deleting the defaults file and forgetting the checked files makes
        // each case start from a fresh seed.
        ASSERT_TRUE(sql("DROP TABLE IF EXISTS star1; DROP TABLE IF EXISTS star2; DROP TABLE IF EXISTS star3"));
        cc::CCUserDefault::purgeSharedUserDefault();
        ::remove((dir + "UserDefault.xml").c_str());
        store->forgetCheckedFiles();
        store->firstRunSetUp();
        gm->setDifficulty(1);
        gm->setUnlockedLittleLevel(1001);

        ProgressStore::WinResult first = store->recordWin(1001, c.first);
        EXPECT_TRUE(first.saved);
        EXPECT_TRUE(first.openedLittleLevel);
        EXPECT_EQ(1002, first.furthestLevel);

        // The replay: saved, nothing more opened, the better stars stay.
        ProgressStore::WinResult replay = store->recordWin(1001, c.second);
        EXPECT_TRUE(replay.saved);
        EXPECT_TRUE(replay.replayedLevel);
        EXPECT_FALSE(replay.openedLittleLevel || replay.openedBigLevel || replay.openedDifficulty);
        // The replay writes no lower stars, and the read sees the same kept value as the row.
        EXPECT_EQ(std::to_string(c.kept), row(1, 1001));
        EXPECT_EQ(c.kept, store->readStarCount(1, 1001));
        // 1002 stays open with 4 and 1003 stays locked, so the replay opened nothing beyond the
        // first win.
        EXPECT_EQ("4", row(1, 1002));
        EXPECT_EQ("0", row(1, 1003));
        EXPECT_EQ(1002, defaults()->getIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL"));
        EXPECT_EQ(1002, gm->getUnlockedLittleLevel());
    }
}

// A save cut short after its star rows but before its keys: the next start raises the keys to
// what star.db holds; the first run set-up is not needed for it.
TEST_F(ProgressStoreTest, EveryStartRaisesKeysThatLagBehindTheStarDatabase) {
    store->firstRunSetUp();
    // The flag is flushed so that its survival through reconciliation can be checked at the end.
    defaults()->setBoolForKey("ISNOTFIRSTOPEN", true);
    defaults()->flush();
    // The same progress as in the lost-keys test, but reached through reconcileKeys alone, without
    // a set-up.
    ASSERT_TRUE(sql("UPDATE star1 SET starCount = 2 WHERE levelID BETWEEN 1001 AND 1015; "
                    "UPDATE star1 SET starCount = 4 WHERE levelID = 2001; "
                    "UPDATE star2 SET starCount = 4 WHERE levelID = 1001"));
    cc::CCUserDefault::purgeSharedUserDefault();

    TestHooks::startCapturingLog();
    store->reconcileKeys();
    EXPECT_TRUE(TestHooks::logContains("raised to 2001"));
    TestHooks::stopCapturingLog();
    // Purging again makes the checks read the defaults file that reconciliation flushed.
    cc::CCUserDefault::purgeSharedUserDefault();  // flushed, not only in memory
    EXPECT_EQ(2001, defaults()->getIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL"));
    EXPECT_TRUE(defaults()->getBoolForKey("DIFFICULTLEVEL2"));
    EXPECT_EQ(1001, defaults()->getIntegerForKey("DIFFICULTLEVEL2LITTLELEVEL"));
    EXPECT_FALSE(defaults()->getBoolForKey("DIFFICULTLEVEL3"));
    EXPECT_TRUE(defaults()->getBoolForKey("ISNOTFIRSTOPEN"));

    // Keys ahead of star.db (a database write that failed) are never lowered.
    defaults()->setIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL", 2005);
    store->reconcileKeys();
    EXPECT_EQ(2005, defaults()->getIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL"));
}

TEST_F(ProgressStoreTest, AStartBeforeTheFirstRunCreatesNothing) {
    // Reconciliation with neither file present creates neither star.db nor the defaults file.
    store->reconcileKeys();
    EXPECT_FALSE(exists(dbPath()));
    EXPECT_FALSE(exists(dir + "UserDefault.xml"));
}

TEST_F(ProgressStoreTest, OpeningLeavesAWonLevelAlone) {
    store->firstRunSetUp();
    // 1002 is won before it is opened, so openLevel meets a row that already holds stars.
    ASSERT_TRUE(store->recordStars(1, 1002, 2));
    // Opening a won level still succeeds, but it never replaces the stars with 4.
    EXPECT_TRUE(store->openLevel(1, 1002));
    EXPECT_EQ("2", row(1, 1002));
}

TEST_F(ProgressStoreTest, BadArgumentsAreRefusedWithoutTouchingTheFile) {
    store->firstRunSetUp();
    TestHooks::startCapturingLog();
    // Difficulty 4 has no table, 7 lies outside the stars 1 to 3, difficulty 0 reads 0, and
    // difficulty 9 in gm makes the win unsavable.
    EXPECT_FALSE(store->recordStars(4, 1001, 3)) << "no table for difficulty 4";
    EXPECT_FALSE(store->recordStars(1, 1001, 7));
    EXPECT_EQ(0, store->readStarCount(0, 1001));
    gm->setDifficulty(9);
    EXPECT_FALSE(store->recordWin(1001, 3).saved);
    // None of the refused calls changed the seeded row.
    EXPECT_EQ("4", row(1, 1001));
}

TEST_F(ProgressStoreTest, FurthestLevelOfAnOpenDifficultyIsNeverBelowItsFirstLevel) {
    // No key is stored yet, and difficulty 1 still reports 1001 as its furthest level.
    EXPECT_EQ(1001, store->furthestLevel(1)) << "difficulty 1 is always open";
    EXPECT_EQ(0, store->furthestLevel(2)) << "closed: the key as stored";
    defaults()->setBoolForKey("DIFFICULTLEVEL2", true);
    // An open difficulty whose key is missing reports its first level, 1001; a stored key such as
    // 3004 is returned as it is.
    EXPECT_EQ(1001, store->furthestLevel(2));
    defaults()->setIntegerForKey("DIFFICULTLEVEL2LITTLELEVEL", 3004);
    EXPECT_EQ(3004, store->furthestLevel(2));
    defaults()->setBoolForKey("DIFFICULTLEVEL3", true);
    EXPECT_TRUE(store->isDifficultyOpen(3));
    defaults()->setBoolForKey("DIFFICULTLEVEL2", false);
    // Flag 3 alone does not open difficulty 3 once flag 2 is false.
    EXPECT_FALSE(store->isDifficultyOpen(3)) << "3 needs 2";
}
