// TMX tile maps, read as data only (never drawn).
//
// Supported: orthogonal maps; tile layers whose data is base64 (uncompressed, zlib or
// gzip), CSV or plain <tile gid> elements; object groups. Every object becomes a
// CCDictionary of CCString values: "name", "x", "y", "width", "height" and each custom
// property. "x", "width" and "height" are kept as written; "y" is turned y-up, measured
// from the bottom of the map to the object's bottom edge:
//     y = mapRows * tileHeight - y_in_file - height
// A malformed, truncated or unsupported map makes create() return null after one log line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CCArray.h"
#include "CCDictionary.h"
#include "CCGeometry.h"
#include "CCNode.h"

NS_CC_BEGIN

// One tile layer: its geometry and its tile ids.
class CCTMXLayer : public CCNode {
public:
    CCTMXLayer();

    const std::string& getLayerName() const { return m_layerName; }
    // Columns x rows.
    const CCSize& getLayerSize() const { return m_layerSize; }
    // The layer's tile size in design units.
    const CCSize& getMapTileSize() const { return m_mapTileSize; }
    // Bottom-left corner of tile (column, row counted from the top): orthogonal layout.
    CCPoint positionAt(const CCPoint& tileCoordinate) const;
    // Global tile id at (column, row from the top) without the flip bits; 0 when empty or outside.
    unsigned int tileGIDAt(const CCPoint& tileCoordinate) const;

    // Used by the map reader.
    void setup(const std::string& name, const CCSize& layerSize, const CCSize& tileSize,
               std::vector<uint32_t>&& gids);

private:
    std::string m_layerName;
    CCSize m_layerSize;
    CCSize m_mapTileSize;
    std::vector<uint32_t> m_gids;
};

// A named group of objects, each a dictionary of strings (see the top of this file).
class CCTMXObjectGroup : public CCObject {
public:
    CCTMXObjectGroup();
    ~CCTMXObjectGroup() override;

    const std::string& getGroupName() const { return m_groupName; }
    void setGroupName(const std::string& name) { m_groupName = name; }
    // The objects in file order.
    CCArray* getObjects() const { return m_pObjects; }
    // First object with that "name", or null.
    CCDictionary* objectNamed(const char* name) const;

private:
    std::string m_groupName;
    CCArray* m_pObjects;
};

class CCTMXTiledMap : public CCNode {
public:
    CCTMXTiledMap();
    ~CCTMXTiledMap() override;

    // Path relative to the resource root or absolute; null (and a log line) on failure.
    static CCTMXTiledMap* create(const char* tmxFile);
    // Map text in memory; `name` only labels log lines.
    static CCTMXTiledMap* createWithXML(const std::string& tmxString, const char* name);
    bool initWithTMXFile(const char* tmxFile);
    bool initWithXML(const std::string& tmxString, const char* name);

    // Columns x rows.
    const CCSize& getMapSize() const { return m_mapSize; }
    const CCSize& getTileSize() const { return m_tileSize; }
    // Same as getTileSize(): the map's tile size.
    const CCSize& getMapTileSize() const { return m_tileSize; }

    CCTMXLayer* layerNamed(const char* name) const;
    CCTMXObjectGroup* objectGroupNamed(const char* name) const;
    CCArray* getObjectGroups() const { return m_pObjectGroups; }
    CCArray* getLayers() const { return m_pLayers; }

    // Never drawn.
    void visit() override {}

private:
    CCSize m_mapSize;
    CCSize m_tileSize;
    CCArray* m_pLayers;
    CCArray* m_pObjectGroups;
};

NS_CC_END
