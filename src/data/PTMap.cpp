/*
 * Models one level's battle map on top of its loaded TMX tiled map. PTMapManager fills it through
 * the add methods; each list is a retained CCArray owned here, and one cell object may sit in more
 * than one list. Path cells carry nextX/nextY property pairs naming points of following cells:
 * getRoute walks them at random from a start cell until a cell contains the end position, while
 * hasValidRoutes follows every branch to check that each reachable cell can still get there.
 * Towers block and unblock free cells, removing a treasure opens its area as new free cells, and
 * reset returns to the state read at load time.
 */
#include "PTMap.h"

#include <cstdio>
#include <map>
#include <vector>

#include "CCTMXTiledMap.h"
#include "PTMapManager.h"
#include "PTMapTileObject.h"

USING_NS_CC;

namespace {

// A route longer than this can only come from a path whose next points loop forever.
const unsigned int kMaxRouteLength = 1000;

CCArray* newRetainedArray() {
    CCArray* array = CCArray::create();
    array->retain();
    return array;
}

}  // namespace

PTMap::PTMap()
    : m_mapID(0),
      m_mapFileName(NULL),
      m_tiledMap(NULL),
      m_tiles(NULL),
      m_routeObjects(NULL),
      m_freeTiles(NULL),
      m_treasures(NULL),
      m_initialTreasures(NULL),
      m_buildableTiles(NULL),
      m_barriers(NULL),
      m_uiBars(NULL) {}

PTMap::~PTMap() {
    CC_SAFE_RELEASE(m_mapFileName);
    CC_SAFE_RELEASE(m_tiledMap);
    CC_SAFE_RELEASE(m_tiles);
    CC_SAFE_RELEASE(m_routeObjects);
    CC_SAFE_RELEASE(m_freeTiles);
    CC_SAFE_RELEASE(m_treasures);
    CC_SAFE_RELEASE(m_initialTreasures);
    CC_SAFE_RELEASE(m_buildableTiles);
    CC_SAFE_RELEASE(m_barriers);
    CC_SAFE_RELEASE(m_uiBars);
}

int PTMap::getMapID() const { return m_mapID; }
void PTMap::setMapID(int mapId) { m_mapID = mapId; }
CCString* PTMap::getMapFileName() const { return m_mapFileName; }

// The early return on the same pointer and retaining before releasing keep the held string alive
// when it is set again.
void PTMap::setMapFileName(CCString* name) {
    if (name == m_mapFileName) return;
    CC_SAFE_RETAIN(name);
    CC_SAFE_RELEASE(m_mapFileName);
    m_mapFileName = name;
}

CCTMXTiledMap* PTMap::getTiledMap() const { return m_tiledMap; }

void PTMap::setTiledMap(CCTMXTiledMap* tiledMap) {
    if (tiledMap == m_tiledMap) return;
    CC_SAFE_RETAIN(tiledMap);
    CC_SAFE_RELEASE(m_tiledMap);
    m_tiledMap = tiledMap;
}

CCPoint PTMap::getMapPoint() const { return m_mapPoint; }
void PTMap::setMapPoint(const CCPoint& point) { m_mapPoint = point; }

bool PTMap::init() {
    m_mapPoint = ccp(0, 0);
    m_tiles = newRetainedArray();
    m_routeObjects = newRetainedArray();
    m_freeTiles = newRetainedArray();
    m_treasures = newRetainedArray();
    m_initialTreasures = newRetainedArray();
    m_buildableTiles = newRetainedArray();
    m_barriers = newRetainedArray();
    m_uiBars = newRetainedArray();
    return true;
}

void PTMap::addTile(PTMapTileObject* tile) { m_tiles->addObject(tile); }
void PTMap::addRouteObject(PTMapTileObject* tile) { m_routeObjects->addObject(tile); }
void PTMap::addFreeTile(PTMapTileObject* tile) { m_freeTiles->addObject(tile); }
void PTMap::addTreasure(PTMapTileObject* tile) { m_treasures->addObject(tile); }
void PTMap::addInitialTreasure(PTMapTileObject* tile) { m_initialTreasures->addObject(tile); }
void PTMap::addBuildableTile(PTMapTileObject* tile) { m_buildableTiles->addObject(tile); }
void PTMap::addBarrier(PTMapTileObject* tile) { m_barriers->addObject(tile); }
void PTMap::addUIBar(PTMapTileObject* tile) { m_uiBars->addObject(tile); }

CCArray* PTMap::getTiles() { return m_tiles; }
int PTMap::getTileCount() { return (int)m_tiles->count(); }

PTMapTileObject* PTMap::getTile(int index) {
    if (index < 0 || index >= getTileCount()) return NULL;
    return static_cast<PTMapTileObject*>(m_tiles->objectAtIndex((unsigned int)index));
}

CCArray* PTMap::getTreasures() { return m_treasures; }

const char* PTMap::mapName() const { return m_mapFileName ? m_mapFileName->getCString() : "(unnamed map)"; }

// Takes the endPosition object's rect, lets createAreaObject cover the path cells it overlaps and
// returns that area's centre. One 64 x 64 path cell at (128, 192) gives (160, 224); with no
// overlapping path cell the area is (0, 0, 0, 0), so the log line comes with (0, 0).
CCPoint PTMap::getEndPosition() {
    CCTMXObjectGroup* group = m_tiledMap ? m_tiledMap->objectGroupNamed("objectLayer") : NULL;
    CCDictionary* endObject = group ? group->objectNamed("endPosition") : NULL;
    if (!endObject) {
        CCLog("PTMap: map %s (level %d) has no endPosition object", mapName(), m_mapID);
        return ccp(0, 0);
    }
    PTMapManager* manager = PTMapManager::sharedPTMapManager();
    CCRect rect = manager->getObjectRect(endObject);
    PTMapTileObject* area = manager->createAreaObject(rect, m_routeObjects);
    if (area->getCellCount() == 0) {
        CCLog("PTMap: the endPosition of map %s (level %d) lies on no path cell", mapName(), m_mapID);
    }
    return manager->getRectCenter(area->getRect());
}

// With drawNewStart false the walk starts from the current m_mapPoint, the centre of the last
// drawn start or a point set through setMapPoint. The returned array is autoreleased, so a caller
// that keeps it must retain it.
CCArray* PTMap::getRoute(bool drawNewStart) {
    PTMapManager* manager = PTMapManager::sharedPTMapManager();
    CCArray* route = CCArray::create();

    if (drawNewStart) {
        CCArray* starts = CCArray::create();
        CCObject* obj = NULL;
        CCARRAY_FOREACH(m_routeObjects, obj) {
            PTMapTileObject* cell = static_cast<PTMapTileObject*>(obj);
            if (cell->getName() && cell->getName()->str() == "startPosition") starts->addObject(cell);
        }
        if (starts->count() == 0) {
            CCLog("PTMap: map %s (level %d) has no startPosition object", mapName(), m_mapID);
            return route;
        }
        // With three start cells, r % 3 selects index 0, 1 or 2, and that cell's centre becomes
        // m_mapPoint for later calls.
        uint32_t r = ccRandom32();
        PTMapTileObject* start = static_cast<PTMapTileObject*>(starts->objectAtIndex(r % starts->count()));
        m_mapPoint = manager->getRectCenter(start->getRect());
    }

    // The first route cell in list order containing the point becomes the first step;
    // hasValidRoutes seeds its search the same way, so it checks the same first cells.
    PTMapTileObject* first = manager->getObjectAtPoint(m_mapPoint, m_routeObjects);
    if (!first) {
        CCLog("PTMap: the start point (%g, %g) of map %s (level %d) lies on no path cell", m_mapPoint.x, m_mapPoint.y,
              mapName(), m_mapID);
        return route;
    }
    route->addObject(first);

    CCPoint endPosition = getEndPosition();
    while (true) {
        PTMapTileObject* last = static_cast<PTMapTileObject*>(route->lastObject());
        if (last->getRect().containsPoint(endPosition)) break;
        if (route->count() >= kMaxRouteLength) {
            CCLog("PTMap: the path of map %s (level %d) never reaches its end; route cut", mapName(), m_mapID);
            break;
        }
        // readObjects gives path cells only nextX/nextY pairs, numbered from 1, so half the
        // property count is the number of pairs.
        int n = last->getPropertyCount() / 2;
        if (n < 1) {
            CCLog("PTMap: a path cell at (%g, %g) of map %s (level %d) lists no next point", last->getRect().origin.x,
                  last->getRect().origin.y, mapName(), m_mapID);
            break;
        }
        // Draws k in 1..n: with n = 3, a draw of 7 gives 7 % 3 + 1 = 2 and the step follows
        // nextX2/nextY2.
        int k = (int)(ccRandom32() % (uint32_t)n) + 1;
        char keyX[32];
        char keyY[32];
        snprintf(keyX, sizeof(keyX), "nextX%d", k);
        snprintf(keyY, sizeof(keyY), "nextY%d", k);
        CCPoint next = ccp(last->getProperty(keyX)->intValue(), last->getProperty(keyY)->intValue());
        // The next point only names a position; the step goes to the first route cell containing
        // it, so a route may revisit cells until it reaches the end or the length cap.
        PTMapTileObject* nextCell = manager->getObjectAtPoint(next, m_routeObjects);
        if (!nextCell) {
            CCLog("PTMap: the next point (%g, %g) of map %s (level %d) lies on no path cell", next.x, next.y, mapName(),
                  m_mapID);
            break;
        }
        route->addObject(nextCell);
    }
    return route;
}

// Builds the graph of cells reachable from the starts with a depth-first search, then marks
// backwards which of them can still reach a cell holding the goal.
bool PTMap::hasValidRoutes() {
    PTMapManager* manager = PTMapManager::sharedPTMapManager();
    CCTMXObjectGroup* group = m_tiledMap ? m_tiledMap->objectGroupNamed("objectLayer") : NULL;
    if (!group || !group->objectNamed("endPosition")) {
        CCLog("PTMap: map %s (level %d) has no goal (endPosition)", mapName(), m_mapID);
        return false;
    }
    CCPoint goal = getEndPosition();
    if (!manager->getObjectAtPoint(goal, m_routeObjects)) {
        CCLog("PTMap: the goal of map %s (level %d) lies on no path cell", mapName(), m_mapID);
        return false;
    }

    // The cells routes can reach, from every start, following every next point.
    std::vector<PTMapTileObject*> reached;
    std::vector<std::vector<size_t> > successors;
    std::map<PTMapTileObject*, size_t> indexOf;
    std::vector<size_t> pending;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_routeObjects, obj) {
        PTMapTileObject* cell = static_cast<PTMapTileObject*>(obj);
        if (!cell->getName() || cell->getName()->str() != "startPosition") continue;
        PTMapTileObject* first = manager->getObjectAtPoint(manager->getRectCenter(cell->getRect()), m_routeObjects);
        // indexOf maps each reached cell to its position in reached, successors and onGoal; the
        // insert succeeds only for a cell not seen yet, so two starts on one cell give one seed.
        if (first && indexOf.insert(std::make_pair(first, reached.size())).second) {
            pending.push_back(reached.size());
            reached.push_back(first);
            successors.push_back(std::vector<size_t>());
        }
    }
    if (reached.empty()) {
        CCLog("PTMap: map %s (level %d) has no startPosition object", mapName(), m_mapID);
        return false;
    }
    std::vector<bool> onGoal;
    while (!pending.empty()) {
        // pending works as a stack of indexes into reached, so cells are explored depth first;
        // each index is pushed once, when its cell is first reached.
        size_t index = pending.back();
        pending.pop_back();
        PTMapTileObject* cell = reached[index];
        if (onGoal.size() < reached.size()) onGoal.resize(reached.size(), false);
        if (cell->getRect().containsPoint(goal)) {
            onGoal[index] = true;
            continue;
        }
        int n = cell->getPropertyCount() / 2;
        if (n < 1) {
            CCLog("PTMap: a path cell at (%g, %g) of map %s (level %d) lists no next point", cell->getRect().origin.x,
                  cell->getRect().origin.y, mapName(), m_mapID);
            return false;
        }
        for (int k = 1; k <= n; ++k) {
            char keyX[32];
            char keyY[32];
            snprintf(keyX, sizeof(keyX), "nextX%d", k);
            snprintf(keyY, sizeof(keyY), "nextY%d", k);
            CCPoint next = ccp(cell->getProperty(keyX)->intValue(), cell->getProperty(keyY)->intValue());
            PTMapTileObject* nextCell = manager->getObjectAtPoint(next, m_routeObjects);
            if (!nextCell) {
                CCLog("PTMap: the next point (%g, %g) of map %s (level %d) lies on no path cell", next.x, next.y,
                      mapName(), m_mapID);
                return false;
            }
            // A cell already reached keeps its old index; either way the edge is recorded, so
            // cycles show up as edges back to earlier indexes.
            std::pair<std::map<PTMapTileObject*, size_t>::iterator, bool> added =
                indexOf.insert(std::make_pair(nextCell, reached.size()));
            if (added.second) {
                pending.push_back(reached.size());
                reached.push_back(nextCell);
                successors.push_back(std::vector<size_t>());
            }
            successors[index].push_back(added.first->second);
        }
    }
    onGoal.resize(reached.size(), false);

    // Every reached cell must still have a way to the goal.
    std::vector<bool> leadsToGoal = onGoal;
    // Repeats passes until one marks no new cell; a cell is marked once any successor is marked.
    // With A -> B, B -> A and B -> G visited in that order and G on the goal, the first pass marks
    // B, the second A, the third changes nothing.
    bool changed = true;
    while (changed) {
        changed = false;
        for (size_t i = 0; i < reached.size(); ++i) {
            if (leadsToGoal[i]) continue;
            for (size_t j = 0; j < successors[i].size(); ++j) {
                if (leadsToGoal[successors[i][j]]) {
                    leadsToGoal[i] = true;
                    changed = true;
                    break;
                }
            }
        }
    }
    // A cell still unmarked reaches only cells that never lead to the goal, so a route entering it
    // could never end on the goal.
    for (size_t i = 0; i < reached.size(); ++i) {
        if (!leadsToGoal[i]) {
            CCLog("PTMap: the path of map %s (level %d) loops at (%g, %g) without reaching the goal", mapName(),
                  m_mapID, reached[i]->getRect().origin.x, reached[i]->getRect().origin.y);
            return false;
        }
    }
    return true;
}

bool PTMap::isTileFree(const CCPoint& point) {
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_freeTiles, obj) {
        PTMapTileObject* tile = static_cast<PTMapTileObject*>(obj);
        if (tile->getRect().containsPoint(point) && !tile->isBlocked()) return true;
    }
    return false;
}

// Without a break the last matching free cell wins, blocked or not; the result is (0, 0) when the
// point is in no free cell.
CCPoint PTMap::getTileCenter(const CCPoint& point) {
    CCPoint centre = ccp(0, 0);
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_freeTiles, obj) {
        PTMapTileObject* tile = static_cast<PTMapTileObject*>(obj);
        if (tile->getRect().containsPoint(point)) centre = PTMapManager::sharedPTMapManager()->getRectCenter(tile->getRect());
    }
    return centre;
}

void PTMap::occupyTile(const CCPoint& point) {
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_freeTiles, obj) {
        PTMapTileObject* tile = static_cast<PTMapTileObject*>(obj);
        if (tile->getRect().containsPoint(point)) {
            tile->setBlocked(true);
            return;
        }
    }
}

void PTMap::releaseTile(const CCPoint& point) {
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_freeTiles, obj) {
        PTMapTileObject* tile = static_cast<PTMapTileObject*>(obj);
        if (tile->getRect().containsPoint(point)) {
            tile->setBlocked(false);
            return;
        }
    }
}

void PTMap::removeTreasureAt(const CCPoint& point) {
    PTMapTileObject* treasure = NULL;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_treasures, obj) {
        PTMapTileObject* candidate = static_cast<PTMapTileObject*>(obj);
        if (candidate->getRect().containsPoint(point)) {
            treasure = candidate;
            break;
        }
    }
    if (!treasure) return;
    // Retained so that removeObject, which drops the array's hold, cannot free the treasure while
    // its rect is still read below.
    treasure->retain();
    m_treasures->removeObject(treasure);

    CCTMXLayer* layer = m_tiledMap ? m_tiledMap->layerNamed("gameScene") : NULL;
    CCSize tileSize = layer ? layer->getMapTileSize() : CCSizeMake(0, 0);
    if (tileSize.width <= 0 || tileSize.height <= 0) {
        CCLog("PTMap: map %s (level %d) has no usable gameScene layer; treasure cells stay closed", mapName(), m_mapID);
        treasure->release();
        return;
    }
    CCRect area = treasure->getRect();
    // Splits the area into free cells of one map tile each, column by column: a 128 x 64 area on
    // 64 x 64 tiles gives cells at the area origin and 64 to its right. The bound is a float
    // quotient, so a width of 160 gives three columns.
    for (int i = 0; i < area.size.width / tileSize.width; ++i) {
        for (int j = 0; j < area.size.height / tileSize.height; ++j) {
            PTMapTileObject* cell = PTMapTileObject::create();
            cell->setRect(CCRectMake(area.origin.x + i * tileSize.width, area.origin.y + j * tileSize.height,
                                     tileSize.width, tileSize.height));
            m_freeTiles->addObject(cell);
        }
    }
    treasure->release();
}

// Restores the treasures read at load time and, as free cells, only the buildable cells, each
// unblocked; this also clears blocks set by occupyTile, since both lists share the same objects,
// and drops the cells removeTreasureAt added. Barriers and the treasure areas' blocked flags stay
// as they are.
void PTMap::reset() {
    m_treasures->removeAllObjects();
    m_freeTiles->removeAllObjects();
    m_treasures->addObjectsFromArray(m_initialTreasures);
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_buildableTiles, obj) {
        PTMapTileObject* tile = static_cast<PTMapTileObject*>(obj);
        tile->setBlocked(false);
        m_freeTiles->addObject(tile);
    }
}
