/*
 * Loads an orthogonal Tiled TMX map, from a file or an XML string, into layers of tile ids and
 * groups of object dictionaries. initWithTMXFile reads the file text and passes it to initWithXML,
 * which checks the <map> header and then walks the map's children in file order. For each <layer>,
 * the size is checked against kMaxLayerTiles, and then readLayerData decodes base64 (optionally
 * zlib or gzip), CSV or per-<tile> data into exactly width x height ids. Each <objectgroup>
 * becomes a CCTMXObjectGroup holding one CCDictionary per object, with y flipped to a bottom-left
 * origin. Helpers report failure by returning false with text in TMXError, and any failure aborts
 * the whole load.
 */
#include "CCTMXTiledMap.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CCCommon.h"
#include "CCFileUtils.h"
#include "CCString.h"

NS_CC_BEGIN

namespace {

// A layer's size comes from its header, before any tile is read: larger than this it is
// refused (2048 x 2048 tiles, 16 MB of tile ids), far above any map the game draws.
const size_t kMaxLayerTiles = (size_t)2048 * 2048;

// Thrown-free error reporting: readers return false and fill `err`.
struct TMXError {
    std::string text;
};

// Accepts only a decimal value from 1 to 1000000. A missing attribute, text with no leading
// digits, zero or a negative value all return false and leave *out untouched. Trailing text after
// the digits is ignored, so "12px" reads as 12.
bool parsePositiveInt(const tinyxml2::XMLElement* e, const char* attr, int* out) {
    const char* v = e->Attribute(attr);
    if (!v) return false;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    if (end == v || n <= 0 || n > 1000000) return false;
    *out = (int)n;
    return true;
}

// Maps one character of the standard base64 alphabet to its 6-bit value, for example 'a' to 26 and
// '/' to 63. Anything else returns -1, including '=', which the caller handles before this is
// reached.
int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Whitespace is skipped; anything else outside the alphabet fails.
bool decodeBase64(const char* text, std::string& out) {
    // Each character adds 6 bits to acc, and a byte is emitted as soon as 8 or more bits are
    // pending. So "TWFu" gives 24 bits and 3 bytes, while "TQ==" gives 12 bits and 1 byte, with 4
    // bits left over and dropped.
    out.clear();
    unsigned int acc = 0;
    int bits = 0;
    bool padding = false;
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        unsigned char c = *p;
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int v = base64Value(c);
        // Once an '=' has been seen, any later alphabet character fails the decode, so padding can
        // only end the text.
        if (v < 0 || padding) return false;
        acc = (acc << 6) | (unsigned int)v;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back((char)((acc >> bits) & 0xFF));
        }
    }
    return true;
}

// zlib or gzip stream (detected from its header) into exactly `expected` bytes. The output
// grows with what the stream really holds, never by what the header claims.
bool inflateExact(const std::string& in, size_t expected, std::string& out, TMXError& err) {
    out.clear();
    z_stream zs;
    std::memset(&zs, 0, sizeof(zs));
    // A window of 15 plus 32 lets zlib detect a zlib or gzip header by itself, which is how both
    // compression names share this one path.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {
        err.text = "cannot start the decompressor";
        return false;
    }
    zs.next_in = (Bytef*)in.data();
    zs.avail_in = (uInt)in.size();
    unsigned char chunk[16384];
    int rc = Z_OK;
    bool tooLong = false;
    // Inflates into a fixed 16 KB chunk at a time. The loop ends when inflate reports the stream
    // end, reports any error, or stops making progress.
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof(chunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        size_t got = sizeof(chunk) - zs.avail_out;
        // This is checked before the append, so `out` never grows past `expected`. For a 10 x 10
        // layer, expected is 400 bytes, and a stream that yields 401 bytes fails here even if it
        // is otherwise valid.
        if (out.size() + got > expected) {
            tooLong = true;
            break;
        }
        out.append((const char*)chunk, got);
    }
    // The stream is released on every path after a successful init, including the too-long break.
    inflateEnd(&zs);
    if (tooLong) {
        err.text = "tile data larger than the layer";
        return false;
    }
    if (rc != Z_STREAM_END) {
        err.text = "compressed tile data is corrupt or truncated";
        return false;
    }
    if (out.size() != expected) {
        err.text = "tile data shorter than the layer";
        return false;
    }
    return true;
}

// Fills gids with exactly `count` ids or returns false with a message. With base64, each id is 4
// little-endian bytes. With CSV, each id is a decimal number. With no encoding, each id comes from
// a <tile> element's gid. An empty text body decodes to zero ids and so fails unless count is
// zero.
bool readLayerData(const tinyxml2::XMLElement* data, size_t count, std::vector<uint32_t>& gids,
                   TMXError& err) {
    const char* encoding = data->Attribute("encoding");
    const char* compression = data->Attribute("compression");
    // Nothing is reserved up front: a header may claim any size, so room follows the data.
    gids.clear();
    if (encoding && std::strcmp(encoding, "base64") == 0) {
        const char* text = data->GetText();
        std::string raw;
        if (!decodeBase64(text ? text : "", raw)) {
            err.text = "bad base64 tile data";
            return false;
        }
        std::string bytes;
        // An empty compression attribute counts as uncompressed.
        if (compression && *compression) {
            if (std::strcmp(compression, "zlib") != 0 && std::strcmp(compression, "gzip") != 0) {
                err.text = std::string("unsupported compression '") + compression + "'";
                return false;
            }
            if (!inflateExact(raw, count * 4, bytes, err)) return false;
        } else {
            bytes.swap(raw);
        }
        // Repeated for the uncompressed path, where the decoded length has not yet been checked
        // against count x 4.
        if (bytes.size() != count * 4) {
            err.text = "tile data size does not match the layer";
            return false;
        }
        gids.reserve(count);
        const unsigned char* b = (const unsigned char*)bytes.data();
        for (size_t i = 0; i < count; ++i) {
            // Bytes are assembled little-endian: the bytes 01 02 00 00 give the id 0x201, which is
            // 513.
            gids.push_back((uint32_t)b[4 * i] | ((uint32_t)b[4 * i + 1] << 8) | ((uint32_t)b[4 * i + 2] << 16) |
                           ((uint32_t)b[4 * i + 3] << 24));
        }
        return true;
    }
    if (encoding && std::strcmp(encoding, "csv") == 0) {
        const char* p = data->GetText();
        if (!p) p = "";
        // Spaces, line breaks, tabs and commas are all treated as separators, so stray or doubled
        // commas are skipped rather than read as empty cells.
        while (*p) {
            while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t' || *p == ',') ++p;
            if (!*p) break;
            char* end = nullptr;
            unsigned long v = std::strtoul(p, &end, 10);
            if (end == p) {
                err.text = "bad CSV tile data";
                return false;
            }
            // Refuses to store one id past `count`, so an oversized CSV body cannot make the
            // vector grow beyond the layer.
            if (gids.size() == count) {
                err.text = "tile data size does not match the layer";
                return false;
            }
            gids.push_back((uint32_t)v);
            p = end;
        }
        if (gids.size() != count) {
            err.text = "tile data size does not match the layer";
            return false;
        }
        return true;
    }
    // Any encoding other than base64 or csv is refused. Only a missing or empty attribute falls
    // through to <tile> elements.
    if (encoding && *encoding) {
        err.text = std::string("unsupported tile encoding '") + encoding + "'";
        return false;
    }
    for (const tinyxml2::XMLElement* t = data->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
        if (gids.size() == count) {
            err.text = "tile data size does not match the layer";
            return false;
        }
        // A <tile> element without a gid attribute reads as 0.
        gids.push_back(t->UnsignedAttribute("gid", 0));
    }
    if (gids.size() != count) {
        err.text = "tile data size does not match the layer";
        return false;
    }
    return true;
}

// Integral values below 1e15 print with no fraction, so 320.0 becomes "320". Other values use up
// to 9 significant digits, so 12.5 becomes "12.5".
std::string formatNumber(double v) {
    char buf[64];
    if (std::fabs(v) < 1e15 && v == std::floor(v)) {
        std::snprintf(buf, sizeof(buf), "%.0f", v);
    } else {
        std::snprintf(buf, sizeof(buf), "%.9g", v);
    }
    return buf;
}

// Copies each named <property> into the dictionary as a string. The value attribute wins, then the
// element's text, then "". Unnamed properties are skipped. A property named like an existing key,
// such as "x", replaces that key's value.
void readProperties(const tinyxml2::XMLElement* owner, CCDictionary* into) {
    const tinyxml2::XMLElement* props = owner->FirstChildElement("properties");
    if (!props) return;
    for (const tinyxml2::XMLElement* p = props->FirstChildElement("property"); p;
         p = p->NextSiblingElement("property")) {
        const char* name = p->Attribute("name");
        if (!name) continue;
        const char* value = p->Attribute("value");
        if (!value) value = p->GetText();
        into->setObject(CCString::create(value ? value : ""), name);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
CCTMXLayer::CCTMXLayer() {}

// Takes ownership of the id vector by move. The content size is the layer's tile count times the
// map's tile size, for example 10 x 8 tiles of 32 px giving 320 x 256.
void CCTMXLayer::setup(const std::string& name, const CCSize& layerSize, const CCSize& tileSize,
                       std::vector<uint32_t>&& gids) {
    m_layerName = name;
    m_layerSize = layerSize;
    m_mapTileSize = tileSize;
    m_gids = std::move(gids);
    setContentSize(CCSize(layerSize.width * tileSize.width, layerSize.height * tileSize.height));
}

// Flips rows so that tile row 0 is at the top. With 10 rows of 32 px, tile (2, 0) maps to (64,
// 288), and tile (2, 9) maps to (64, 0).
CCPoint CCTMXLayer::positionAt(const CCPoint& tile) const {
    return CCPoint(tile.x * m_mapTileSize.width, (m_layerSize.height - 1 - tile.y) * m_mapTileSize.height);
}

unsigned int CCTMXLayer::tileGIDAt(const CCPoint& tile) const {
    // Coordinates are truncated to int, and ids are stored row by row, so tile (i, j) sits at
    // index j x width + i.
    int i = (int)tile.x, j = (int)tile.y;
    int cols = (int)m_layerSize.width, rows = (int)m_layerSize.height;
    if (i < 0 || j < 0 || i >= cols || j >= rows) return 0;
    size_t idx = (size_t)j * (size_t)cols + (size_t)i;
    if (idx >= m_gids.size()) return 0;
    // Clears the top three bits, so only the low 29 bits are returned as the id. Out-of-range
    // tiles return 0.
    return m_gids[idx] & 0x1FFFFFFFu;
}

// ---------------------------------------------------------------------------------------
CCTMXObjectGroup::CCTMXObjectGroup() : m_pObjects(new CCArray()) {}

CCTMXObjectGroup::~CCTMXObjectGroup() { CC_SAFE_RELEASE(m_pObjects); }

// Linear scan that returns the first object whose "name" string matches, or null when none matches
// or name is null.
CCDictionary* CCTMXObjectGroup::objectNamed(const char* name) const {
    if (!name) return nullptr;
    for (CCObject* o : m_pObjects->m_data) {
        CCDictionary* d = static_cast<CCDictionary*>(o);
        if (d->valueForKey("name")->str() == name) return d;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
CCTMXTiledMap::CCTMXTiledMap() : m_pLayers(new CCArray()), m_pObjectGroups(new CCArray()) {}

CCTMXTiledMap::~CCTMXTiledMap() {
    CC_SAFE_RELEASE(m_pLayers);
    CC_SAFE_RELEASE(m_pObjectGroups);
}

// On success the map is autoreleased; on failure it is deleted and null is returned.
CCTMXTiledMap* CCTMXTiledMap::create(const char* tmxFile) {
    CCTMXTiledMap* map = new CCTMXTiledMap();
    if (map->initWithTMXFile(tmxFile)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

// Same ownership rule as create: autoreleased on success, or deleted with null returned.
CCTMXTiledMap* CCTMXTiledMap::createWithXML(const std::string& tmxString, const char* name) {
    CCTMXTiledMap* map = new CCTMXTiledMap();
    if (map->initWithXML(tmxString, name)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

bool CCTMXTiledMap::initWithTMXFile(const char* tmxFile) {
    if (!tmxFile || !*tmxFile) {
        CCLog("TMX map: no file name given");
        return false;
    }
    // The name is resolved to a full path before reading, while the original name is kept for log
    // messages.
    std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(tmxFile);
    std::string text;
    if (!CCFileUtils::sharedFileUtils()->readFile(path, text)) {
        CCLog("TMX map '%s': cannot read the file", tmxFile);
        return false;
    }
    return initWithXML(text, tmxFile);
}

bool CCTMXTiledMap::initWithXML(const std::string& tmxString, const char* name) {
    if (!name) name = "(memory)";
    // The node is initialised before parsing, so every later failure returns false on an
    // already-initialised node that the create functions then delete.
    if (!init()) return false;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(tmxString.data(), tmxString.size()) != tinyxml2::XML_SUCCESS) {
        CCLog("TMX map '%s': malformed XML (%s)", name, doc.ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("map");
    if (!root) {
        CCLog("TMX map '%s': no <map> element", name);
        return false;
    }
    const char* orientation = root->Attribute("orientation");
    // Any orientation other than "orthogonal", or a missing one, rejects the whole map.
    if (!orientation || std::strcmp(orientation, "orthogonal") != 0) {
        CCLog("TMX map '%s': only orthogonal maps are supported (orientation '%s')", name,
              orientation ? orientation : "");
        return false;
    }
    int cols = 0, rows = 0, tw = 0, th = 0;
    if (!parsePositiveInt(root, "width", &cols) || !parsePositiveInt(root, "height", &rows) ||
        !parsePositiveInt(root, "tilewidth", &tw) || !parsePositiveInt(root, "tileheight", &th)) {
        CCLog("TMX map '%s': missing or bad map width, height or tile size", name);
        return false;
    }
    m_mapSize = CCSize((float)cols, (float)rows);
    m_tileSize = CCSize((float)tw, (float)th);
    setContentSize(CCSize((float)cols * tw, (float)rows * th));
    // The full map height in pixels, used below to flip object y values. For example, 20 rows of
    // 32 px give 640.
    const double mapHeight = (double)rows * th;

    // Children other than <layer> and <objectgroup> are skipped. Layers and groups are stored in
    // the order they appear in the file.
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* tag = e->Name();
        if (std::strcmp(tag, "layer") == 0) {
            const char* lname = e->Attribute("name");
            // A layer takes the map's size unless it gives its own width or height, and a size it
            // gives must be a valid positive value.
            int lw = cols, lh = rows;
            if ((e->Attribute("width") && !parsePositiveInt(e, "width", &lw)) ||
                (e->Attribute("height") && !parsePositiveInt(e, "height", &lh))) {
                CCLog("TMX map '%s': layer '%s' has a bad size", name, lname ? lname : "");
                return false;
            }
            const tinyxml2::XMLElement* data = e->FirstChildElement("data");
            if (!data) {
                CCLog("TMX map '%s': layer '%s' has no tile data", name, lname ? lname : "");
                return false;
            }
            // Checked on the header's claim before any tile data is decoded. Each side can be up
            // to 1000000, so the product is computed in size_t.
            if ((size_t)lw * (size_t)lh > kMaxLayerTiles) {
                CCLog("TMX map '%s': layer '%s' claims %d x %d tiles, more than the %zu a layer may hold", name,
                      lname ? lname : "", lw, lh, kMaxLayerTiles);
                return false;
            }
            std::vector<uint32_t> gids;
            TMXError err;
            if (!readLayerData(data, (size_t)lw * (size_t)lh, gids, err)) {
                CCLog("TMX map '%s': layer '%s': %s", name, lname ? lname : "", err.text.c_str());
                return false;
            }
            // The map's array holds the layer after addObject, so the creator's own reference is
            // released once the layer is stored.
            CCTMXLayer* layer = new CCTMXLayer();
            layer->init();
            layer->setup(lname ? lname : "", CCSize((float)lw, (float)lh), m_tileSize, std::move(gids));
            m_pLayers->addObject(layer);
            layer->release();
        } else if (std::strcmp(tag, "objectgroup") == 0) {
            CCTMXObjectGroup* group = new CCTMXObjectGroup();
            const char* gname = e->Attribute("name");
            group->setGroupName(gname ? gname : "");
            for (const tinyxml2::XMLElement* o = e->FirstChildElement("object"); o;
                 o = o->NextSiblingElement("object")) {
                CCDictionary* dict = new CCDictionary();
                const char* oname = o->Attribute("name");
                // x, width and height are stored as the file's own text, defaulting to "0". Only y
                // is recomputed.
                const char* x = o->Attribute("x");
                const char* w = o->Attribute("width");
                const char* h = o->Attribute("height");
                double yFile = o->DoubleAttribute("y", 0.0);
                double height = o->DoubleAttribute("height", 0.0);
                dict->setObject(CCString::create(oname ? oname : ""), "name");
                dict->setObject(CCString::create(x ? x : "0"), "x");
                // Converts the top-down file y into a bottom-up y for the object's lower edge.
                // With a map height of 640, y 100 and height 40 become "500".
                dict->setObject(CCString::create(formatNumber(mapHeight - yFile - height)), "y");
                dict->setObject(CCString::create(w ? w : "0"), "width");
                dict->setObject(CCString::create(h ? h : "0"), "height");
                // Runs after the built-in keys are set, so a custom property can override name, x,
                // y, width or height.
                readProperties(o, dict);
                group->getObjects()->addObject(dict);
                dict->release();
            }
            m_pObjectGroups->addObject(group);
            group->release();
        }
    }
    return true;
}

// Returns the first layer with that name, so with duplicate names the earlier layer in the file
// wins. A null name returns null.
CCTMXLayer* CCTMXTiledMap::layerNamed(const char* name) const {
    if (!name) return nullptr;
    for (CCObject* o : m_pLayers->m_data) {
        CCTMXLayer* l = static_cast<CCTMXLayer*>(o);
        if (l->getLayerName() == name) return l;
    }
    return nullptr;
}

// First-match lookup by group name, in file order. A null name returns null.
CCTMXObjectGroup* CCTMXTiledMap::objectGroupNamed(const char* name) const {
    if (!name) return nullptr;
    for (CCObject* o : m_pObjectGroups->m_data) {
        CCTMXObjectGroup* g = static_cast<CCTMXObjectGroup*>(o);
        if (g->getGroupName() == name) return g;
    }
    return nullptr;
}

NS_CC_END
