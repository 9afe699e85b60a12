// Which game data files count as damaged: a table that is there but does not parse to its end
// (cut short, malformed, a directory in its place) is refused whole and noted, with a log line
// that names it; a missing table is only logged; a later good reading clears the note.
#include <sys/stat.h>
#include <unistd.h>

#include "AnalysisBulletsXML.h"
#include "AnalysisCommon.h"
#include "AnalysisDifficultXML.h"
#include "AnalysisLittleLevelWaveXML.h"
#include "AnalysisTowerEnhanceLevelXML.h"
#include "AnalysisTowerLevelXML.h"
#include "DataTestSupport.h"
#include "PTLevelManager.h"
#include "TowerLevelManager.h"

USING_NS_CC;

namespace {
// Reads `file` with one of the table readers; true when it was accepted.
typedef bool (*Reader)(const std::string& file);
bool readTowerEnhance(const std::string& f) { return AnalysisTowerEnhanceLevelXML::create(f.c_str()) != NULL; }
bool readTowerInBattle(const std::string& f) { return AnalysisTowerLevelXML::create(f.c_str()) != NULL; }
bool readBullets(const std::string& f) { return AnalysisBulletsXML::create(f.c_str()) != NULL; }
bool readDifficult(const std::string& f) { return AnalysisDifficultXML::create(f.c_str()) != NULL; }
bool readWaves(const std::string& f) { return AnalysisLittleLevelWaveXML::create(f.c_str(), 1099) != NULL; }

// Row counts of the tower-enhancement and bullet tables, to see that a refused file adds nothing
// (the in-battle table is checked by its lookups in test_tables).
std::vector<int> tableSizes() {
    return {TowerLevelManager::sharedTowerLevelManager()->getTowerEnhanceLevelCount(),
            BulletLevelManager::sharedBulletLevelManager()->getBulletLevelCount()};
}
}  // namespace

TEST(DamagedDataFiles, ATableThatIsThereButDoesNotParseIsRefusedWholeAndNoted) {
    loadFixtureGame();
    const std::string dir = CCFileUtils::sharedFileUtils()->getWritablePath() + "damaged-tables/";
    mkdir(dir.c_str(), 0700);
    const std::string directory = dir + "Bullets.xml";
    ASSERT_EQ(0, mkdir(directory.c_str(), 0700));
    struct Case {
        const char* name;
        Reader read;
        std::string file;
        bool damaged;  // false: missing
    } cases[] = {
        {"enhance cut short", readTowerEnhance, dataFixture("bad/TowerEnhance_truncated.xml"), true},
        {"in-battle cut short", readTowerInBattle, dataFixture("bad/TowerInBattle_truncated.xml"), true},
        {"in-battle malformed", readTowerInBattle, dataFixture("bad/TowerInBattle_malformed.xml"), true},
        {"bullets cut short", readBullets, dataFixture("bad/Bullets_truncated.xml"), true},
        {"bullets a directory", readBullets, directory, true},
        {"difficulty cut short", readDifficult, dataFixture("bad/Difficult_truncated.xml"), true},
        {"waves cut short", readWaves, dataFixture("bad/waves_truncated.xml"), true},
        {"bullets missing", readBullets, dataFixture("bad/absent.xml"), false},
    };
    std::vector<int> before = tableSizes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHooks::startCapturingLog();
        EXPECT_FALSE(c.read(c.file));
        EXPECT_EQ(c.damaged, DamagedDataFiles::isDamaged(c.file));
        EXPECT_EQ(c.damaged, TestHooks::logContains(c.file + " is damaged; none of it is used"));
        TestHooks::stopCapturingLog();
    }
    EXPECT_EQ(before, tableSizes()) << "nothing of a refused table is used";
    EXPECT_EQ(dataFixture("bad/Bullets_truncated.xml"),
              DamagedDataFiles::firstOf({dataFixture("bad/absent.xml"), dataFixture("bad/Bullets_truncated.xml"),
                                         dataFixture("bad/waves_truncated.xml")}));
    EXPECT_EQ("", DamagedDataFiles::firstOf({dataFixture("bad/absent.xml")}));
    rmdir(directory.c_str());
}

TEST(DamagedDataFiles, AGoodReadingClearsTheNote) {
    const std::string file = CCFileUtils::sharedFileUtils()->getWritablePath() + "Difficult-mended.xml";
    ASSERT_TRUE(CCFileUtils::sharedFileUtils()->writeFileAtomically(file, "<Difficults><Difficult>"));
    EXPECT_FALSE(AnalysisDifficultXML::create(file.c_str()));
    EXPECT_TRUE(DamagedDataFiles::isDamaged(file));
    std::string good;
    ASSERT_TRUE(CCFileUtils::sharedFileUtils()->readFile(dataFixture("Difficult.xml"), good));
    ASSERT_TRUE(CCFileUtils::sharedFileUtils()->writeFileAtomically(file, good));
    EXPECT_TRUE(AnalysisDifficultXML::create(file.c_str()));
    EXPECT_FALSE(DamagedDataFiles::isDamaged(file));
}
