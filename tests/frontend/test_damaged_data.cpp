// Damaged game data at the start of a battle: the tower choice's start refuses a battle whose
// wave file or map is cut short, whose map has no sound route, or whose difficulty table has
// no row, and names the file in one line on screen; the difficulty choice names a damaged or
// empty conf/Difficult.xml when it reads it. The line is drawn inside the screen, white on a
// dark band. A good level still starts as before.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "CCLabelTTF.h"
#include "CCRenderTestHooks.h"
#include "ChoiceTestSupport.h"
#include "ChooseLayer.h"
#include "DamagedFileNotice.h"
#include "DifficultScene.h"
#include "GameScene.h"
#include "LittlelevelScene.h"
#include "PTLittleLevel.h"

using cc::RenderTestHooks;
using cc::TestHooks;

namespace {
std::string fixture(const std::string& name) { return std::string(TS_TEST_FIXTURES) + "/" + name; }

// A string for a record's string field, which takes one reference of its own.
cc::CCString* owned(const std::string& text) {
    cc::CCString* s = cc::CCString::create(text);
    s->retain();
    return s;
}

int luminance(const cc::ccColor4B& c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }
}  // namespace

class DamagedDataTest : public ChoiceTest {
protected:
    ChooseLayer* openChoice(int levelId) {
        cc::CCDirector::sharedDirector()->runWithScene(LittlelevelScene::scene(levelId, true));
        frames();
        ChooseLayer* layer = find<ChooseLayer>(running());
        if (layer) layer->selectTower(1011);
        return layer;
    }
    static void pressStart() {
        TestHooks::tap(920, 146);
        frames();
    }

    // Points a level's wave file and map somewhere else for one case; put back afterwards.
    struct LevelFiles {
        PTLittleLevel* level;
        std::string wave, map;
        LevelFiles(PTLittleLevel* l) : level(l) {
            wave = l->getLittleLevelWaveString() ? l->getLittleLevelWaveString()->getCString() : "";
            map = l->getLittleLevelMapPicName() ? l->getLittleLevelMapPicName()->getCString() : "";
        }
        ~LevelFiles() {
            level->setLittleLevelWaveString(owned(wave));
            level->setLittleLevelMapPicName(owned(map));
        }
    };

    // The notice is readable where it stands: inside the canvas, its text bright on a dark band.
    // The frame is saved as <name>.png in TS_NOTICE_SHOTS when that is set.
    void expectReadable(DamagedFileNotice* notice, const std::string& name) {
        ASSERT_NE(nullptr, notice);
        cc::CCLabelTTF* label = notice->getLabel();
        cc::CCPoint at = notice->convertToWorldSpace(label->getPosition());
        float w = label->getContentSize().width * label->getScale();
        float h = label->getContentSize().height * label->getScale();
        EXPECT_GE(at.x - w / 2, 40.0f) << name;
        EXPECT_LE(at.x + w / 2, 1880.0f) << name;
        EXPECT_GE(at.y - h / 2, 0.0f) << name;
        EXPECT_LE(at.y + h / 2, 1280.0f) << name;

        ASSERT_TRUE(RenderTestHooks::startHeadless());
        ASSERT_TRUE(RenderTestHooks::renderFrame());
        if (const char* shots = getenv("TS_NOTICE_SHOTS")) RenderTestHooks::savePNG(std::string(shots) + "/" + name + ".png");
        int brightest = 0, darkest = 255;
        for (float x = at.x - w / 2; x <= at.x + w / 2; x += 2) {
            for (float y = at.y - h / 2; y <= at.y + h / 2; y += 2) {
                int l = luminance(RenderTestHooks::pixelAt(x, y));
                brightest = std::max(brightest, l);
                darkest = std::min(darkest, l);
            }
        }
        // The band beside the text, and between its lines of glyphs.
        int band = luminance(RenderTestHooks::pixelAt(20, at.y));
        RenderTestHooks::stopHeadless();
        EXPECT_GE(brightest, 230) << name << ": the text";
        EXPECT_LE(band, 60) << name << ": the band under the text";
        EXPECT_LE(darkest, 60) << name;
        // WCAG contrast of the text against the band is at least 4.5 : 1 (relative luminance
        // from the 8-bit values, a conservative linear estimate).
        double lighter = brightest / 255.0 + 0.05, darker = band / 255.0 + 0.05;
        EXPECT_GE(lighter / darker, 4.5) << name;
    }
};

TEST_F(DamagedDataTest, ABattleRefusedForItsDataNamesTheFileOnTheTowerChoice) {
    struct Case {
        const char* name;
        int levelId;
        std::string wave;  // "" keeps the level's own
        std::string map;
        const char* logLine;
    } cases[] = {
        {"wave_file_cut_short", 4026, fixture("data/bad/waves_truncated.xml"), "", "level 4026 has no waves"},
        {"map_cut_short", 4027, "", fixture("data/gm/maps/truncated.tmx"), "the map of level 4027 cannot be loaded"},
        {"map_with_a_bad_route", 4028, "", fixture("battle/core/maps/loop.tmx"),
         "the map of level 4028 has no goal or a start whose route misses it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHooks::resetEngine();
        PTLittleLevel* level = littleLevel(c.levelId);
        ASSERT_NE(nullptr, level);
        ASSERT_EQ(0, level->getWaveCount()) << "a level no battle has read yet";
        LevelFiles keep(level);
        if (!c.wave.empty()) level->setLittleLevelWaveString(owned(c.wave));
        if (!c.map.empty()) level->setLittleLevelMapPicName(owned(c.map));
        const std::string damaged = c.wave.empty() ? c.map : c.wave;

        ChooseLayer* layer = openChoice(c.levelId);
        ASSERT_NE(nullptr, layer);
        EXPECT_EQ(nullptr, DamagedFileNotice::find(layer));
        TestHooks::startCapturingLog();
        pressStart();
        EXPECT_TRUE(TestHooks::logContains(c.logLine)) << "the log keeps the precise fault";
        TestHooks::stopCapturingLog();
        EXPECT_EQ(layer, find<ChooseLayer>(running())) << "no battle";
        EXPECT_EQ(damaged, GameScene::lastRefusedFile());
        DamagedFileNotice* notice = DamagedFileNotice::find(layer);
        ASSERT_NE(nullptr, notice);
        EXPECT_EQ(damaged, notice->getFile());
        EXPECT_EQ(DamagedFileNotice::text(damaged), notice->getLabel()->getString());

        // A second press shows the one line again, not a second one.
        pressStart();
        std::vector<DamagedFileNotice*> notices;
        findAll<DamagedFileNotice>(running(), notices);
        EXPECT_EQ(1u, notices.size());
        expectReadable(DamagedFileNotice::find(layer), std::string("choice-") + c.name);
    }
}

TEST_F(DamagedDataTest, ADifficultyTableWithoutRowsIsNamedAtTheStartOfTheBattle) {
    std::string empty = dir + "Difficult.xml";
    std::ofstream(empty) << "<Difficults/>\n";
    ASSERT_NE(nullptr, AnalysisDifficultXML::create(empty.c_str()));
    ASSERT_EQ(nullptr, gm->getDifficultByLevel(1));

    ChooseLayer* layer = openChoice(1001);
    ASSERT_NE(nullptr, layer);
    pressStart();
    EXPECT_EQ(layer, find<ChooseLayer>(running()));
    DamagedFileNotice* notice = DamagedFileNotice::find(layer);
    ASSERT_NE(nullptr, notice);
    EXPECT_EQ("conf/Difficult.xml", notice->getFile());
}

TEST_F(DamagedDataTest, AGoodLevelStartsWithoutANotice) {
    ChooseLayer* layer = openChoice(1001);
    ASSERT_NE(nullptr, layer);
    pressStart();
    EXPECT_NE(nullptr, find<GameScene>(running()));
    EXPECT_EQ("", GameScene::lastRefusedFile());
    EXPECT_EQ(nullptr, find<DamagedFileNotice>(running()));
}

// The difficulty choice reads conf/Difficult.xml each time it opens: a copy of the game's data
// whose table is cut short, empty or a directory is named on that screen; the shipped table is
// not.
TEST_F(DamagedDataTest, TheDifficultyChoiceNamesADamagedDifficultyTable) {
    cc::CCFileUtils* files = cc::CCFileUtils::sharedFileUtils();
    const std::string savedRoot = files->getResourceRoot();
    const std::string root = dir + "data/";
    ASSERT_EQ(0, mkdir(root.c_str(), 0700));
    ASSERT_EQ(0, mkdir((root + "conf").c_str(), 0700));
    for (const char* folder : {"UI", "texture", "music"}) {
        ASSERT_EQ(0, symlink((savedRoot + folder).c_str(), (root + folder).c_str()));
    }
    struct Case {
        const char* name;
        std::string content;  // "<dir>": a directory in the file's place
    } cases[] = {
        {"cut_short", "<Difficults><Difficult><DifficultLevel>1</DifficultLevel><Diffi"},
        {"empty", ""},
        {"no_rows", "<Difficults></Difficults>"},
        {"directory", "<dir>"},
    };
    files->setResourceRoot(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHooks::resetEngine();
        const std::string table = root + "conf/Difficult.xml";
        ::remove(table.c_str());
        if (c.content == "<dir>") {
            ASSERT_EQ(0, mkdir(table.c_str(), 0700));
        } else {
            std::ofstream(table) << c.content;
        }
        cc::CCDirector::sharedDirector()->runWithScene(DifficultScene::scene());
        frames();
        DifficultScene* screen = find<DifficultScene>(running());
        ASSERT_NE(nullptr, screen);
        DamagedFileNotice* notice = DamagedFileNotice::find(screen);
        ASSERT_NE(nullptr, notice);
        EXPECT_EQ("conf/Difficult.xml", notice->getFile());
        frames(64);  // the buttons have popped in
        expectReadable(notice, std::string("difficulty-") + c.name);
        if (c.content == "<dir>") rmdir(table.c_str());
    }
    files->setResourceRoot(savedRoot);

    TestHooks::resetEngine();
    cc::CCDirector::sharedDirector()->runWithScene(DifficultScene::scene());
    frames();
    EXPECT_EQ(nullptr, find<DamagedFileNotice>(running()));
    EXPECT_NE(nullptr, gm->getDifficultByLevel(1));
}
