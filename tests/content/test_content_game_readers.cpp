// The committed content read by the game's own readers, the way the game reads it at
// launch and at the first battle of every level: the catalogue, the waves, the tower,
// bullet and difficulty tables, every battle map with the routes enemies walk, every
// animation export and every sprite sheet.
#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AnalysisDifficultXML.h"
#include "AnalysisLittleLevelWaveXML.h"
#include "BulletLevel.h"
#include "BulletLevelManager.h"
#include "CCArmature.h"
#include "CCSpriteFrame.h"
#include "CCSpriteFrameCache.h"
#include "CCTextureCache.h"
#include "Difficult.h"
#include "GameManager.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "PTMap.h"
#include "PTMapManager.h"
#include "PTMapTileObject.h"
#include "SubWave.h"
#include "TestSupport.h"
#include "TowerEnhanceLevel.h"
#include "TowerLevel.h"
#include "TowerLevelManager.h"
#include "Wave.h"

USING_NS_CC;
namespace fs = std::filesystem;

namespace {

struct Chapter {
    int id;
    int levels;
};
// Chapter ids with their level counts, 90 levels in all; level ids are built as chapter id times
// 1000 plus the level number.
const Chapter kChapters[] = {{1, 15}, {2, 20}, {3, 25}, {4, 30}};

// Files under the given top folders (relative to the repository root) ending in `suffix`,
// as relative paths in a stable order.
std::vector<std::string> contentFiles(const std::vector<std::string>& folders, const std::string& suffix) {
    // Walks each folder recursively and keeps regular files whose name ends in suffix and is
    // longer than it, so a file named exactly the suffix is skipped.
    std::vector<std::string> out;
    const fs::path root(TS_SOURCE_ROOT);
    for (const std::string& folder : folders) {
        // A folder that does not exist is skipped rather than making the iterator throw.
        if (!fs::is_directory(root / folder)) continue;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / folder)) {
            if (!e.is_regular_file()) continue;
            std::string name = e.path().filename().string();
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                // Paths are made relative to the root with forward slashes, matching how the game
                // names its files on every platform.
                out.push_back(fs::relative(e.path(), root).generic_string());
            }
        }
    }
    // Sorting makes the order independent of the file system's directory order, so failures list
    // in the same order every run.
    std::sort(out.begin(), out.end());
    return out;
}

// Names of the frames a sheet lists (the keys of its "frames" dictionary).
std::vector<std::string> sheetFrameNames(const std::string& rel) {
    // Reads the plist separately from the game's loader, so the frame names to check do not depend
    // on the code under test.
    std::vector<std::string> names;
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile((std::string(TS_SOURCE_ROOT) + "/" + rel).c_str()) != tinyxml2::XML_SUCCESS) return names;
    tinyxml2::XMLElement* plist = doc.FirstChildElement("plist");
    tinyxml2::XMLElement* top = plist ? plist->FirstChildElement("dict") : nullptr;
    for (tinyxml2::XMLElement* k = top ? top->FirstChildElement("key") : nullptr; k;
         k = k->NextSiblingElement("key")) {
        // Only the first "frames" key is used; if the element after it is not a dict, the sheet
        // yields no names.
        if (!k->GetText() || std::string(k->GetText()) != "frames") continue;
        tinyxml2::XMLElement* frames = k->NextSiblingElement();
        if (!frames || std::string(frames->Name()) != "dict") break;
        for (tinyxml2::XMLElement* f = frames->FirstChildElement("key"); f; f = f->NextSiblingElement("key")) {
            if (f->GetText()) names.push_back(f->GetText());
        }
        break;
    }
    return names;
}

// Formats captured log lines as an indented list for failure messages.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += "\n  " + l;
    return s;
}

class GameReadersTest : public EngineTest {
protected:
    // The base setup must run first; GameManager's first access then loads the level catalogue and
    // the tower and bullet tables the way the game does at launch.
    void SetUp() override {
        EngineTest::SetUp();
        // Launch: the catalogue and the tower and bullet tables.
        GameManager::sharedGameManager();
    }
    static PTLittleLevel* level(int levelId) {
        // Maps a level id to zero-based indices, e.g. 2003 gives chapter index 1 and level index
        // 2; a missing chapter gives nullptr.
        PTBigLevel* big = PTLevelManager::sharedPTLevelManager()->getBigLevel(levelId / 1000 - 1);
        return big ? big->getLittleLevel(levelId % 1000 - 1) : nullptr;
    }
    static std::vector<int> allLevelIds() {
        std::vector<int> ids;
        for (const Chapter& c : kChapters) {
            for (int k = 1; k <= c.levels; ++k) ids.push_back(c.id * 1000 + k);
        }
        return ids;
    }
};

TEST_F(GameReadersTest, CatalogueHasFourChaptersOfFifteenToThirtyLevels) {
    PTLevelManager* levels = PTLevelManager::sharedPTLevelManager();
    ASSERT_EQ(levels->getBigLevelCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const Chapter& c = kChapters[i];
        PTBigLevel* big = levels->getBigLevel(i);
        ASSERT_NE(big, nullptr);
        EXPECT_EQ(big->getBigLevelID(), c.id);
        // Looking a chapter up by its id must return the same object as by position.
        EXPECT_EQ(levels->findBigLevel(c.id), big);
        ASSERT_EQ(big->getLittleLevelCount(), c.levels) << "chapter " << c.id;
        for (int k = 1; k <= c.levels; ++k) {
            PTLittleLevel* little = big->getLittleLevel(k - 1);
            ASSERT_NE(little, nullptr);
            const int id = c.id * 1000 + k;
            EXPECT_EQ(little->getLittleLevelID(), id);
            EXPECT_EQ(little->getBigLevelID(), c.id) << id;
            EXPECT_GT(little->getLittleLevelMoney(), 0) << id;
            EXPECT_GE(little->getTowerCanUseCount(), 1) << id;
            EXPECT_LE(little->getTowerCanUseCount(), 17) << id;
            for (int t = 0; t < little->getTowerCanUseCount(); ++t) {
                EXPECT_GE(little->getTowerCanUse(t), 101) << id;
                EXPECT_LE(little->getTowerCanUse(t), 118) << id;
            }
            ASSERT_NE(little->getLittleLevelWaveString(), nullptr) << id;
            ASSERT_NE(little->getLittleLevelMapPicName(), nullptr) << id;
            ASSERT_NE(little->getLittleLevelBackGroundName(), nullptr) << id;
            // Only the background picture is checked for existence, through the engine's own path
            // resolution.
            EXPECT_TRUE(CCFileUtils::sharedFileUtils()->isFileExist(
                CCFileUtils::sharedFileUtils()->fullPathForFilename(little->getLittleLevelBackGroundName()->getCString())))
                << id << ": " << little->getLittleLevelBackGroundName()->getCString();
        }
    }
}

TEST_F(GameReadersTest, EveryLevelsWaveFileLoadsWithSpawnableWaves) {
    // The difficulty factor scales hit points: an enemy must keep at least one at every level.
    ASSERT_NE(AnalysisDifficultXML::create("conf/Difficult.xml"), nullptr);
    std::vector<float> factors;
    for (int d = 1; d <= 3; ++d) {
        // Difficulty levels 1 to 3 must all be present, since each factor scales every enemy's hit
        // points.
        Difficult* row = GameManager::sharedGameManager()->getDifficultByLevel(d);
        ASSERT_NE(row, nullptr) << "difficulty " << d;
        factors.push_back(row->getDifficultFactor());
    }
    for (int id : allLevelIds()) {
        PTLittleLevel* little = level(id);
        ASSERT_NE(little, nullptr) << id;
        const char* file = little->getLittleLevelWaveString()->getCString();
        // Loading a level's wave file fills that level's waves in the catalogue, which the loop
        // below reads back.
        EXPECT_NE(AnalysisLittleLevelWaveXML::create(file, id), nullptr) << id << ": " << file;
        ASSERT_GE(little->getWaveCount(), 1) << id << ": " << file;
        for (int w = 0; w < little->getWaveCount(); ++w) {
            Wave* wave = little->getWave(w);
            ASSERT_NE(wave, nullptr);
            ASSERT_GE(wave->getSubWaveCount(), 1) << id << " wave " << w + 1;
            for (int s = 0; s < wave->getSubWaveCount(); ++s) {
                SubWave* e = wave->getSubWave(s);
                SCOPED_TRACE(testing::Message() << id << " wave " << w + 1 << " enemy " << s + 1);
                EXPECT_GE(e->getEnemyID(), 201);
                EXPECT_LE(e->getEnemyID(), 219);
                EXPECT_GT(e->getSpeed(), 0);
                EXPECT_GE(e->getDefence(), 0);
                EXPECT_GE(e->getCommission(), 0);
                for (float f : factors) {
                    // The cast truncates as the game does, so a product below 1 would spawn an
                    // enemy with zero health.
                    EXPECT_GE((int)(e->getHp() * f), 1) << "factor " << f;
                }
                // The last enemy of a wave needs no delay, as nothing follows it.
                if (s + 1 < wave->getSubWaveCount()) {
                    EXPECT_GT(e->getDelayTime(), 0.0f);
                }
            }
        }
    }
}

TEST_F(GameReadersTest, TowerAndBulletTablesHaveEveryRowTheBattleAsksFor) {
    TowerLevelManager* towers = TowerLevelManager::sharedTowerLevelManager();
    // One enhance row per tower type, 18 in all, ids 1011 to 1181.
    ASSERT_EQ(towers->getTowerEnhanceLevelCount(), 18);
    for (int i = 0; i < 18; ++i) {
        TowerEnhanceLevel* base = towers->getTowerEnhanceLevel(i);
        ASSERT_NE(base, nullptr);
        const int id = base->getTowerID();
        EXPECT_GE(id, 1011);
        EXPECT_LE(id, 1181);
        EXPECT_EQ(id % 10, 1) << id;
        EXPECT_EQ(base->getTowerLV(), 1) << id;
        // The lookup returns the first matching row, so a duplicate placed earlier would shadow
        // this one and make the pointers differ.
        EXPECT_EQ(towers->findTowerEnhanceLevel(id, 1), base) << id << ": a duplicate row comes first";
        EXPECT_GT(base->getTowerAttackRadius(), 0.0f) << id;
        EXPECT_GT(base->getTowerAttackInterval(), 0.0f) << id;
        for (int lv = 1; lv <= 3; ++lv) {
            TowerLevel* row = towers->findTowerLevel(id, lv);
            ASSERT_NE(row, nullptr) << id << " level " << lv;
            EXPECT_GT(row->getTowerCommission(), 0) << id << " level " << lv;
            if (lv == 1) {
                // The level-one row's tower type must equal the id without its last digit, e.g.
                // 1051 gives 105.
                EXPECT_EQ(row->getTowerType(), id / 10) << id << ": the factory key";
            }
        }
    }
    BulletLevelManager* bullets = BulletLevelManager::sharedBulletLevelManager();
    for (int lv = 1; lv <= 3; ++lv) {
        BulletLevel* first = nullptr;
        // Takes the first bullet row of each level, which is the one whose attack is checked.
        for (int i = 0; i < bullets->getBulletLevelCount() && !first; ++i) {
            if (bullets->getBulletLevel(i)->getBulletLV() == lv) first = bullets->getBulletLevel(i);
        }
        ASSERT_NE(first, nullptr) << "no bullet row of level " << lv;
        EXPECT_GT(first->getBulletAttack(), 0.0f) << "level " << lv;
    }
}

TEST_F(GameReadersTest, DifficultyRowsOneToThreeSurviveARereading) {
    ASSERT_NE(AnalysisDifficultXML::create("conf/Difficult.xml"), nullptr);
    // The difficulty screen reads the file every time it opens.
    ASSERT_NE(AnalysisDifficultXML::create("conf/Difficult.xml"), nullptr);
    GameManager* gm = GameManager::sharedGameManager();
    for (int d = 1; d <= 3; ++d) {
        Difficult* row = gm->getDifficultByLevel(d);
        ASSERT_NE(row, nullptr) << "difficulty " << d;
        EXPECT_GT(row->getDifficultFactor(), 0.0f) << d;
        EXPECT_GT(row->getBeKestravedBlood(), 0) << d;
    }
}

TEST_F(GameReadersTest, EveryMapLoadsAndEveryRouteDrawnEndsAtTheEnd) {
    const int kRoutesPerMap = 64;
    // A fixed seed makes the randomly drawn routes the same on every run, so a failing route can
    // be reproduced.
    ccRandomSeed(2024);
    PTMapManager* maps = PTMapManager::sharedPTMapManager();
    int loaded = 0;
    for (int id : allLevelIds()) {
        SCOPED_TRACE(testing::Message() << "level " << id << " map "
                                        << (level(id) ? level(id)->getLittleLevelMapPicName()->getCString() : "?"));
        // Log capture is on while the map loads and routes are drawn; any logged line fails the
        // level.
        TestHooks::startCapturingLog();
        PTMap* map = maps->getMap(id);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getMapID(), id);
        ++loaded;

        int starts = 0;
        CCObject* obj = nullptr;
        // Counts route cells named startPosition; each map needs at least one.
        CCARRAY_FOREACH(map->getRouteObjects(), obj) {
            PTMapTileObject* cell = static_cast<PTMapTileObject*>(obj);
            if (cell->getName() && cell->getName()->str() == "startPosition") ++starts;
        }
        EXPECT_GE(starts, 1);
        CCPoint end = map->getEndPosition();
        // A zero end position is treated as a map without an end.
        EXPECT_FALSE(end.equals(CCPointZero));

        // Draws 64 routes per map; each must begin on a start cell and finish on the cell that
        // contains the end position.
        for (int r = 0; r < kRoutesPerMap; ++r) {
            CCArray* route = map->getRoute(true);
            ASSERT_NE(route, nullptr);
            ASSERT_GT(route->count(), 0u) << "route " << r;
            PTMapTileObject* first = static_cast<PTMapTileObject*>(route->objectAtIndex(0));
            EXPECT_EQ(first->getName()->str(), "startPosition") << "route " << r;
            PTMapTileObject* last = static_cast<PTMapTileObject*>(route->lastObject());
            EXPECT_TRUE(last->getRect().containsPoint(end))
                << "route " << r << " stops at (" << last->getRect().origin.x << ", " << last->getRect().origin.y
                << ") after " << route->count() << " cells";
        }
        EXPECT_TRUE(TestHooks::capturedLog().empty()) << joined(TestHooks::capturedLog());
        TestHooks::stopCapturingLog();
        // Stepping the engine once lets it clean up the routes drawn for this map before the next
        // one loads.
        TestHooks::step(1.0f / 64);  // drain the routes
    }
    // Ninety maps match the 90 level ids built from kChapters.
    EXPECT_EQ(loaded, 90);
}

TEST_F(GameReadersTest, EveryAnimationExportRegistersAndCreatesItsArmature) {
    const std::vector<std::string> exports = contentFiles({"texture", "UI"}, ".ExportJson");
    ASSERT_FALSE(exports.empty());
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    CCLayer* layer = CCLayer::create();
    // The armatures are added to a running scene so their animations get updated by the steps
    // below.
    runScene(layer);
    for (const std::string& json : exports) {
        SCOPED_TRACE(json);
        // The game's naming: "<dir>/<name>.ExportJson" with the sheet "<dir>/<name>0.plist/.png",
        // and the armature called <name>.
        const std::string base = json.substr(0, json.size() - std::string(".ExportJson").size());
        const std::string name = fs::path(base).filename().string();
        const std::string png = base + "0.png";
        const std::string plist = base + "0.plist";
        TestHooks::startCapturingLog();
        // Registering the export must also load its sprite sheet into the frame cache, which the
        // next check confirms.
        manager->addArmatureFileInfo(png.c_str(), plist.c_str(), json.c_str());
        EXPECT_TRUE(manager->isFileLoaded(json.c_str()));
        EXPECT_TRUE(CCSpriteFrameCache::sharedSpriteFrameCache()->isSheetLoaded(plist.c_str()));
        CCArmatureData* data = manager->getArmatureData(name.c_str());
        ASSERT_NE(data, nullptr) << "no armature named " << name;
        EXPECT_FALSE(data->bones.empty());
        EXPECT_FALSE(data->movements.empty());

        CCArmature* armature = CCArmature::create(name.c_str());
        ASSERT_NE(armature, nullptr);
        EXPECT_GT(armature->getContentSize().width, 0.0f);
        EXPECT_GT(armature->getContentSize().height, 0.0f);
        layer->addChild(armature);
        // Plays the first movement and advances four ticks so that frame changes and display
        // switching run with the log captured.
        armature->getAnimation()->playByIndex(0);
        TestHooks::step(1.0f / 64, 4);
        EXPECT_TRUE(TestHooks::capturedLog().empty()) << joined(TestHooks::capturedLog());
        TestHooks::stopCapturingLog();
        // Removing each armature keeps the next one's checks on a scene holding only that
        // armature.
        armature->removeFromParentAndCleanup(true);
    }
    // Records how many exports were checked in the test report.
    RecordProperty("exports", (int)exports.size());
}

TEST_F(GameReadersTest, EverySpriteSheetLoadsIntoTheFrameCache) {
    const std::vector<std::string> sheets = contentFiles({"texture", "UI"}, ".plist");
    ASSERT_FALSE(sheets.empty());
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const std::string& plist : sheets) {
        SCOPED_TRACE(plist);
        const std::vector<std::string> frames = sheetFrameNames(plist);
        // A sheet that lists no frames fails here, before the game's loader is asked about it.
        ASSERT_FALSE(frames.empty()) << "a sheet without frames";
        TestHooks::startCapturingLog();
        cache->addSpriteFramesWithFile(plist.c_str());
        EXPECT_TRUE(cache->isSheetLoaded(plist.c_str()));
        for (const std::string& f : frames) {
            // Every frame named in the file must be found in the cache with a positive size and a
            // texture.
            CCSpriteFrame* frame = cache->spriteFrameByName(f.c_str());
            ASSERT_NE(frame, nullptr) << f;
            EXPECT_GT(frame->getRect().size.width, 0.0f) << f;
            EXPECT_GT(frame->getRect().size.height, 0.0f) << f;
            EXPECT_NE(frame->getTexture(), nullptr) << f;
        }
        EXPECT_TRUE(TestHooks::capturedLog().empty()) << joined(TestHooks::capturedLog());
        TestHooks::stopCapturingLog();
        // One sheet at a time: keeps memory flat over the whole content.
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
        // Purging destroys the shared frame cache, so the pointer is fetched again for the next
        // sheet.
        cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    }
}

}  // namespace
