/*
 * Loads PTMap objects by level id and caches them in a lazily created singleton. getMap loads a
 * map on first request: loadMap finds the level in the PTLevelManager catalogue, opens its TMX
 * file, checks the gameScene layer and objectLayer group and builds the 12 x 8 grid of tile cells,
 * then readObjects sorts the layer's objects into path cells, barriers, treasures, toolbar areas
 * and the free cells no object touches. The geometry helpers at the end are also called by PTMap
 * for its end position and routes.
 */
#include "PTMapManager.h"

#include <cstdio>

#include "CCTMXTiledMap.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "PTMap.h"
#include "PTMapTileObject.h"

USING_NS_CC;

namespace {

const int kGridColumns = 12;
const int kGridRows = 8;

static PTMapManager* s_sharedPTMapManager = NULL;

// valueForKey returns a const CCString, hence the cast; the value is stored on the target under
// the same key.
void copyProperty(CCDictionary* object, PTMapTileObject* target, const std::string& key) {
    target->setProperty(const_cast<CCString*>(object->valueForKey(key)), key);
}

}  // namespace

PTMapManager* PTMapManager::sharedPTMapManager() {
    if (!s_sharedPTMapManager) {
        s_sharedPTMapManager = new PTMapManager();
        s_sharedPTMapManager->init();
    }
    return s_sharedPTMapManager;
}

PTMapManager::PTMapManager() : m_maps(NULL) {}

PTMapManager::~PTMapManager() { CC_SAFE_RELEASE(m_maps); }

bool PTMapManager::init() {
    m_maps = CCArray::create();
    m_maps->retain();
    return true;
}

// A failed load adds nothing to m_maps, so a later call for the same id tries to load again; the
// result is null in that case.
PTMap* PTMapManager::getMap(int levelId) {
    if (!hasMap(levelId)) loadMap(levelId);
    PTMap* map = findMap(levelId);
    if (!map) CCLog("PTMapManager: no map for level %d", levelId);
    return map;
}

bool PTMapManager::hasMap(int levelId) { return findMap(levelId) != NULL; }

PTMap* PTMapManager::findMap(int levelId) {
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_maps, obj) {
        PTMap* map = static_cast<PTMap*>(obj);
        if (map->getMapID() == levelId) return map;
    }
    return NULL;
}

bool PTMapManager::loadMap(int levelId) {
    PTMap* map = PTMap::create();

    // A level id encodes positions: levelId / 1000 - 1 is the chapter index and levelId % 1000 - 1
    // the level index within it, so 2003 names the chapter at index 1 and its level at index 2.
    PTBigLevel* bigLevel = PTLevelManager::sharedPTLevelManager()->getBigLevel(levelId / 1000 - 1);
    PTLittleLevel* level = bigLevel ? bigLevel->getLittleLevel(levelId % 1000 - 1) : NULL;
    if (!level) {
        CCLog("PTMapManager: level %d is not in the catalogue; no map loaded", levelId);
        return false;
    }

    map->setMapID(level->getLittleLevelID());
    map->setMapFileName(level->getLittleLevelMapPicName());
    const char* fileName = level->getLittleLevelMapPicName() ? level->getLittleLevelMapPicName()->getCString() : "";
    CCTMXTiledMap* tiledMap = CCTMXTiledMap::create(fileName);
    if (!tiledMap) {
        CCLog("PTMapManager: map %s of level %d cannot be loaded", fileName, levelId);
        return false;
    }
    map->setTiledMap(tiledMap);

    CCTMXLayer* layer = tiledMap->layerNamed("gameScene");
    if (!layer) {
        CCLog("PTMapManager: map %s of level %d has no gameScene layer", fileName, levelId);
        return false;
    }
    // The grid needs at least 12 x 8 tiles of positive size; a larger layer is accepted and only
    // its first 12 columns and 8 rows become grid cells.
    const CCSize& layerSize = layer->getLayerSize();
    const CCSize& tileSize = layer->getMapTileSize();
    if (layerSize.width < kGridColumns || layerSize.height < kGridRows || tileSize.width <= 0 || tileSize.height <= 0) {
        CCLog("PTMapManager: the gameScene layer of map %s (level %d) is %gx%g tiles of %gx%g, too small for the grid",
              fileName, levelId, layerSize.width, layerSize.height, tileSize.width, tileSize.height);
        return false;
    }
    if (!tiledMap->objectGroupNamed("objectLayer")) {
        CCLog("PTMapManager: map %s of level %d has no objectLayer group", fileName, levelId);
        return false;
    }

    // Cells are added column by column, so the cell at column i, row j has index i * 8 + j; index
    // 10 is column 1, row 2.
    for (int i = 0; i < kGridColumns; ++i) {
        for (int j = 0; j < kGridRows; ++j) {
            PTMapTileObject* tile = PTMapTileObject::create();
            CCPoint origin = layer->positionAt(ccp(i, j));
            tile->setRect(CCRectMake(origin.x, origin.y, tileSize.width, tileSize.height));
            map->addTile(tile);
        }
    }

    // Added before readObjects because readObjects finds the map through findMap by levelId.
    m_maps->addObject(map);
    readObjects(levelId);
    return true;
}

// Objects with names other than those below get no cell of their own but, like all others, still
// keep the grid tiles they overlap out of the free list.
void PTMapManager::readObjects(int levelId) {
    PTMap* map = findMap(levelId);
    CCTMXObjectGroup* group = map && map->getTiledMap() ? map->getTiledMap()->objectGroupNamed("objectLayer") : NULL;
    if (!group) {
        CCLog("PTMapManager: no objectLayer to read for level %d", levelId);
        return;
    }
    CCArray* tiles = map->getTiles();
    CCArray* objects = group->getObjects();

    CCObject* obj = NULL;
    CCARRAY_FOREACH(objects, obj) {
        CCDictionary* object = dynamic_cast<CCDictionary*>(obj);
        if (!object) continue;
        CCRect rect = getObjectRect(object);
        std::string name = object->valueForKey("name")->str();

        if (name == "path" || name == "startPosition" || name == "endPosition") {
            PTMapTileObject* cell = PTMapTileObject::create();
            int amount = object->valueForKey("amount")->intValue();
            // Only the next points whose two keys are both there count; they are kept
            // numbered 1, 2, ... so that a route never reads a missing pair as (0, 0).
            int kept = 0;
            // The key count of the dictionary also bounds the loop against an oversized amount.
            // With amount 3 and only nextX1/nextY1 and nextX3/nextY3 present, pair 3 is stored as
            // nextX2/nextY2, kept ends at 2 and the shortfall is logged.
            for (int k = 1; k <= amount && k <= (int)object->count(); ++k) {
                char keyX[32];
                char keyY[32];
                snprintf(keyX, sizeof(keyX), "nextX%d", k);
                snprintf(keyY, sizeof(keyY), "nextY%d", k);
                if (!object->objectForKey(keyX) || !object->objectForKey(keyY)) continue;
                ++kept;
                char keptX[32];
                char keptY[32];
                snprintf(keptX, sizeof(keptX), "nextX%d", kept);
                snprintf(keptY, sizeof(keptY), "nextY%d", kept);
                cell->setProperty(const_cast<CCString*>(object->valueForKey(keyX)), keptX);
                cell->setProperty(const_cast<CCString*>(object->valueForKey(keyY)), keptY);
            }
            if (kept < amount) {
                CCLog("PTMapManager: a %s object of level %d claims %d next points; read %d", name.c_str(), levelId,
                      amount, kept);
            }
            cell->setName(CCString::create(name));
            CCObject* tileObj = NULL;
            // The cell is appended once for each grid tile the object overlaps, taking that tile's
            // rect each time, so it ends with the rect of the last such tile in grid order.
            CCARRAY_FOREACH(tiles, tileObj) {
                PTMapTileObject* tile = static_cast<PTMapTileObject*>(tileObj);
                if (tile->getRect().intersectsRect(rect)) {
                    cell->setRect(tile->getRect());
                    cell->setCellCount(1);
                    map->addRouteObject(cell);
                }
            }
        } else if (name == "barrier") {
            PTMapTileObject* area = createAreaObject(rect, tiles);
            area->setBlocked(true);
            map->addBarrier(area);
        } else if (name == "treasure") {
            PTMapTileObject* area = createAreaObject(rect, tiles);
            // One drop key per covered cell: an area of three cells copies DropID0, DropID1 and
            // DropID2.
            for (int i = 0; i < area->getCellCount(); ++i) {
                char key[32];
                snprintf(key, sizeof(key), "DropID%d", i);
                copyProperty(object, area, key);
            }
            copyProperty(object, area, "Commission");
            copyProperty(object, area, "HP");
            copyProperty(object, area, "Defence");
            copyProperty(object, area, "Matrix");
            copyProperty(object, area, "ID");
            area->setBlocked(true);
            map->addTreasure(area);
            // The same object goes into both lists, so reset restores these very areas, still
            // blocked.
            map->addInitialTreasure(area);
        } else if (name == "UIBar") {
            PTMapTileObject* area = createAreaObject(rect, tiles);
            map->addUIBar(area);
        }
    }

    CCObject* tileObj = NULL;
    // Every grid tile that overlaps no object of the layer, whatever its name, is added as the
    // same object to both the free and the buildable list.
    CCARRAY_FOREACH(tiles, tileObj) {
        PTMapTileObject* tile = static_cast<PTMapTileObject*>(tileObj);
        bool touched = false;
        CCARRAY_FOREACH(objects, obj) {
            CCDictionary* object = dynamic_cast<CCDictionary*>(obj);
            if (object && tile->getRect().intersectsRect(getObjectRect(object))) {
                touched = true;
                break;
            }
        }
        if (!touched) {
            map->addFreeTile(tile);
            map->addBuildableTile(tile);
        }
    }
}

CCRect PTMapManager::getObjectRect(CCDictionary* object) {
    return CCRectMake(object->valueForKey("x")->floatValue(), object->valueForKey("y")->floatValue(),
                      object->valueForKey("width")->floatValue(), object->valueForKey("height")->floatValue());
}

// The origin comes from the last visited overlapping cell with the smallest x and the far corner
// from the last visited one with the greatest top edge; the count covers every overlapping cell.
// One 64 x 64 cell at (128, 192) gives that rect with count 1, none gives (0, 0, 0, 0) with count
// 0. The starting values suit cells with x up to 10000 and a top edge of at least 1.
PTMapTileObject* PTMapManager::createAreaObject(const CCRect& rect, CCArray* cells) {
    CCRect minRect = CCRectMake(10000, 10000, 10000, 10000);
    CCRect maxRect = CCRectMake(0, 0, 1, 1);
    CCPoint origin = ccp(0, 0);
    CCPoint corner = ccp(0, 0);
    int count = 0;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(cells, obj) {
        PTMapTileObject* cell = static_cast<PTMapTileObject*>(obj);
        CCRect cellRect = cell->getRect();
        if (!cellRect.intersectsRect(rect)) continue;
        if (cellRect.origin.x <= minRect.origin.x) {
            minRect = cellRect;
            origin = cellRect.origin;
        }
        if (cellRect.origin.y + cellRect.size.height >= maxRect.origin.y + maxRect.size.height) {
            maxRect = cellRect;
            corner = ccp(maxRect.origin.x + maxRect.size.width, maxRect.origin.y + maxRect.size.height);
        }
        ++count;
    }
    PTMapTileObject* area = PTMapTileObject::create();
    area->setRect(CCRectMake(origin.x, origin.y, corner.x - origin.x, corner.y - origin.y));
    area->setCellCount(count);
    return area;
}

CCPoint PTMapManager::getRectCenter(const CCRect& rect) {
    return ccp(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
}

// Returns the first object in array order whose rect contains the point, null when none does.
PTMapTileObject* PTMapManager::getObjectAtPoint(const CCPoint& point, CCArray* objects) {
    CCObject* obj = NULL;
    CCARRAY_FOREACH(objects, obj) {
        PTMapTileObject* object = static_cast<PTMapTileObject*>(obj);
        if (object->getRect().containsPoint(point)) return object;
    }
    return NULL;
}
