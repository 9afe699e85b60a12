// Every level's TMX map: the grid the battle lays over it, a route from
// every start to the single end, objects drawn strictly inside their cells,
// and a background picture that shows the same road.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "content_reader.h"

using namespace content;

namespace {

// i is the column (0..11), and j is the row (0..7), counted from the top, so j = 0 is the toolbar
// row. operator< orders by i, then j, so cells can key sets and maps.
struct CellIJ {
  int i, j;
  bool operator<(const CellIJ& o) const { return i != o.i ? i < o.i : j < o.j; }
  bool operator==(const CellIJ& o) const { return i == o.i && j == o.j; }
};

// Cells an object touches, with the battle's inclusive rectangle test, in
// map coordinates (y up, converted the way the loader does).
std::set<CellIJ> touched(const TmxObject& o, bool inclusive) {
  // Flips TMX's downward y against the 1280-pixel map height (8 rows of 160). For example, an
  // object at x 160, y 0, 160 square spans y 1120..1280 and strictly touches only cell (1, 0). The
  // inclusive test also counts cells i 0..2, j 0..1, six in all, because the edges meet exactly.
  double x0 = o.x, x1 = o.x + o.w, y0 = 1280 - o.y - o.h, y1 = 1280 - o.y;
  std::set<CellIJ> cells;
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 8; ++j) {
      double cx0 = 160.0 * i, cx1 = cx0 + 160, cy0 = (7 - j) * 160.0, cy1 = cy0 + 160;
      // The inclusive test counts shared edges as hits and the strict test does not. checkMap uses
      // the difference to find objects lying on cell borders.
      bool hit = inclusive ? (x0 <= cx1 && x1 >= cx0 && y0 <= cy1 && y1 >= cy0)
                           : (x0 < cx1 && x1 > cx0 && y0 < cy1 && y1 > cy0);
      if (hit) cells.insert({i, j});
    }
  return cells;
}

// Pairs each level id with its TMX path, in file order. If the rows cannot be read, the list comes
// back empty and the level count check fails.
std::vector<std::pair<int, std::string>> levelMaps() {
  std::vector<Row> little;
  readRows("conf/littleLevelOutline.xml", "LittleLevel", little);
  std::vector<std::pair<int, std::string>> out;
  for (auto& r : little) out.push_back({r.i("LittleLevelID"), r.s("LittleLevelMapPicName")});
  return out;
}

std::string dirOf(const std::string& rel) {
  size_t p = rel.rfind('/');
  // Unlike the copy in the assets test, a path with no slash is handled explicitly and gives an
  // empty string.
  return p == std::string::npos ? std::string() : rel.substr(0, p + 1);
}

struct Checked {
  // A route cell maps to the neighbours its marker lists as next points. The end cell never gets
  // an entry.
  std::map<CellIJ, std::vector<CellIJ>> next;  // route cell -> next cells
  std::set<CellIJ> starts;
  // Stays {-1, -1} until an endPosition object is seen.
  CellIJ end{-1, -1};
  std::set<CellIJ> blocked;
};

// Checks one map; failures name the level.
void checkMap(int id, const std::string& rel, Checked& out) {
  // An ASSERT failure below returns from checkMap only, leaving out partly filled for the caller.
  SCOPED_TRACE(testing::Message() << "level " << id << " map " << rel);
  Tmx m;
  std::string err;
  ASSERT_TRUE(readTmx(rel, m, err)) << err;
  EXPECT_EQ(m.orientation, "orthogonal");
  EXPECT_EQ(m.width, 12);
  EXPECT_EQ(m.height, 8);
  EXPECT_EQ(m.tileW, 160);
  EXPECT_EQ(m.tileH, 160);
  ASSERT_TRUE(m.hasLayer) << "no layer gameScene";
  EXPECT_EQ(m.layerW, 12);
  EXPECT_EQ(m.layerH, 8);
  EXPECT_EQ(m.encoding, "base64");
  EXPECT_EQ(m.compression, "");
  // 12 x 8 = 96 tiles. Every gid must be at least 1, because gid 0 marks an empty cell in TMX.
  ASSERT_EQ(m.gids.size(), 96u);
  for (unsigned g : m.gids) EXPECT_GE(g, 1u);
  int tw = 0, th = 0;
  EXPECT_TRUE(pngSize(dirOf(rel) + m.tilesetImage, tw, th)) << "tileset image " << m.tilesetImage;
  EXPECT_EQ(tw, 160);
  EXPECT_EQ(th, 160);
  ASSERT_TRUE(m.hasGroup) << "no objectLayer";
  EXPECT_TRUE(m.objectChildKinds.empty()) << "objects must be plain rectangles";

  int ends = 0, uiBars = 0;
  static const std::set<std::string> reserved{"name", "type", "x", "y", "width", "height"};
  static const std::set<std::string> known{"path", "startPosition", "endPosition", "barrier", "treasure", "UIBar"};
  std::map<CellIJ, const TmxObject*> routeObj;
  for (auto& o : m.objects) {
    SCOPED_TRACE(o.name);
    EXPECT_TRUE(known.count(o.name)) << "unknown object name blocks building";
    auto strict = touched(o, false), incl = touched(o, true);
    // Equal strict and inclusive sets force every object to be inset from the cell borders.
    EXPECT_EQ(strict, incl) << "object at (" << o.x << ", " << o.y << ") lies on a cell border";
    // Every cell any object touches, route markers included, counts as not buildable.
    out.blocked.insert(incl.begin(), incl.end());
    for (auto& p : o.props) EXPECT_FALSE(reserved.count(p.first)) << "reserved property " << p.first;
    bool route = o.name == "path" || o.name == "startPosition" || o.name == "endPosition";
    if (route) {
      ASSERT_EQ(incl.size(), 1u) << "route marker touches several cells";
      CellIJ c = *incl.begin();
      EXPECT_TRUE(routeObj.emplace(c, &o).second) << "two route objects in cell " << c.i << "," << c.j;
      if (o.name == "startPosition") out.starts.insert(c);
      if (o.name == "endPosition") {
        ++ends;
        out.end = c;
      }
    }
    if (o.name == "UIBar") {
      ++uiBars;
      std::set<CellIJ> top;
      for (int i = 0; i < 12; ++i) top.insert({i, 0});
      // The toolbar object must cover exactly the twelve cells of row j = 0.
      EXPECT_EQ(incl, top) << "the toolbar area must cover exactly the top row";
    }
    if (o.name == "treasure") {
      int hp = std::atoi(o.props.count("HP") ? o.props.at("HP").c_str() : "0");
      EXPECT_GT(hp, 0);
      int matrix = std::atoi(o.props.count("Matrix") ? o.props.at("Matrix").c_str() : "0");
      // Matrix is read as two digits whose product is the cell count. For example, 22 must cover 4
      // cells and needs DropID0 to DropID3.
      EXPECT_EQ(size_t((matrix / 10) * (matrix % 10)), incl.size()) << "Matrix vs covered cells";
      for (size_t k = 0; k < incl.size(); ++k) EXPECT_TRUE(o.props.count("DropID" + std::to_string(k)));
      EXPECT_GE(std::atoi(o.props.count("Defence") ? o.props.at("Defence").c_str() : "0"), 0);
    }
  }
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(uiBars, 1);
  EXPECT_GE(out.starts.size(), 1u);
  EXPECT_NE(out.end.j, 0) << "end under the toolbar";

  for (auto& [cell, o] : routeObj) {
    if (o->name == "endPosition") continue;
    int n = std::atoi(o->props.count("amount") ? o->props.at("amount").c_str() : "0");
    EXPECT_GE(n, 1) << "cell " << cell.i << "," << cell.j << " has no next point";
    // Props must be exactly amount plus one nextX/nextY pair per next point: 1 + 2n.
    EXPECT_EQ(o->props.size(), size_t(1 + 2 * n)) << "cell " << cell.i << "," << cell.j;
    for (int k = 1; k <= n; ++k) {
      std::string kx = "nextX" + std::to_string(k), ky = "nextY" + std::to_string(k);
      ASSERT_TRUE(o->props.count(kx) && o->props.count(ky));
      int x = std::atoi(o->props.at(kx).c_str()), y = std::atoi(o->props.at(ky).c_str());
      // Next points are cell centres in y-up map coordinates, x = 80 + 160 i and y = 1200 - 160 j.
      // For example, (400, 880) gives cell (2, 2).
      ASSERT_EQ((x - 80) % 160, 0) << "next point not a cell centre: " << x << "," << y;
      ASSERT_EQ((1200 - y) % 160, 0) << "next point not a cell centre: " << x << "," << y;
      CellIJ to{(x - 80) / 160, (1200 - y) / 160};
      EXPECT_TRUE(routeObj.count(to)) << "next point " << x << "," << y << " is in no route cell";
      // A step must go to an edge neighbour, at Manhattan distance 1.
      EXPECT_EQ(std::abs(to.i - cell.i) + std::abs(to.j - cell.j), 1) << "step is not to a neighbour";
      out.next[cell].push_back(to);
    }
  }
  // Every chain from every start ends at the end cell: no dead end, no loop.
  std::map<CellIJ, int> state;
  std::function<bool(CellIJ)> reaches = [&](CellIJ c) {
    if (c == out.end) return true;
    int& s = state[c];
    if (s == 1) return false;  // loop
    if (s == 2) return true;
    s = 1;
    auto it = out.next.find(c);
    // A cell with no next points that is not the end is a dead end.
    bool ok = it != out.next.end() && !it->second.empty();
    if (ok)
      for (auto& n : it->second) ok = ok && reaches(n);
    s = 2;
    return ok;
  };
  for (auto& s : out.starts) EXPECT_TRUE(reaches(s)) << "start " << s.i << "," << s.j << " does not reach the end";
}

TEST(ContentMaps, EveryMapHasAValidGridAndRoute) {
  auto maps = levelMaps();
  // The outline must list exactly 90 levels.
  ASSERT_EQ(maps.size(), 90u);
  for (auto& [id, rel] : maps) {
    Checked c;
    checkMap(id, rel, c);
    if (id == 1001) {
      // Level 1001 must leave cell (4, 3) free of objects.
      EXPECT_FALSE(c.blocked.count({4, 3})) << "the tutorial cell (4, 3) must stay buildable";
    }
  }
}

// Only levels with id 2000 and above are counted. Together they need at least 20 levels with
// several starts and at least 20 branching cells.
TEST(ContentMaps, LaterChaptersUseSeveralStartsAndBranches) {
  int multiStart = 0, branching = 0;
  for (auto& [id, rel] : levelMaps()) {
    if (id < 2000) continue;
    Checked c;
    checkMap(id, rel, c);
    multiStart += c.starts.size() > 1;
    for (auto& kv : c.next) branching += kv.second.size() > 1;
  }
  EXPECT_GE(multiStart, 20);
  EXPECT_GE(branching, 20);
}

// Backgrounds are drawn from the maps: road cells look unlike buildable cells.
TEST(ContentMaps, BackgroundsShowTheRoad) {
  std::vector<Row> little;
  ASSERT_TRUE(readRows("conf/littleLevelOutline.xml", "LittleLevel", little));
  for (auto& r : little) {
    int id = r.i("LittleLevelID");
    SCOPED_TRACE(id);
    int w = 0, h = 0;
    ASSERT_TRUE(pngSize(r.s("LittleLevelBackGroundName"), w, h));
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 640);
    Checked c;
    checkMap(id, r.s("LittleLevelMapPicName"), c);
    SDL_Surface* raw = IMG_Load(path(r.s("LittleLevelBackGroundName")).c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    // Returns the R, G, B bytes at one pixel of the RGBA32 copy.
    auto px = [&](int x, int y) {
      const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Sample inside each cell, clear of the markers drawn on road cells.
    auto sample = [&](CellIJ cell) { return px(80 * cell.i + 14, 80 * cell.j + 40); };
    std::vector<std::array<int, 3>> ground;
    for (int i = 0; i < 12; ++i)
      for (int j = 1; j < 8; ++j)
        if (!c.blocked.count({i, j})) ground.push_back(sample({i, j}));
    ASSERT_FALSE(ground.empty());
    int differ = 0, total = 0;
    // Road cells are those with next points, minus the starts. The end has no next entry, so it is
    // never sampled.
    for (auto& kv : c.next) {
      if (c.starts.count(kv.first)) continue;
      auto p = sample(kv.first);
      int best = 1 << 30;
      for (auto& g : ground)
        best = std::min(best, std::abs(p[0] - g[0]) + std::abs(p[1] - g[1]) + std::abs(p[2] - g[2]));
      differ += best > 40;
      ++total;
    }
    // At least 90% of road cells must stand out, checked in integers. For example, 18 of 20 passes
    // and 17 of 20 fails.
    EXPECT_GE(differ * 10, total * 9) << differ << " of " << total << " road cells stand out";
    SDL_FreeSurface(s);
  }
}

}  // namespace
