// The game's own readers: the seven tables, the level maps, sprite sheets, skeletal exports and
// the user-default store.
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "AnalysisBigLevelXML.h"
#include "AnalysisBulletsXML.h"
#include "AnalysisDifficultXML.h"
#include "AnalysisLittleLevelWaveXML.h"
#include "AnalysisLittleLevelXML.h"
#include "AnalysisTowerEnhanceLevelXML.h"
#include "AnalysisTowerLevelXML.h"
#include "CCArmature.h"
#include "CCSpriteFrameCache.h"
#include "CCTMXTiledMap.h"
#include "CCUserDefault.h"
#include "FuzzTargets.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "PTMapManager.h"
#include "engine.h"

USING_NS_CC;

namespace tsfuzz {

namespace {

// Same level ID for the wave table and the map loader, so both find the level that ensureLevel
// registers.
const int kFuzzLevel = 1001;

// Chapter 1 with level 1001 in the catalogue, its map file being `mapFile`.
void ensureLevel(const std::string& mapFile) {
    PTLevelManager* levels = PTLevelManager::sharedPTLevelManager();
    // A chapter is created only when the catalogue is empty; later runs in the same process reuse
    // the catalogue's first chapter.
    if (levels->getBigLevelCount() == 0) {
        PTBigLevel* chapter = PTBigLevel::create();
        chapter->setBigLevelID(1);
        levels->addBigLevel(chapter);
    }
    PTBigLevel* chapter = levels->getBigLevel(0);
    PTLittleLevel* level = chapter->findLittleLevel(kFuzzLevel);
    // The level is added once and reused by later runs.
    if (!level) {
        level = PTLittleLevel::create();
        level->setBigLevelID(1);
        level->setLittleLevelID(kFuzzLevel);
        chapter->addLittleLevel(level);
    }
    // The map name is set only when missing or when its content differs from mapFile.
    if (!level->getLittleLevelMapPicName() || mapFile != level->getLittleLevelMapPicName()->getCString()) {
        level->setLittleLevelMapPicName(new CCString(mapFile));
    }
}

// Frees what the run autoreleased, so objects do not pile up across runs.
void drain() { CCPoolManager::sharedPoolManager()->drain(); }

}  // namespace

// First byte: which table; the rest: the file.
int fuzzTables(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::string path = writeScratch("table.xml", data + 1, size - 1);
    // The first byte modulo 7 picks the reader; e.g. a byte of 9 gives case 2, the wave table.
    switch (data[0] % 7) {
        case 0: AnalysisBigLevelXML::create(path.c_str()); break;
        case 1: AnalysisLittleLevelXML::create(path.c_str()); break;
        case 2:
            // The wave reader looks its level up, so the level must be registered first; its map
            // name is not used by this case.
            ensureLevel("none.tmx");
            AnalysisLittleLevelWaveXML::create(path.c_str(), kFuzzLevel);
            break;
        case 3: AnalysisTowerLevelXML::create(path.c_str()); break;
        case 4: AnalysisTowerEnhanceLevelXML::create(path.c_str()); break;
        case 5: AnalysisBulletsXML::create(path.c_str()); break;
        default: AnalysisDifficultXML::create(path.c_str()); break;
    }
    drain();
    return 0;
}

// The map through the engine's reader, then through the level-map loading on top of it.
int fuzzTmx(const uint8_t* data, size_t size) {
    // The bytes are first parsed from memory; then the same bytes are written to a file for the
    // level loader, which reads by file name.
    std::string text((const char*)data, size);
    CCTMXTiledMap::createWithXML(text, "fuzz");
    std::string path = writeScratch("map.tmx", data, size);
    // Points level kFuzzLevel at the scratch file, so loadMap reads these bytes.
    ensureLevel(path);
    PTMapManager* maps = new PTMapManager();
    maps->init();
    maps->loadMap(kFuzzLevel);
    maps->release();
    drain();
    return 0;
}

int fuzzSheet(const uint8_t* data, size_t size) {
    // A fixed texture from the source tree, paired with the fuzzed plist and built once per
    // process.
    static const std::string png = std::string(TS_SOURCE_ROOT) + "/tests/fixtures/engine/Hero0.png";
    std::string path = writeScratch("sheet.plist", data, size);
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile(path.c_str(), png.c_str());
    cache->spriteFrameByName("arm_body.png");
    // The frames from this file are removed again, so the shared cache does not grow from run to
    // run.
    cache->removeSpriteFramesFromFile(path.c_str());
    drain();
    return 0;
}

// The export is loaded; each armature it defines is built and plays every movement.
int fuzzArmature(const uint8_t* data, size_t size) {
    std::string path = writeScratch("fuzz.ExportJson", data, size);
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    manager->addArmatureFileInfo("", "", path.c_str());
    std::vector<std::string> names;
    // Armature names are collected only if the manager accepted the file; they are read by parsing
    // the same bytes again with rapidjson.
    if (manager->isFileLoaded(path.c_str())) {
        rapidjson::Document doc;
        // The iterative parse keeps deeply nested input from exhausting the stack.
        doc.Parse<rapidjson::kParseIterativeFlag>((const char*)data, size);
        if (!doc.HasParseError() && doc.IsObject() && doc.HasMember("armature_data") &&
            doc["armature_data"].IsArray()) {
            for (const auto& a : doc["armature_data"].GetArray()) {
                if (a.IsObject() && a.HasMember("name") && a["name"].IsString()) names.push_back(a["name"].GetString());
            }
        }
    }
    for (const std::string& name : names) {
        CCArmature* armature = CCArmature::create(name.c_str());
        if (!armature) continue;
        CCArmatureAnimation* animation = armature->getAnimation();
        // At most eight movements are played per armature.
        for (int m = 0; m < animation->getMovementCount() && m < 8; ++m) {
            animation->playByIndex(m);
            // Time steps range from a fraction of a frame up to very large jumps.
            for (float dt : {1.0f / 64.0f, 0.5f, 7.0f, 1000.0f}) armature->update(dt);
        }
    }
    drain();
    // Purged so the next run starts with an empty manager.
    CCArmatureDataManager::purge();
    return 0;
}

// The store as found on disk, then a value written and read back exactly.
int fuzzUserDefault(const uint8_t* data, size_t size) {
    std::string path = CCUserDefault::getXMLFilePath();
    // Written under the store's file name; the purge that follows makes the next sharedUserDefault
    // read it from disk.
    writeScratch("UserDefault.xml", data, size);
    CCUserDefault::purgeSharedUserDefault();
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    ud->getBoolForKey("ISNOTFIRSTOPEN");
    ud->getIntegerForKey("level");
    std::string value = std::string((const char*)data, size).c_str();  // up to a NUL, as stored
    ud->setStringForKey("fuzz", value);
    // When the value is "fuzz" itself, the second write is skipped, because it would overwrite the
    // first key with "key".
    const bool asKey = value != "fuzz";
    if (asKey) ud->setStringForKey(value.c_str(), "key");
    ud->flush();
    CCUserDefault::purgeSharedUserDefault();
    // Reloaded from the flushed file, so the check below compares against what was really stored.
    ud = CCUserDefault::sharedUserDefault();
    if (ud->getStringForKey("fuzz", "absent") != value ||
        (asKey && ud->getStringForKey(value.c_str(), "absent") != "key")) {
        __builtin_trap();  // a stored string must read back byte for byte
    }
    // Dropped again so the next run reads its own input.
    CCUserDefault::purgeSharedUserDefault();
    return 0;
}

} // namespace tsfuzz
