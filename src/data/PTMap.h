// The battle map of one level: its 12 x 8 grid, the path cells, the cells towers may use,
// and the treasure, barrier and toolbar areas.
#pragma once

#include "engine.h"

namespace cc {
class CCTMXTiledMap;
}
class PTMapTileObject;

class PTMap : public cc::CCObject {
public:
    PTMap();
    ~PTMap() override;
    CREATE_FUNC(PTMap);

    virtual int getMapID() const;
    virtual void setMapID(int mapId);
    virtual cc::CCString* getMapFileName() const;
    virtual void setMapFileName(cc::CCString* name);
    virtual cc::CCTMXTiledMap* getTiledMap() const;
    virtual void setTiledMap(cc::CCTMXTiledMap* tiledMap);
    virtual cc::CCPoint getMapPoint() const;
    virtual void setMapPoint(const cc::CCPoint& point);
    virtual bool init();

    void addTile(PTMapTileObject* tile);
    void addRouteObject(PTMapTileObject* tile);
    void addFreeTile(PTMapTileObject* tile);
    void addTreasure(PTMapTileObject* tile);
    void addInitialTreasure(PTMapTileObject* tile);
    void addBuildableTile(PTMapTileObject* tile);
    void addBarrier(PTMapTileObject* tile);
    void addUIBar(PTMapTileObject* tile);

    cc::CCArray* getTiles();
    int getTileCount();
    // The cell at the position; null outside the grid.
    PTMapTileObject* getTile(int index);
    cc::CCArray* getTreasures();
    cc::CCArray* getRouteObjects() { return m_routeObjects; }
    cc::CCArray* getFreeTiles() { return m_freeTiles; }
    cc::CCArray* getInitialTreasures() { return m_initialTreasures; }
    cc::CCArray* getBuildableTiles() { return m_buildableTiles; }
    cc::CCArray* getBarriers() { return m_barriers; }
    cc::CCArray* getUIBars() { return m_uiBars; }

    // Centre of the end cell; (0, 0) with a log line when the map has none.
    cc::CCPoint getEndPosition();
    // One enemy's route from a start cell to the end cell, a new autoreleased array.
    // A faulty map ends the route at the last good cell (empty without a start cell).
    cc::CCArray* getRoute(bool drawNewStart);

    // True when the map can hold a battle: the goal lies on a path cell, there is a
    // start, and every route from every start ends on the goal (each cell on the way
    // lists next points that lie on path cells, and none of them leads into a loop that
    // never reaches the goal). Logs the first fault found. Draws no random numbers.
    bool hasValidRoutes();
    bool isTileFree(const cc::CCPoint& point);
    cc::CCPoint getTileCenter(const cc::CCPoint& point);
    void occupyTile(const cc::CCPoint& point);
    void releaseTile(const cc::CCPoint& point);
    void removeTreasureAt(const cc::CCPoint& point);
    void reset();

private:
    const char* mapName() const;

    int m_mapID;
    cc::CCString* m_mapFileName;
    cc::CCTMXTiledMap* m_tiledMap;
    cc::CCPoint m_mapPoint;
    cc::CCArray* m_tiles;
    cc::CCArray* m_routeObjects;
    cc::CCArray* m_freeTiles;
    cc::CCArray* m_treasures;
    cc::CCArray* m_initialTreasures;
    cc::CCArray* m_buildableTiles;
    cc::CCArray* m_barriers;
    cc::CCArray* m_uiBars;
};
