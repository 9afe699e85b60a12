// Builds a battle map from a level's TMX file and keeps one map per level.
#pragma once

#include "engine.h"

class PTMap;
class PTMapTileObject;

class PTMapManager : public cc::CCObject {
public:
    static PTMapManager* sharedPTMapManager();
    PTMapManager();
    ~PTMapManager() override;
    virtual bool init();

    // The cached map of the level, loaded on first use; null (with a log line) when the
    // level or its map cannot be loaded.
    PTMap* getMap(int levelId);
    bool hasMap(int levelId);
    // The first cached map of the level, or null.
    PTMap* findMap(int levelId);
    // Builds and caches the level's map; false (with a log line, nothing cached) on a fault.
    bool loadMap(int levelId);
    void readObjects(int levelId);

    cc::CCRect getObjectRect(cc::CCDictionary* object);
    // The bounding box of the cells the rectangle meets, with their number.
    PTMapTileObject* createAreaObject(const cc::CCRect& rect, cc::CCArray* cells);
    cc::CCPoint getRectCenter(const cc::CCRect& rect);
    // The first object whose rectangle contains the point (edges included), or null.
    PTMapTileObject* getObjectAtPoint(const cc::CCPoint& point, cc::CCArray* objects);

private:
    cc::CCArray* m_maps;
};
