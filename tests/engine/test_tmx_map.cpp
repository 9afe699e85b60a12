/*
 * Loads a small fixture map and checks map and layer sizes, tile positions, tile ids for each data
 * encoding, and object groups read as dictionaries of strings. fixtureText reads the raw file
 * text; the broken-map test edits copies of it and passes them to createWithXML under a made-up
 * file name, which must then appear in the log. Maps from create are autoreleased, so a caller
 * that needs one past the frame must retain it.
 */
#include <string>

#include "CCTMXTiledMap.h"
#include "TestSupport.h"

USING_NS_CC;

namespace {

const std::string kFixture = std::string(TS_TEST_FIXTURES) + "/engine/map_small.tmx";

// Uses EXPECT because this helper returns a value; on failure it returns an empty string, which
// the caller then asserts against.
std::string fixtureText() {
    std::string text;
    EXPECT_TRUE(CCFileUtils::sharedFileUtils()->readFile(kFixture, text));
    return text;
}

// A missing key gives "" because valueForKey returns an empty string for absent keys.
std::string value(CCDictionary* d, const char* key) { return d->valueForKey(key)->str(); }

// The fixture's tile ids: (row * 12 + column) % 5 + 1.
unsigned int expectedGid(int i, int j) { return (unsigned int)((j * 12 + i) % 5 + 1); }

class TMXMapTest : public EngineTest {};

}  // namespace

TEST_F(TMXMapTest, ReadsMapAndLayerGeometry) {
    CCTMXTiledMap* map = CCTMXTiledMap::create(kFixture.c_str());
    ASSERT_NE(map, nullptr);
    // 12 x 8 tiles of 160 x 160 make a 1920 x 1280 map.
    EXPECT_TRUE(map->getMapSize().equals(CCSize(12, 8)));
    EXPECT_TRUE(map->getTileSize().equals(CCSize(160, 160)));
    CCTMXLayer* layer = map->layerNamed("gameScene");
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getLayerSize().equals(CCSize(12, 8)));
    EXPECT_TRUE(layer->getMapTileSize().equals(CCSize(160, 160)));
    EXPECT_EQ(map->layerNamed("noSuchLayer"), nullptr);
    EXPECT_EQ(map->objectGroupNamed("noSuchGroup"), nullptr);

    // Row 0 is at the top: y = (8 - 1 - j) * 160, so j = 2 gives 800, and x = i * 160, so i = 3
    // gives 480.
    struct Case { int i, j; float x, y; } cases[] = {
        {0, 0, 0, 1120}, {0, 7, 0, 0}, {11, 0, 1760, 1120}, {3, 2, 480, 800}, {11, 7, 1760, 0},
    };
    for (const Case& c : cases) {
        CCPoint p = layer->positionAt(CCPoint((float)c.i, (float)c.j));
        EXPECT_FLOAT_EQ(p.x, c.x) << c.i << "," << c.j;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.i << "," << c.j;
    }
}

TEST_F(TMXMapTest, DecodesEveryTileEncoding) {
    CCTMXTiledMap* map = CCTMXTiledMap::create(kFixture.c_str());
    ASSERT_NE(map, nullptr);
    struct Case { const char* layer; int cols, rows; } cases[] = {
        {"gameScene", 12, 8},   // base64 + zlib
        {"gzipLayer", 12, 8},   // base64 + gzip
        {"plainLayer", 6, 2},   // base64 only
        {"csvLayer", 4, 3},     // csv (row-major over the layer's own width)
    };
    for (const Case& c : cases) {
        CCTMXLayer* layer = map->layerNamed(c.layer);
        ASSERT_NE(layer, nullptr) << c.layer;
        EXPECT_TRUE(layer->getLayerSize().equals(CCSize((float)c.cols, (float)c.rows))) << c.layer;
        for (int j = 0; j < c.rows; ++j) {
            for (int i = 0; i < c.cols; ++i) {
                // The small layers hold the first bytes/values of the big one, re-wrapped at their width.
                int flat = j * c.cols + i;
                unsigned int want = (unsigned int)(flat % 5 + 1);
                ASSERT_EQ(layer->tileGIDAt(CCPoint((float)i, (float)j)), want) << c.layer << " " << i << "," << j;
            }
        }
    }
    // gameScene is 12 wide, so its flat index matches expectedGid: (5, 3) gives 41 % 5 + 1 = 2.
    EXPECT_EQ(map->layerNamed("gameScene")->tileGIDAt(CCPoint(5, 3)), expectedGid(5, 3));
    // Column 12 lies past the last column, 11, and reads as 0.
    EXPECT_EQ(map->layerNamed("gameScene")->tileGIDAt(CCPoint(12, 0)), 0u);
}

TEST_F(TMXMapTest, ObjectsAreStringDictionariesInFileOrderWithYUp) {
    CCTMXTiledMap* map = CCTMXTiledMap::create(kFixture.c_str());
    ASSERT_NE(map, nullptr);
    CCTMXObjectGroup* group = map->objectGroupNamed("objectLayer");
    ASSERT_NE(group, nullptr);
    CCArray* objects = group->getObjects();
    ASSERT_EQ(objects->count(), 5u);

    // name, x, y (converted: 1280 - y - height), width, height
    struct Case { const char* name; const char* x; const char* y; const char* w; const char* h; } cases[] = {
        {"startPosition", "20", "660", "120", "120"},
        {"treasure", "820", "660", "300", "119.5"},
        {"endPosition", "340", "660", "120", "120"},
        {"marker", "12.5", "1250", "0", "0"},
        {"endPosition", "1", "1277", "2", "2"},
    };
    // Index k lines up with cases[k] because objects keep their order in the file.
    for (unsigned int k = 0; k < objects->count(); ++k) {
        CCDictionary* d = dynamic_cast<CCDictionary*>(objects->objectAtIndex(k));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(value(d, "name"), cases[k].name) << k;
        EXPECT_EQ(value(d, "x"), cases[k].x) << k;
        EXPECT_EQ(value(d, "y"), cases[k].y) << k;
        EXPECT_EQ(value(d, "width"), cases[k].w) << k;
        EXPECT_EQ(value(d, "height"), cases[k].h) << k;
        // Every value, numbers included, is stored as a CCString.
        for (const std::string& key : d->keys()) {
            EXPECT_NE(dynamic_cast<CCString*>(d->objectForKey(key)), nullptr) << key;
        }
    }

    CCDictionary* start = static_cast<CCDictionary*>(objects->objectAtIndex(0));
    EXPECT_EQ(start->valueForKey("amount")->intValue(), 1);
    EXPECT_EQ(start->valueForKey("nextX1")->intValue(), 240);
    EXPECT_EQ(start->valueForKey("nextY1")->intValue(), 720);
    // Missing properties read as "" rather than null.
    EXPECT_EQ(value(start, "nextX2"), "");  // absent: empty string

    CCDictionary* treasure = static_cast<CCDictionary*>(objects->objectAtIndex(1));
    const char* keys[] = {"DropID0", "DropID1", "Commission", "HP", "Defence", "Matrix", "ID"};
    const char* values[] = {"3", "4", "50", "100", "2", "1", "7"};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(value(treasure, keys[k]), values[k]) << keys[k];
    // The converted y "660" also parses as a float.
    EXPECT_FLOAT_EQ(treasure->valueForKey("y")->floatValue(), 660.0f);

    // objectNamed returns the first match in file order.
    CCDictionary* end = group->objectNamed("endPosition");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(value(end, "x"), "340");
    // An unknown name gives null, not an empty dictionary.
    EXPECT_EQ(group->objectNamed("nothing"), nullptr);

    CCTMXObjectGroup* other = map->objectGroupNamed("otherGroup");
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->getObjects()->count(), 1u);
    EXPECT_EQ(value(other->objectNamed("UIBar"), "y"), "0");
}

TEST_F(TMXMapTest, MapOutlivesTheFrameWhenRetained) {
    CCTMXTiledMap* map = CCTMXTiledMap::create(kFixture.c_str());
    ASSERT_NE(map, nullptr);
    // Keeps the map alive past the drain that would otherwise free the autoreleased map.
    map->retain();
    CCPoolManager::sharedPoolManager()->drain();
    // The map's object groups are still reachable after the drain.
    EXPECT_EQ(map->objectGroupNamed("objectLayer")->getObjects()->count(), 5u);
    map->release();
}

// Every broken map fails the load with a log line naming the file and never crashes.
TEST_F(TMXMapTest, BrokenMapsFailCleanly) {
    const std::string good = fixtureText();
    ASSERT_FALSE(good.empty());

    // Replaces only the first match; if the text is missing, the EXPECT records it and the copy
    // comes back unchanged.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    auto cutData = [&](const char* layer) {
        // Drops the second half of the layer's base64 text (still well-formed XML).
        std::string s = good;
        size_t l = s.find(std::string("name=\"") + layer + "\"");
        size_t open = s.find("<data", l);
        // Finds the layer by its name attribute, then the next <data> element, and takes the text
        // between its opening and closing tags.
        size_t start = s.find('>', open) + 1;
        size_t end = s.find("</data>", start);
        std::string payload = s.substr(start, end - start);
        size_t keep = payload.size() / 2;
        // Rounds the kept length down to a multiple of 4 so the base64 stays decodable and only
        // the tile data runs short; for example 130 characters keep 65, rounded down to 64.
        keep -= keep % 4;
        s.replace(start, end - start, payload.substr(0, keep));
        return s;
    };

    auto withoutData = [&](const char* layer) {
        // Renames the layer's <data> element: well-formed XML, but no tile data.
        std::string s = good;
        size_t l = s.find(std::string("name=\"") + layer + "\"");
        size_t open = s.find("<data", l);
        // "<data" is 5 characters and "</data>" is 7, so the element's name changes and everything
        // else stays the same.
        s.replace(open, 5, "<blob");
        size_t close = s.find("</data>", open);
        s.replace(close, 7, "</blob>");
        return s;
    };

    // The leading space in " height=\"8\" tilewidth" makes the zero-height case match the map's
    // height attribute and not tileheight.
    struct Case { const char* what; std::string text; } cases[] = {
        {"truncated in the middle", good.substr(0, good.size() / 2)},
        {"truncated at the end", good.substr(0, good.size() - 10)},
        {"empty file", ""},
        {"not xml", "this is not a map"},
        {"no map element", "<?xml version=\"1.0\"?><other/>"},
        {"isometric", replaced("orientation=\"orthogonal\"", "orientation=\"isometric\"")},
        {"missing tile width", replaced("tilewidth=\"160\" tileheight", "tileheight")},
        {"zero map height", replaced(" height=\"8\" tilewidth", " height=\"0\" tilewidth")},
        {"zlib stream cut short", cutData("gameScene")},
        {"gzip stream cut short", cutData("gzipLayer")},
        {"plain data cut short", cutData("plainLayer")},
        {"csv too short", replaced("<data encoding=\"csv\">\n", "<data encoding=\"csv\">\n1,2,")},
        {"bad base64", replaced("<data encoding=\"base64\">\n", "<data encoding=\"base64\">\n!!!")},
        {"unknown compression", replaced("compression=\"gzip\"", "compression=\"zstd\"")},
        {"layer without data", withoutData("plainLayer")},
    };
    TestHooks::startCapturingLog();
    for (const Case& c : cases) {
        TestHooks::clearLog();
        // The name passed here is what the log line must mention.
        CCTMXTiledMap* map = CCTMXTiledMap::createWithXML(c.text, "broken.tmx");
        EXPECT_EQ(map, nullptr) << c.what;
        EXPECT_TRUE(TestHooks::logContains("broken.tmx")) << c.what;
    }
    TestHooks::clearLog();
    // A path that does not exist also fails, and the log names the path.
    EXPECT_EQ(CCTMXTiledMap::create("no/such/map.tmx"), nullptr);
    EXPECT_TRUE(TestHooks::logContains("no/such/map.tmx"));
    // The untouched text still loads.
    EXPECT_NE(CCTMXTiledMap::createWithXML(good, "good.tmx"), nullptr);
}
