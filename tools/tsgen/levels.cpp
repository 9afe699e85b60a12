// Level design: the tables, the 90 wave files and the 90 TMX maps.
//
// Balance in short (numbers below; all data is ours to choose):
// - Damage is A^2 / (A + D): defence matters only against weak hits, so
//   fast low-attack towers (113 gun, 102 glue) fall off against armoured
//   enemies and heavy hitters (107 mortar, 115 pistol, 109 wheel) take over.
// - Per-level damage growth is BulletAttack 1.00 / 1.45 / 2.00; range grows
//   x1.1 and the interval shrinks x0.9 per upgrade, so an L3 tower is about
//   2.5x an L1 tower for roughly 2.7x its build price.
// - Prices follow what a tower does: single-target towers are cheap (100-
//   150), splash/beam/pierce towers cost 160-260, the slow, stun and support
//   towers are priced for their utility, not their damage. Refunds are 70 %
//   of what was paid.
// - Enemy hit points start at ~50 and grow 3.4 % per level through chapter 2
//   (x3.1), then stay level, and grow up to x2 from the first to the last
//   wave of a level; defence grows x2.1 through chapter 2 and a little more
//   after; gold per kill falls from 8 % to 5.9 % of the hit points over
//   chapters 1-2 and is 6.5 % in chapters 3-4. Chapters 3 and 4 get harder
//   through their rosters (elites, bosses), more waves, more starts and
//   branches, not through bigger numbers: with hit points growing all the
//   way (x19) and kill gold falling to 2.5 %, the level sweep (tools/sweep,
//   docs/sweep.md) lost most of chapter 3's second half and all of chapter 4
//   on difficulty 1. Chapter 4 has waves no larger than chapter 3's.
// - Difficulty factors 1.0 / 1.5 / 2.1 scale hp and defence; TangSeng has
//   20 / 15 / 10 hit points, so on difficulty 3 two leaks cost a star.
// - Difficulty 3 is measured by the stronger player of the sweep
//   (tools/sweep/StrongPlayer.h, target sweep_strong): it must win every
//   battle on every difficulty with seeds 1-3, yet lose hit points on at least
//   40 % of the difficulty-3 levels of chapters 2-4, and no tower type alone
//   may win more than a quarter of those at full hit points. What that took:
//   * Start, kill and treasure gold are the same on every difficulty while hit
//     points and defence are x2.1 on difficulty 3, so the first waves are
//     bought with the start gold alone: chapter 3 starts with 250 more gold,
//     chapter 4 with 450 more, and the levels a three-seed sweep still lost
//     get 100-1200 more (extraStartGold, a documented per-level table). The
//     band between a lost level and one that a single tower type wins at full
//     hit points is narrow (4007: lost with 400 more, won by 112 alone with
//     500 more), so the table gives no more than a win needs.
//   * Tower prices and intervals against the towers that won too many levels
//     alone at full hit points: 112 (a 200-radius blast that slows all it
//     hits for 3 s) 340 / 280 / 380 every 3.6 s (was 230 / 220 / 320, 2.0 s);
//     110 (a pulse on everything in reach, with a stun chance) 280 every
//     2.0 s (was 200, 1.4 s); 103 210 every 1.9 s (was 180, 1.6 s); 104 210
//     every 2.1 s (was 160, 1.8 s); 107 every 2.3 s (was 2.2 s); 109 235
//     (was 220); 114 255 (was 240); 115 200 (was 140). A tower alone needs
//     the gold for a full defence of one type; a mix of cheaper towers does
//     not, so dearer strong towers thin the single-tower wins first. 110 at
//     300 every 2.2 s won nothing alone and lost five levels of chapter 4.
//   * Roads that meet only at the goal split the defence: from chapter 2 on,
//     later starts and branches join the first road at least 6 cells before
//     the goal (MapPlan::merge), so every enemy walks a common stretch.
//   * From chapter 2 on a wave has a budget (the roster's mean times the
//     wave's size): the wave's theme picks which enemies come, not how hard
//     the wave is. In chapter 2 the budget counts hit points; from chapter 3
//     on hit points x speed / 70 x (1 + defence / 40), so a theme of fast or
//     armoured enemies brings fewer of them.
//   * From chapter 3 on the first quarter of the waves comes from the
//     lighter-armoured half of the roster (an armoured first wave outlasted
//     whatever the start gold buys), and hit points grow x3 from the first
//     wave to the last instead of x2, the extra growth late (t^2), where the
//     level's own gold has to keep up.
//   * In the first half of a level's waves an armoured elite theme (216-219)
//     is not drawn twice in a row: the budget weighs armour at its
//     difficulty-1 value and kill gold follows hit points, so two such waves
//     back to back came before the gold that answers them (4012, waves 6-7:
//     two waves of elite kettles, the best strategy kept 1-4 of 10 hit points
//     where its neighbours kept 5-10).
// - Roads and treasures stay off the field's top row (j = 1): enemies are
//   drawn above the toolbar, and a health bar there covered its numbers and
//   pause button.
// - Chapters add map complexity: one start in chapter 1, two starts from
//   chapter 2 (level 6 on), branching paths from chapter 3, up to three starts
//   in chapter 4; treasures pay 2-4 kills' worth of gold.
// - Level 1001 is the tutorial: towers 101 and 113, gold for a build and an
//   upgrade of either, and cell (4, 3) left free next to the road.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "content.h"

namespace tsgen {

const TowerInfo kTowers[18] = {
    {101, "HuoJianQiang", "火尖枪", "AnimTTrebu", "PicTTrebu"},
    {102, "YuJingPing", "玉净瓶", "AnimTGlue", "PicTGlue"},
    {103, "JinGuBang", "金箍棒", "AnimTLaserGun", "PicTLaserGun"},
    {104, "JinGangZhuo", "金刚琢", "", ""},
    {105, "HuangJinSheng", "幌金绳", "AnimTDrum", "PicTDrum"},
    {106, "JiuChiDingPa", "钉耙", "AnimTBow", "PicTBow"},
    {107, "ZhaoYaoJing", "照妖镜", "AnimTMortar", "PicTMortar"},
    {108, "ZiQingBaoJian", "紫青剑", "AnimTX", "PicTX"},
    {109, "FengHuoLun", "风火轮", "AnimTWallet", "PicTWallet"},
    {110, "YueYaChan", "月牙铲", "AnimTElector", "PicTElector"},
    {111, "LianDanLu", "炼丹炉", "AnimTShotgun", "PicTShotgun"},
    {112, "JinNao", "金铙", "AnimTCannon", "PicTCannon"},
    {113, "LeiGongChui", "雷公锤", "AnimTGun", "PicTGun"},
    {114, "TaiYinBaJiaoShan", "芭蕉扇", "AnimTBoomerang", "PicTBoomerang"},
    {115, "JuBaoPen", "聚宝盆", "AnimTPistol", "PicTPistol"},
    {116, "RiYueLun", "日月轮", "AnimTDrug", "PicTDrug"},
    {117, "YinYangErQiPing", "阴阳瓶", "AnimTCBW", "PicTCBW"},
    {118, "LingLongBaoTa", "玲珑塔", "", ""},
};

const EnemyInfo kEnemies[19] = {
    {201, "AnimGRice", "饭团"},       {202, "AnimGCapsule", "胶囊"},
    {203, "AnimGGMilk", "大奶瓶"},    {204, "AnimGInsecticide", "喷雾"},
    {205, "AnimGCotton", "棉花"},     {206, "AnimGLipstick", "口红"},
    {207, "AnimGTeakettle", "水壶"},  {208, "AnimGCookera", "电锅"},
    {209, "AnimGCooker", "高压锅"},   {210, "AnimGBoss", "鼠王"},
    {211, "AnimGGRice", "大饭团"},    {212, "AnimGGCapsule", "大胶囊"},
    {213, "AnimGMilk", "奶瓶"},       {214, "AnimGGInsecticide", "大喷雾"},
    {215, "AnimGGCotton", "大棉花"},  {216, "AnimGGLipstick", "大口红"},
    {217, "AnimGGTeakettle", "大水壶"}, {218, "AnimGGCookera", "大电锅"},
    {219, "AnimGGCooker", "大高压锅"},
};

bool LevelMap::routeAt(Cell c) const {
  for (auto& r : route)
    if (r.cell == c) return true;
  return false;
}

bool LevelMap::blockedAt(Cell c) const {
  if (c.j == 0 || routeAt(c)) return true;
  for (auto* list : {&barriers, &treasures})
    for (auto& b : *list)
      if (c.i >= b.at.i && c.i < b.at.i + b.w && c.j >= b.at.j && c.j < b.at.j + b.h) return true;
  return false;
}

namespace {

// ---------------------------------------------------------------- towers
struct TowerStats {
  int key;
  int price, up2, up3;
  int lo, hi, radius;
  double interval;
  int luck;
  double r2, r3, i2, i3;  // upgrade factors
};

const TowerStats kStats[18] = {
    // key  price up2 up3   lo  hi  rad  intv  luck  r2    r3    i2    i3
    {101, 100, 120, 180, 22, 32, 300, 1.00, 2, 1.10, 1.10, 0.90, 0.90},  // stone throw, single
    {102, 120, 130, 190, 6, 10, 280, 1.20, 0, 1.10, 1.10, 0.90, 0.90},   // glue: slow
    {103, 210, 180, 260, 30, 40, 320, 1.90, 2, 1.05, 1.05, 0.90, 0.90},  // beam 480 long
    {104, 210, 170, 250, 26, 36, 320, 2.10, 1, 1.10, 1.10, 0.90, 0.90},  // thrown splash
    {105, 150, 150, 220, 8, 12, 280, 1.50, 0, 1.10, 1.10, 0.90, 0.85},   // stun
    {106, 130, 160, 240, 14, 20, 340, 0.90, 2, 1.05, 1.05, 0.95, 0.95},  // arrows 1/3/5
    {107, 200, 200, 300, 40, 55, 380, 2.30, 2, 1.10, 1.10, 0.90, 0.90},  // mortar splash
    {108, 260, 260, 360, 28, 36, 300, 2.00, 2, 1.05, 1.05, 0.90, 0.90},  // five beams
    {109, 235, 210, 300, 35, 48, 340, 1.60, 2, 1.10, 1.10, 0.90, 0.90},  // wheel splash
    {110, 280, 200, 280, 18, 26, 240, 2.00, 1, 1.08, 1.08, 0.90, 0.90},  // pulse + stun chance
    {111, 170, 180, 260, 14, 20, 260, 1.00, 1, 1.10, 1.10, 0.90, 0.90},  // burn
    {112, 340, 280, 380, 24, 34, 360, 3.60, 1, 1.10, 1.10, 0.90, 0.90},  // blast + slow (see the top)
    {113, 110, 120, 170, 10, 14, 280, 0.50, 3, 1.10, 1.10, 0.90, 0.90},  // rapid gun
    {114, 255, 220, 320, 30, 40, 360, 2.00, 2, 1.10, 1.10, 0.90, 0.90},  // piercing fan
    {115, 200, 140, 210, 34, 44, 420, 1.40, 5, 1.10, 1.10, 0.90, 0.90},  // sniper pistol
    {116, 210, 210, 300, 20, 28, 300, 1.80, 1, 1.10, 1.10, 0.90, 0.90},  // flask + poison
    {117, 250, 240, 340, 30, 40, 320, 2.20, 1, 1.10, 1.10, 0.90, 0.90},  // heavy flask + poison
    {118, 220, 200, 280, 0, 0, 260, 3.00, 0, 1.15, 1.15, 0.90, 0.90},    // support pulse x1.2
};

const TowerStats& statsOf(int key) { return kStats[key - 101]; }

int refund(int paid) { return paid * 7 / 10; }

std::string header() { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"; }

std::string field(const char* name, const std::string& v) {
  return std::string("<") + name + ">" + xmlEscape(v) + "</" + name + ">";
}
std::string field(const char* name, int v) { return field(name, std::to_string(v)); }
std::string fieldF(const char* name, double v) { return field(name, fmtFloat(v)); }

void writeTowerTables(Output& out) {
  std::ostringstream b, e, bl;
  b << header() << "<Towers>\n";
  e << header() << "<Towers>\n";
  for (auto& s : kStats) {
    int id = s.key * 10 + 1;
    int paid[3] = {s.price, s.price + s.up2, s.price + s.up2 + s.up3};
    int cost[3] = {s.price, s.up2, s.up3};
    double rf[3] = {1.0, s.r2, s.r3}, itf[3] = {1.0, s.i2, s.i3};
    for (int lv = 1; lv <= 3; ++lv) {
      b << "  <Tower>" << field("TowerID", id) << field("TowerType", s.key)
        << field("TowerInBattleLV", lv) << fieldF("TowerAttackRadius", rf[lv - 1])
        << fieldF("TowerAttackInterval", itf[lv - 1]) << field("TowerCommission", cost[lv - 1])
        << field("TowerSellCommission", refund(paid[lv - 1])) << "</Tower>\n";
    }
    e << "  <Tower>" << field("TowerID", id) << field("TowerLV", 1)
      << field("TowerName", kTowers[s.key - 101].name) << fieldF("TowerAttackLowerLimit", s.lo)
      << fieldF("TowerAttackTopLimit", s.hi) << fieldF("TowerAttackRadius", s.radius)
      << fieldF("TowerAttackInterval", s.interval) << field("TowerAttackLuck", s.luck)
      << "</Tower>\n";
  }
  b << "</Towers>\n";
  e << "</Towers>\n";
  out.text("conf/TowerInBattle.xml", b.str());
  out.text("conf/TowerEnhance.xml", e.str());

  // The first row of each level gives the multiplier for every bullet type:
  // every row of a level carries the same value.
  const double ba[3] = {1.0, 1.45, 2.0};
  bl << header() << "<Bullets>\n";
  for (auto& s : kStats)
    for (int lv = 1; lv <= 3; ++lv)
      bl << "  <Bullet>" << field("BulletID", s.key * 10 + 1) << field("BulletLV", lv)
         << fieldF("BulletAttack", ba[lv - 1]) << "</Bullet>\n";
  bl << "</Bullets>\n";
  out.text("conf/Bullets.xml", bl.str());

  std::ostringstream d;
  d << header() << "<Difficults>\n";
  const double factor[3] = {1.0, 1.5, 2.1};
  const int blood[3] = {20, 15, 10};
  for (int i = 0; i < 3; ++i)
    d << "  <Difficult>" << field("DifficultLevel", i + 1) << fieldF("DifficultFactor", factor[i])
      << field("BeKestravedBlood", blood[i]) << "</Difficult>\n";
  d << "</Difficults>\n";
  out.text("conf/Difficult.xml", d.str());
}

// ---------------------------------------------------------------- maps
const int kCols = 12, kRows = 8;

bool inField(Cell c) { return c.i >= 0 && c.i < kCols && c.j >= 1 && c.j < kRows; }

// Manhattan leg from a to b (excluding a), horizontal or vertical first.
void leg(std::vector<Cell>& path, Cell a, Cell b, bool horizontalFirst) {
  Cell c = a;
  auto stepX = [&] {
    while (c.i != b.i) {
      c.i += (b.i > c.i) ? 1 : -1;
      path.push_back(c);
    }
  };
  auto stepY = [&] {
    while (c.j != b.j) {
      c.j += (b.j > c.j) ? 1 : -1;
      path.push_back(c);
    }
  };
  if (horizontalFirst) {
    stepX();
    stepY();
  } else {
    stepY();
    stepX();
  }
}

bool hasDuplicates(const std::vector<Cell>& p) {
  std::set<std::pair<int, int>> seen;
  for (auto& c : p)
    if (!seen.insert({c.i, c.j}).second) return true;
  return false;
}

Cell edgeCell(Rng& rng, int side) {
  switch (side) {
    case 0: return {0, rng.range(1, 7)};
    case 1: return {11, rng.range(1, 7)};
    case 2: return {rng.range(1, 10), 7};
    default: return {rng.range(1, 10), 1};
  }
}

// One route from start to end through random waypoints.
std::vector<Cell> makeRoute(Rng& rng, Cell start, Cell end, int waypoints) {
  std::vector<Cell> pts{start};
  for (int k = 0; k < waypoints; ++k) pts.push_back({rng.range(0, 11), rng.range(1, 7)});
  pts.push_back(end);
  std::vector<Cell> path{start};
  for (size_t k = 1; k < pts.size(); ++k) leg(path, pts[k - 1], pts[k], rng.chance(0.5f));
  // Drop immediate zero-length repeats (waypoint equal to previous cell).
  std::vector<Cell> clean;
  for (auto& c : path)
    if (clean.empty() || clean.back() != c) clean.push_back(c);
  return clean;
}

struct MapPlan {
  int starts = 1;
  bool branch = false;
  int minLen = 14, maxLen = 24;
  int treasures = 0, barriers = 2;
  bool tutorial = false;
  // Road every enemy walks: later starts and the branch join the first road at least this
  // many cells before the goal (0: anywhere).
  int merge = 0;
};

// Roads stay off the field's top row (j = 1): an enemy walking there carries its health bar
// over the toolbar's numbers and pause button, which the battle draws below the enemies.
bool touchesTop(const std::vector<Cell>& p) {
  for (auto& c : p)
    if (c.j < 2) return true;
  return false;
}

// Builds the route graph; false when the combination has a cycle.
bool buildGraph(const std::vector<std::vector<Cell>>& routes, LevelMap& m) {
  std::map<std::pair<int, int>, size_t> index;
  m.route.clear();
  Cell end = routes[0].back();
  auto idx = [&](Cell c) {
    auto key = std::make_pair(c.i, c.j);
    auto it = index.find(key);
    if (it != index.end()) return it->second;
    RouteCell rc;
    rc.cell = c;
    m.route.push_back(rc);
    index[key] = m.route.size() - 1;
    return m.route.size() - 1;
  };
  std::set<std::pair<int, int>> startCells;
  for (auto& r : routes) startCells.insert({r.front().i, r.front().j});
  for (auto& r : routes) {
    for (size_t k = 0; k + 1 < r.size(); ++k) {
      size_t a = idx(r[k]);
      bool dup = false;
      for (auto& n : m.route[a].next) dup |= (n == r[k + 1]);
      if (!dup) m.route[a].next.push_back(r[k + 1]);
    }
    idx(r.back());
  }
  // A start cell must not be inside another route (enemies would enter mid-road).
  for (auto& r : routes)
    for (size_t k = 1; k < r.size(); ++k)
      if (startCells.count({r[k].i, r[k].j})) return false;
  for (auto& rc : m.route) {
    rc.kind = (rc.cell == end) ? RouteKind::End
              : startCells.count({rc.cell.i, rc.cell.j}) ? RouteKind::Start
                                                          : RouteKind::Path;
    if (rc.kind == RouteKind::End && !rc.next.empty()) return false;
  }
  // Cycle check (DFS colouring).
  std::map<std::pair<int, int>, int> colour;
  std::function<bool(Cell)> dfs = [&](Cell c) {
    auto key = std::make_pair(c.i, c.j);
    if (colour[key] == 1) return false;
    if (colour[key] == 2) return true;
    colour[key] = 1;
    for (auto& n : m.route[index[key]].next)
      if (!dfs(n)) return false;
    colour[key] = 2;
    return true;
  };
  for (auto& rc : m.route)
    if (!dfs(rc.cell)) return false;
  // Order: starts first, end last.
  std::stable_sort(m.route.begin(), m.route.end(), [](const RouteCell& a, const RouteCell& b) {
    auto rank = [](RouteKind k) { return k == RouteKind::Start ? 0 : k == RouteKind::Path ? 1 : 2; };
    return rank(a.kind) < rank(b.kind);
  });
  return true;
}

int adjacentFreeCells(const LevelMap& m) {
  int n = 0;
  for (int i = 0; i < kCols; ++i)
    for (int j = 1; j < kRows; ++j) {
      Cell c{i, j};
      if (m.blockedAt(c)) continue;
      bool near = false;
      for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj) near |= m.routeAt({i + di, j + dj});
      n += near;
    }
  return n;
}

bool blockFits(const LevelMap& m, Cell at, int w, int h, Cell keepFree) {
  for (int i = at.i; i < at.i + w; ++i)
    for (int j = at.j; j < at.j + h; ++j) {
      Cell c{i, j};
      if (!inField(c) || m.blockedAt(c) || c == keepFree) return false;
    }
  return true;
}

LevelMap makeMap(uint64_t seed, const MapPlan& plan, int theme, int treasureHp, int treasureDef,
                 int treasureGold) {
  const Cell tutorialCell{4, 3};
  for (int attempt = 0;; ++attempt) {
    Rng rng(seed * 1000003ull + uint64_t(attempt));
    LevelMap m;
    m.theme = theme;
    Cell end{rng.range(3, 8), rng.range(2, 6)};
    if (rng.chance(0.5f)) end = {rng.chance(0.5f) ? 11 : 0, rng.range(2, 6)};
    std::vector<std::vector<Cell>> routes;
    int firstSide = rng.range(0, 3);
    bool ok = true;
    for (int s = 0; s < plan.starts && ok; ++s) {
      Cell start = edgeCell(rng, (firstSide + s * 2 + (s > 1 ? 1 : 0)) % 4);
      int tries = 0;
      std::vector<Cell> r;
      if (s > 0 && plan.merge > 0) {
        // A later start joins the first road at least `merge` cells before the goal.
        const auto& base = routes[0];
        int last = int(base.size()) - 1 - plan.merge;
        if (last < 1) {
          ok = false;
          break;
        }
        do {
          int join = rng.range(std::max(1, last - 8), last);
          r = makeRoute(rng, start, base[size_t(join)], rng.range(1, 2));
          r.insert(r.end(), base.begin() + join + 1, base.end());
        } while ((hasDuplicates(r) || touchesTop(r) || int(r.size()) < plan.minLen ||
                  int(r.size()) > plan.maxLen + plan.merge) &&
                 ++tries < 60);
      } else {
        do {
          r = makeRoute(rng, start, end, rng.range(1, 3));
        } while ((hasDuplicates(r) || touchesTop(r) || int(r.size()) < plan.minLen ||
                  int(r.size()) > plan.maxLen) &&
                 ++tries < 60);
      }
      if (tries >= 60) ok = false;
      routes.push_back(r);
    }
    if (!ok) continue;
    if (plan.branch) {
      // A second way from the first route's third cell to a later cell of it.
      const auto& base = routes[0];
      if (base.size() < 10) continue;
      int lastJoin = int(base.size()) - 2 - std::max(0, plan.merge - 1);
      int from = rng.range(1, 4), to = rng.range(int(base.size()) - 6 - std::max(0, plan.merge - 1), lastJoin);
      if (to <= from + 2) continue;
      std::vector<Cell> alt(base.begin(), base.begin() + from + 1);
      std::vector<Cell> mid = makeRoute(rng, base[from], base[to], rng.range(0, 1));
      alt.insert(alt.end(), mid.begin() + 1, mid.end());
      alt.insert(alt.end(), base.begin() + to + 1, base.end());
      if (hasDuplicates(alt) || touchesTop(alt) || int(mid.size()) < 4) continue;
      // The detour must leave the main road for a while.
      int apart = 0;
      for (auto& c : mid) apart += std::find(base.begin(), base.end(), c) == base.end();
      if (apart < 3) continue;
      routes.push_back(alt);
    }
    if (!buildGraph(routes, m)) continue;
    if (m.route.back().cell.j < 2) continue;
    if (plan.tutorial) {
      if (m.routeAt(tutorialCell)) continue;
      bool near = m.routeAt({3, 3}) || m.routeAt({5, 3}) || m.routeAt({4, 2}) || m.routeAt({4, 4});
      if (!near) continue;
    }
    // Treasures, then barriers, on free cells.
    int id = 1;
    for (int t = 0, guard = 0; t < plan.treasures && guard < 200; ++guard) {
      static const int shapes[4][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
      int s = rng.range(0, t == 0 ? 1 : 3);
      Cell at{rng.range(0, 11), rng.range(1, 7)};
      if (at.j < 2) continue;  // a treasure's health bar, too, stays off the toolbar
      if (!blockFits(m, at, shapes[s][0], shapes[s][1], plan.tutorial ? tutorialCell : Cell{-1, -1}))
        continue;
      Block b;
      b.at = at;
      b.w = shapes[s][0];
      b.h = shapes[s][1];
      b.id = id++;
      int cells = b.w * b.h;
      b.hp = treasureHp * (1 + cells) / 2;
      b.defence = treasureDef;
      b.commission = treasureGold * (1 + cells) / 2;
      m.treasures.push_back(b);
      ++t;
    }
    for (int t = 0, guard = 0; t < plan.barriers && guard < 200; ++guard) {
      int w = rng.range(1, 2), h = 1;
      Cell at{rng.range(0, 11), rng.range(1, 7)};
      if (!blockFits(m, at, w, h, plan.tutorial ? tutorialCell : Cell{-1, -1})) continue;
      // Keep barriers off the road's immediate sides where possible (decor).
      Block b;
      b.at = at;
      b.w = w;
      b.h = h;
      m.barriers.push_back(b);
      ++t;
    }
    if (adjacentFreeCells(m) < 12) continue;
    return m;
  }
}

std::string tmxOf(const LevelMap& m) {
  std::ostringstream x;
  x << header()
    << "<map version=\"1.0\" orientation=\"orthogonal\" width=\"12\" height=\"8\" tilewidth=\"160\" "
       "tileheight=\"160\">\n"
    << " <tileset firstgid=\"1\" name=\"grid\" tilewidth=\"160\" tileheight=\"160\">\n"
    << "  <image source=\"tile.png\" width=\"160\" height=\"160\"/>\n </tileset>\n"
    << " <layer name=\"gameScene\" width=\"12\" height=\"8\">\n  <data encoding=\"base64\">";
  std::string gids;
  for (int k = 0; k < kCols * kRows; ++k) gids += std::string("\x01\x00\x00\x00", 4);
  x << base64(gids) << "</data>\n </layer>\n"
    << " <objectgroup name=\"objectLayer\" width=\"12\" height=\"8\">\n"
    << "  <object name=\"UIBar\" x=\"6\" y=\"6\" width=\"1908\" height=\"148\"/>\n";
  for (auto& rc : m.route) {
    const char* name = rc.kind == RouteKind::Start ? "startPosition"
                       : rc.kind == RouteKind::End ? "endPosition"
                                                   : "path";
    x << "  <object name=\"" << name << "\" x=\"" << 160 * rc.cell.i + 20 << "\" y=\""
      << 160 * rc.cell.j + 20 << "\" width=\"120\" height=\"120\"";
    if (rc.next.empty()) {
      x << "/>\n";
      continue;
    }
    x << ">\n   <properties>\n    <property name=\"amount\" value=\"" << rc.next.size() << "\"/>\n";
    for (size_t k = 0; k < rc.next.size(); ++k) {
      const Cell& n = rc.next[k];
      x << "    <property name=\"nextX" << k + 1 << "\" value=\"" << 160 * n.i + 80 << "\"/>\n"
        << "    <property name=\"nextY" << k + 1 << "\" value=\"" << 1200 - 160 * n.j << "\"/>\n";
    }
    x << "   </properties>\n  </object>\n";
  }
  for (auto& b : m.barriers)
    x << "  <object name=\"barrier\" x=\"" << 160 * b.at.i + 6 << "\" y=\"" << 160 * b.at.j + 6
      << "\" width=\"" << 160 * b.w - 12 << "\" height=\"" << 160 * b.h - 12 << "\"/>\n";
  for (auto& b : m.treasures) {
    x << "  <object name=\"treasure\" x=\"" << 160 * b.at.i + 6 << "\" y=\"" << 160 * b.at.j + 6
      << "\" width=\"" << 160 * b.w - 12 << "\" height=\"" << 160 * b.h - 12 << "\">\n"
      << "   <properties>\n"
      << "    <property name=\"ID\" value=\"" << b.id << "\"/>\n"
      << "    <property name=\"Matrix\" value=\"" << b.w * 10 + b.h << "\"/>\n"
      << "    <property name=\"HP\" value=\"" << b.hp << "\"/>\n"
      << "    <property name=\"Defence\" value=\"" << b.defence << "\"/>\n"
      << "    <property name=\"Commission\" value=\"" << b.commission << "\"/>\n";
    for (int k = 0; k < b.w * b.h; ++k)
      x << "    <property name=\"DropID" << k << "\" value=\"0\"/>\n";
    x << "   </properties>\n  </object>\n";
  }
  x << " </objectgroup>\n</map>\n";
  return x.str();
}

// ---------------------------------------------------------------- waves
// Levels 0-34 (chapters 1 and 2) ramp the numbers; later levels keep them.
const int kRampLevels = 34;

// Base hit points of the g-th level (0-based over the game).
double levelBaseHp(int g) { return 50.0 * std::pow(1.034, std::min(g, kRampLevels)); }

// Multiplier of enemy defence on the g-th level.
double levelDefenceGrowth(int g) {
  return 1.0 + std::min(g, kRampLevels) / 30.0 + std::max(0, g - kRampLevels) / 240.0;
}

// Gold per kill as a share of the enemy's hit points.
double levelGoldRate(int g) { return g <= kRampLevels ? 0.08 - 0.055 * g / 89.0 : 0.065; }

struct EnemyStats {
  double hp;     // multiplier of the level's base hit points
  int speed;     // units per second
  double def;    // base defence (grows with the level)
};
EnemyStats enemyStats(int key) {
  switch (key) {
    case 201: return {1.0, 70, 0};
    case 202: return {0.7, 110, 0};
    case 203: return {1.6, 55, 2};
    case 204: return {0.6, 130, 0};
    case 205: return {2.0, 50, 0};
    case 206: return {1.0, 80, 8};
    case 207: return {2.5, 45, 5};
    case 208: return {0.9, 120, 6};
    case 209: return {2.2, 55, 12};
    case 210: return {10.0, 40, 10};
    case 213: return {1.8, 70, 3};  // small-milk art, elite stats
    default: {
      EnemyStats b = enemyStats(key - 10);
      return {b.hp * 1.8, b.speed + 10, b.def * 1.5 + 2};
    }
  }
}

// The armoured elites (216-219, chapter 4: base defence 9.5-20; the other elites have 2-3).
bool armouredElite(int key) { return key > 210 && enemyStats(key).def >= 5; }

std::vector<int> rosterFor(int chapter, int n) {
  std::vector<int> r{201, 202};
  if (chapter > 1 || n >= 4) r.push_back(203);
  if (chapter > 1 || n >= 7) r.push_back(204);
  if (chapter > 1 || n >= 10) r.push_back(205);
  if (chapter >= 2) {
    if (chapter > 2 || n >= 3) r.push_back(206);
    if (chapter > 2 || n >= 8) r.push_back(207);
    if (chapter > 2 || n >= 13) r.push_back(208);
  }
  if (chapter >= 3) {
    r.push_back(209);
    for (int k = 211; k <= 215; ++k)
      if (chapter > 3 || n >= (k - 210) * 4) r.push_back(k);
  }
  if (chapter >= 4)
    for (int k = 216; k <= 219; ++k)
      if (n >= (k - 215) * 5) r.push_back(k);
  // Later chapters drop the weakest to keep the roster fresh.
  if (chapter >= 3) r.erase(r.begin());
  if (chapter >= 4) r.erase(r.begin());
  return r;
}

std::string wavesOf(int g, int chapter, int n, int levelsInChapter, uint64_t seed) {
  Rng rng(seed);
  const double baseHp = levelBaseHp(g);
  const double defGrowth = levelDefenceGrowth(g);
  const double goldRate = levelGoldRate(g);
  int waves = 5 + n / 3 + (chapter - 1) * 2;
  waves = std::min(waves, 18);
  std::vector<int> roster = rosterFor(chapter, n);
  std::vector<int> lightHalf = roster;
  std::stable_sort(lightHalf.begin(), lightHalf.end(),
                   [](int a, int b) { return enemyStats(a).def < enemyStats(b).def; });
  lightHalf.resize((lightHalf.size() + 1) / 2);
  std::ostringstream x;
  x << header() << "<Waves>\n";
  int prevTheme = 0;
  for (int w = 0; w < waves; ++w) {
    // Hit points grow x2 from the first wave to the last; from chapter 3 on x3, the extra
    // growth late (t^2): the early waves are bought with the start gold, the late ones with
    // what the level paid so far.
    double t = double(w) / std::max(1, waves - 1);
    double ramp = 1.0 + t + (chapter >= 3 ? t * t : 0.0);
    int count = 5 + w / 2 + std::min(chapter, 3) * 2 + rng.range(0, 2);  // chapter 4 as chapter 3
    // From chapter 3 on the first quarter of the waves (at least two) comes from the lighter-
    // armoured half of the roster: they are bought with the start gold alone, and a first wave
    // themed on an armoured elite (219: defence 47, x2.1 on difficulty 3) outlasted any tower
    // that gold buys.
    const std::vector<int>& pool = (chapter >= 3 && w < std::max(2, waves / 4)) ? lightHalf : roster;
    // Each wave has a theme: one main type plus a few others.
    int mainType = pool[size_t(rng.range(0, int(pool.size()) - 1))];
    // In the first half of the waves an armoured elite theme is not drawn twice in a row. The
    // budget weighs armour at its difficulty-1 value, and a wave of armoured elites is a few big
    // enemies that pay kill gold for their hit points, not for their armour; on difficulty 3
    // (defence x2.1) one such wave is a wall, and a second one right after it comes before the
    // level has paid for the upgrades that get through the armour. Back to back in 4012's waves
    // 6 and 7 (6 and 7 elite kettles, defence 46 on difficulty 3, after a wave of 11 kettles),
    // they cost every strategy most of its hit points.
    while (w < waves / 2 && mainType == prevTheme && armouredElite(mainType))
      mainType = pool[size_t(rng.range(0, int(pool.size()) - 1))];
    prevTheme = mainType;
    x << "  <Wave>\n";
    bool lastWave = (w == waves - 1);
    bool bossLevel = (n == levelsInChapter) || (chapter >= 3 && n % 5 == 0);
    // From chapter 2 on a wave has a hit-point budget: as many enemies as the roster's mean
    // would bring. The theme picks which enemies come, not how many hit points: a wave of big
    // ones is a short wave (it was up to 2-3 x its neighbours' hit points).
    std::vector<int> keys;  // chapter 1: drawn one by one below
    if (chapter > 1) {
      // From chapter 3 on an enemy's share of the budget is its hit points times its speed
      // (a fast one spends less time in reach: a wave of elite sprayers, speed 140, was as hard
      // as twice its hit points of slow ones) times 1 + defence / 40 (armour against the
      // towers' typical hit: a wave of 14 pressure cookers, defence 28, outlasted them).
      auto cost = [&](int k) {
        EnemyStats st = enemyStats(k);
        return chapter >= 3 ? st.hp * st.speed / 70.0 * (1.0 + st.def * defGrowth / 40.0) : st.hp;
      };
      double meanHp = 0;
      for (int k : roster) meanHp += cost(k);
      meanHp /= double(roster.size());
      double budget = count * meanHp, spent = 0;
      while (spent < budget - 0.5 * meanHp && int(keys.size()) < 2 * count) {
        int key = rng.chance(0.6f) ? mainType : pool[size_t(rng.range(0, int(pool.size()) - 1))];
        keys.push_back(key);
        spent += cost(key);
      }
      if (keys.size() < 3) keys.resize(3, roster[0]);
    }
    if (chapter > 1) count = int(keys.size());
    for (int e = 0; e < count; ++e) {
      int key = chapter > 1 ? keys[size_t(e)]
                            : rng.chance(0.6f) ? mainType : roster[size_t(rng.range(0, int(roster.size()) - 1))];
      if (lastWave && bossLevel && e == count - 1) key = 210;
      EnemyStats s = enemyStats(key);
      int hp = std::max(1, int(std::lround(baseHp * ramp * s.hp)));
      int def = int(std::lround(s.def * defGrowth));
      int gold = std::max(3, int(std::lround(4 + hp * goldRate)));
      double delay = (s.speed >= 110 ? 0.8 : 1.2) + 0.4 * rng.unit();
      if (chapter == 1 && n <= 3) delay += 0.6;
      if (key == 210) delay = 3.0;
      x << "    <SubWave>" << field("EnemyID", key) << field("Hp", hp) << field("Defence", def)
        << field("Speed", s.speed) << fieldF("DelayTime", delay) << field("Commission", gold)
        << "</SubWave>\n";
    }
    x << "  </Wave>\n";
  }
  x << "</Waves>\n";
  return x.str();
}

// ---------------------------------------------------------------- towers per level
std::vector<int> allowedTowers(int chapter, int n) {
  struct Intro {
    int chapter, level, key;
  };
  static const Intro intro[] = {
      {1, 1, 101}, {1, 1, 113}, {1, 2, 102}, {1, 3, 115}, {1, 5, 105}, {1, 7, 106},
      {1, 9, 104}, {1, 12, 111}, {2, 1, 103}, {2, 4, 107}, {2, 8, 109}, {2, 12, 112},
      {2, 16, 116}, {3, 1, 110}, {3, 6, 114}, {3, 11, 117}, {3, 16, 108}, {4, 1, 118},
  };
  std::vector<int> keys, fresh;
  for (auto& in : intro) {
    bool known = in.chapter < chapter || (in.chapter == chapter && in.level <= n);
    if (!known) continue;
    bool isNew = in.chapter == chapter && in.level == n;
    (isNew ? fresh : keys).push_back(in.key);
  }
  if (chapter == 1 && n == 1) return {101, 113};  // tutorial: 101 first
  std::sort(keys.begin(), keys.end());
  std::vector<int> all = fresh;  // a new tower leads the strip
  all.insert(all.end(), keys.begin(), keys.end());
  // At most 17 in the strip: in chapter 4 each level rests one tower.
  if (all.size() > 17) all.erase(all.begin() + 1 + (n % 17));
  return all;
}

// Start gold beyond the chapter's rule: chapters 3 and 4 buy their first waves with it
// (difficulty 3 scales the enemies, not the gold). The table gives more to the levels that a
// three-seed sweep of the stronger player (docs/sweep.md) still lost on difficulty 3, in steps
// of 100: more than a win needs lets single tower types win the level at full hit points.
// 4012 has one step more than that sweep needs: it starts below both neighbours, and a player
// who builds differently from the sweep's player lost its first waves on difficulty 3 with
// every strategy; 100 more opens it to many ways of playing (docs/sweep.md).
int extraStartGold(int chapter, int n) {
  static const std::map<int, int> lost = {
      {2003, 300}, {2005, 200}, {2011, 200}, {2014, 300}, {2017, 500}, {2018, 200},
      {2020, 200}, {3002, 200}, {3009, 400}, {3010, 200}, {3012, 200}, {3014, 200},
      {3017, 100}, {3019, 400}, {3020, 200}, {3021, 400}, {3023, 200}, {3025, 200},
      {4001, 200}, {4003, 200}, {4005, 800}, {4007, 500}, {4008, 200}, {4009, 700},
      {4010, 900}, {4011, 100}, {4012, 100}, {4013, 500}, {4017, 200}, {4019, 500}, {4020, 600},
      {4021, 600}, {4022, 800}, {4023, 400}, {4025, 1200}, {4028, 800}, {4029, 200}};
  int id = chapter * 1000 + n;
  int extra = chapter == 3 ? 250 : chapter == 4 ? 450 : 0;
  auto it = lost.find(id);
  return extra + (it == lost.end() ? 0 : it->second);
}

}  // namespace

std::vector<Level> writeLevels(Output& out) {
  writeTowerTables(out);

  std::ostringstream big;
  big << header() << "<BigLevels>\n";
  const char* chapterNames[4] = {"chapter1", "chapter2", "chapter3", "chapter4"};
  for (int c = 1; c <= 4; ++c)
    big << "  <BigLevel>" << field("BigLevelID", c) << field("BigLevelName", chapterNames[c - 1])
        << field("BigLevelPicName", c) << "</BigLevel>\n";
  big << "</BigLevels>\n";
  out.text("conf/bigLevelOutline.xml", big.str());

  const int counts[4] = {15, 20, 25, 30};
  std::vector<Level> levels;
  int g = 0;
  for (int c = 1; c <= 4; ++c)
    for (int n = 1; n <= counts[c - 1]; ++n, ++g) {
      Level L;
      L.chapter = c;
      L.id = c * 1000 + n;
      L.towers = allowedTowers(c, n);
      L.money = 400 + (c - 1) * 150 + (n % 5) * 20 + extraStartGold(c, n);  // see the top
      L.wavePath = "conf/wave/" + std::to_string(L.id) + ".xml";
      L.mapPath = "conf/map/" + std::to_string(L.id) + ".tmx";
      L.bgPath = "texture/map/bg" + std::to_string(L.id) + ".png";

      MapPlan plan;
      plan.tutorial = (L.id == 1001);
      plan.starts = c == 1 ? 1 : c == 2 ? (n >= 6 && n % 2 == 0 ? 2 : 1) : c == 3 ? (n % 3 == 0 ? 1 : 2)
                                                                                 : (n % 4 == 0 ? 3 : 2);
      plan.branch = (c == 3 && n % 2 == 1) || (c == 4 && n % 3 != 0);
      plan.minLen = c == 1 ? 14 : 16;
      plan.maxLen = c == 1 ? 24 : 30;
      plan.treasures = c == 1 ? (n >= 3 ? 1 + n / 8 : 0) : std::min(4, c + n / 10);
      plan.barriers = 2 + (n % 3);
      plan.merge = c == 1 ? 0 : 6;
      double baseHp = levelBaseHp(g);
      int tHp = int(std::lround(baseHp * 3));
      int tDef = int(std::lround(2 * (1.0 + g / 30.0)));
      int tGold = 30 + 5 * c + n;
      L.map = makeMap(uint64_t(L.id) * 7919ull, plan, c - 1, tHp, tDef, tGold);
      out.text(L.mapPath, tmxOf(L.map));
      out.text(L.wavePath, wavesOf(g, c, n, counts[c - 1], uint64_t(L.id) * 104729ull));
      levels.push_back(L);
    }

  // The tutorial needs gold for a build and a level-2 upgrade of any allowed tower.
  for (auto& L : levels) {
    int need = 0;
    for (int k : L.towers) need = std::max(need, statsOf(k).price + statsOf(k).up2);
    L.money = std::max(L.money, need + 60);
  }

  std::ostringstream little;
  little << header() << "<LittleLevels>\n";
  for (auto& L : levels) {
    little << "  <LittleLevel>\n    " << field("BigLevelID", L.chapter) << field("LittleLevelID", L.id)
           << "\n    " << field("LittleLevelWaveString", L.wavePath) << "\n    "
           << field("LittleLevelPicName", "-") << "\n    " << field("LittleLevelMapPicName", L.mapPath)
           << "\n    " << field("LittleLevelBackGroundName", L.bgPath) << "\n    "
           << field("LittlelevelMoney", L.money) << "\n    ";
    for (int k = 0; k < 18; ++k) {
      std::string name = "TowerCanUse" + std::to_string(k + 1);
      little << field(name.c_str(), k < int(L.towers.size()) ? L.towers[size_t(k)] : 0);
    }
    little << "\n  </LittleLevel>\n";
  }
  little << "</LittleLevels>\n";
  out.text("conf/littleLevelOutline.xml", little.str());
  return levels;
}

}  // namespace tsgen
