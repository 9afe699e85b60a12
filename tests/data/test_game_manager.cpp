// GameManager: start-up values, the difficulty rows and the request encoder.
#include <string>

#include "AnalysisDifficultXML.h"
#include "BulletLevelManager.h"
#include "DataTestSupport.h"
#include "Difficult.h"
#include "PTLevelManager.h"
#include "TowerLevelManager.h"

// Checks the process-wide GameManager that loadFixtureGame starts once over the fixture tables:
// its start-up values, the record of the missing bullet table, and its setters. It also checks how
// readings of the difficulty file fill, replace or keep the manager's difficulty rows, and how the
// static urlEncode and toHex turn bytes into request text. All cases share one manager, so a case
// that changes it puts the start-up values back. Start-up captures its own log, so it must run
// before a case starts capturing.
USING_NS_CC;

// Adds nothing to EngineTest; each case calls loadFixtureGame itself.
class GameManagerTest : public EngineTest {};

TEST_F(GameManagerTest, StartUpSetsTheDocumentedValuesAndLoadsTheTablesOnce) {
    // Only the first call in the process runs start-up, so these defaults hold only while earlier
    // cases leave the manager as they found it.
    GameManager* gm = loadFixtureGame();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->getUnlockedDifficulty(), 1);
    EXPECT_EQ(gm->getDifficulty(), 1);
    EXPECT_TRUE(gm->isFirstOpen());
    EXPECT_EQ(gm->getUnlockedLittleLevel(), 0);
    EXPECT_EQ(gm->getSessionKey(), "0");
    EXPECT_FALSE(gm->isLogIn());
    EXPECT_FALSE(gm->isRegistering());
    EXPECT_EQ(gm->getWritablePath(), CCFileUtils::sharedFileUtils()->getWritablePath());
    EXPECT_EQ(gm->getLogInAccount(), "");
    EXPECT_EQ(gm->getRegisterPassword(), "");
    EXPECT_EQ(gm->getStarCount(), 0);
    EXPECT_EQ(gm->getIntegral(), 0);
    EXPECT_EQ(gm->getUpdateIntegral(), 0);

    int chapters = PTLevelManager::sharedPTLevelManager()->getBigLevelCount();
    int enhanceRows = TowerLevelManager::sharedTowerLevelManager()->getTowerEnhanceLevelCount();
    // The fixture conf/ holds two chapters and three tower-enhancement rows.
    EXPECT_EQ(chapters, 2);
    EXPECT_EQ(enhanceRows, 3);
    // The same pointer and unchanged counts on later calls show the tables are not loaded a second
    // time.
    EXPECT_EQ(GameManager::sharedGameManager(), gm);
    EXPECT_EQ(PTLevelManager::sharedPTLevelManager()->getBigLevelCount(), chapters);
    EXPECT_EQ(TowerLevelManager::sharedTowerLevelManager()->getTowerEnhanceLevelCount(), enhanceRows);
}

TEST_F(GameManagerTest, MissingBulletTableLeavesItEmptyAndNamesTheFile) {
    // The fixture conf/ has no Bullets.xml; start-up still completes.
    ASSERT_NE(loadFixtureGame(), nullptr);
    // Read from the record kept during start-up, so bullet tables read by other cases later do not
    // change it.
    EXPECT_EQ(fixtureStartUp().bulletRows, 0);
    bool named = false;
    for (const std::string& line : fixtureStartUp().log) {
        // A line counts only when it names both the reader and the path of the missing file.
        if (line.find("AnalysisBulletsXML") != std::string::npos && line.find("conf/Bullets.xml") != std::string::npos) {
            named = true;
        }
    }
    EXPECT_TRUE(named);
    // The missing bullet table does not stop the tower tables from loading.
    EXPECT_EQ(TowerLevelManager::sharedTowerLevelManager()->getTowerEnhanceLevelCount(), 3);
}

TEST_F(GameManagerTest, SettersStoreWhatGettersReturn) {
    GameManager* gm = loadFixtureGame();
    gm->setSessionKey("abc");
    gm->setLogInAccount("player");
    gm->setLogInPassword("pw");
    gm->setRegisterAccount("new");
    gm->setUpdateIntegral(20);
    gm->setLogIn(true);
    EXPECT_EQ(gm->getSessionKey(), "abc");
    EXPECT_EQ(gm->getLogInAccount(), "player");
    EXPECT_EQ(gm->getLogInPassword(), "pw");
    EXPECT_EQ(gm->getRegisterAccount(), "new");
    EXPECT_EQ(gm->getUpdateIntegral(), 20);
    EXPECT_TRUE(gm->isLogIn());
    // Put the start-up values back for the other cases of this process.
    gm->setSessionKey("0");
    gm->setLogInAccount("");
    gm->setLogInPassword("");
    gm->setRegisterAccount("");
    gm->setUpdateIntegral(0);
    gm->setLogIn(false);
}

TEST_F(GameManagerTest, DifficultRowsAreFoundByValueAndTheFirstWins) {
    GameManager* gm = loadFixtureGame();
    // A successful reading puts its rows into the manager, where the lookups below find them.
    ASSERT_NE(AnalysisDifficultXML::create(dataFixture("Difficult.xml").c_str()), nullptr);
    // Rows in the file are 3, 1, 2: found by their level, not their position.
    ASSERT_NE(gm->getDifficultByLevel(3), nullptr);
    EXPECT_FLOAT_EQ(gm->getDifficultByLevel(3)->getDifficultFactor(), 2.5f);
    EXPECT_EQ(gm->getDifficultByLevel(3)->getBeKestravedBlood(), 5);
    EXPECT_EQ(gm->getDifficultByLevel(1)->getBeKestravedBlood(), 20);
    EXPECT_FLOAT_EQ(gm->getDifficultByLevel(1)->getDifficultFactor(), 0.0f);  // missing field
    EXPECT_FLOAT_EQ(gm->getDifficultByLevel(2)->getDifficultFactor(), 1.5f);
    EXPECT_EQ(gm->getDifficultByLevel(4), nullptr);

    // Rows appended by hand for a level already present: the first stays the answer.
    Difficult* extra = Difficult::create();
    extra->setDifficultLevel(2);
    extra->setBeKestravedBlood(99);
    gm->addDifficult(extra);
    // The file's level-2 row has 10, so the lookup still answers 10 and never the appended 99.
    EXPECT_EQ(gm->getDifficultByLevel(2)->getBeKestravedBlood(), 10);
}

TEST_F(GameManagerTest, ANewReadingOfTheDifficultyFileReplacesTheRows) {
    GameManager* gm = loadFixtureGame();
    ASSERT_NE(AnalysisDifficultXML::create(dataFixture("Difficult.xml").c_str()), nullptr);
    // A second reading of the same file leaves the answers as they were.
    ASSERT_NE(AnalysisDifficultXML::create(dataFixture("Difficult.xml").c_str()), nullptr);
    EXPECT_EQ(gm->getDifficultByLevel(1)->getBeKestravedBlood(), 20);

    ASSERT_NE(AnalysisDifficultXML::create(dataFixture("Difficult2.xml").c_str()), nullptr);
    EXPECT_EQ(gm->getDifficultByLevel(1)->getBeKestravedBlood(), 30);
    // Difficult2.xml has level 1 at 30 and no level 3, so the null shows the old rows were
    // dropped, not merged.
    EXPECT_EQ(gm->getDifficultByLevel(3), nullptr);
}

TEST_F(GameManagerTest, AFailedReadingOfTheDifficultyFileKeepsTheRowsAndLogs) {
    GameManager* gm = loadFixtureGame();
    ASSERT_NE(AnalysisDifficultXML::create(dataFixture("Difficult.xml").c_str()), nullptr);
    // A malformed file, a cut-short file and a missing file each give a null reader and the same
    // cannot-read log line.
    const char* bad[] = {"bad/Difficult_malformed.xml", "bad/Difficult_truncated.xml", "bad/no_such_file.xml"};
    for (const char* name : bad) {
        SCOPED_TRACE(name);
        TestHooks::startCapturingLog();
        std::string path = dataFixture(name);
        EXPECT_EQ(AnalysisDifficultXML::create(path.c_str()), nullptr);
        EXPECT_TRUE(TestHooks::logContains("AnalysisDifficultXML: cannot read " + path));
        // Level 3 still answers 5 from the earlier good reading, so a failed reading leaves the
        // rows in place.
        ASSERT_NE(gm->getDifficultByLevel(3), nullptr);
        EXPECT_EQ(gm->getDifficultByLevel(3)->getBeKestravedBlood(), 5);
        TestHooks::stopCapturingLog();
    }
}

// Letters, digits, '.' and '_' pass through unchanged; space and the control bytes \n \t \v \f \r
// become '+'; every other byte, including '-', '~', '*', NUL and bytes above 0x7F, becomes '%' and
// two upper-case hex digits, so "\xc3\xa9" gives "%C3%A9".
TEST(GameManagerUrlEncode, EncodesEveryByteAsTheServerExpects) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"A1._", "A1._"},
        {"a b", "a+b"},
        {"\n", "+"},
        {"\t\v\f\r", "++++"},
        {"/", "%2F"},
        {"-~*", "%2D%7E%2A"},
        {"\xff", "%FF"},
        {std::string("a\0b", 3), "a%00b"},
        {"\xc3\xa9", "%C3%A9"},
        {"user@mail.com", "user%40mail.com"},
    };
    for (const Case& c : cases) {
        // The message gives the byte count rather than the input, which may hold unprintable
        // bytes.
        EXPECT_EQ(GameManager::urlEncode(c.in), c.out) << "input of " << c.in.size() << " bytes";
    }
}

TEST(GameManagerUrlEncode, ToHexGivesUpperCaseDigits) {
    const char expected[] = "0123456789ABCDEF";
    // Each value 0 to 15 maps to one digit; for example 10 gives 'A'.
    for (unsigned char v = 0; v < 16; ++v) EXPECT_EQ(GameManager::toHex(v), expected[v]);
}
