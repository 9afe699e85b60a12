// Stand-in art. Towers and rotated bullets point LEFT (the tower node is
// turned by the game), unrotated bullets point UP, enemies face RIGHT.
// Pictures are half size: the game shows almost everything at scale 2.
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "content.h"

namespace tsgen {
namespace {

const Color kWhite = rgb(255, 255, 255);
const Color kBlack = rgb(0, 0, 0);
const Color kInk = rgb(40, 30, 30);
const Color kGold = rgb(250, 200, 60);
const Color kClear = rgb(0, 0, 0, 0);

float rad(float deg) { return deg * float(M_PI) / 180.0f; }

// ------------------------------------------------------------------ UI kit
Canvas button(int w, int h, Color base, const std::string& caption, bool disabled = false) {
  Canvas c(w, h);
  if (disabled) base = mix(base, rgb(120, 120, 120), 0.75f);
  float r = std::min(w, h) * 0.3f;
  c.fillRoundRect(0, 1, float(w), float(h - 1), r, darker(base, 0.45f));
  c.fillRoundRect(1, 0, float(w - 2), float(h - 3), r, base);
  c.fillRoundRect(4, 2, float(w - 8), float(h) * 0.38f, r * 0.7f, withAlpha(lighter(base, 0.5f), 150));
  c.strokeRoundRect(1, 0, float(w - 2), float(h - 3), r, 2, darker(base, 0.5f));
  if (!caption.empty())
    c.textFit(caption, w / 2.0f, h / 2.0f - 1, int(h * 0.55f), w - 12.0f,
              disabled ? rgb(210, 210, 210) : kWhite, darker(base, 0.6f), 2);
  return c;
}

Canvas roundIcon(int size, Color base, const std::function<void(Canvas&, float, float, float)>& glyph,
                 bool disabled = false) {
  Canvas c(size, size);
  if (disabled) base = mix(base, rgb(120, 120, 120), 0.75f);
  float cx = size / 2.0f, r = size / 2.0f - 1;
  c.fillCircle(cx, cx + 1, r, darker(base, 0.5f));
  c.fillCircle(cx, cx, r - 1, base);
  c.fillEllipse(cx, cx - r * 0.45f, r * 0.65f, r * 0.35f, withAlpha(kWhite, 70));
  glyph(c, cx, cx, r);
  if (disabled) c.fade(0.85f);
  return c;
}

Canvas panel(int w, int h, Color base, const std::string& title = "") {
  Canvas c(w, h);
  c.fillRoundRect(0, 0, float(w), float(h), 18, darker(base, 0.5f));
  c.fillRoundRect(4, 4, float(w - 8), float(h - 8), 15, base);
  c.strokeRoundRect(10, 10, float(w - 20), float(h - 20), 10, 2, withAlpha(lighter(base, 0.6f), 200));
  if (!title.empty()) c.textFit(title, w / 2.0f, 34, 30, w - 40.0f, kWhite, darker(base, 0.6f), 2);
  return c;
}

// Full-screen picture (960 x 640): gradient sky, hills, a title.
Canvas scenery(uint64_t seed, Color top, Color bottom, Color hills, const std::string& title,
               const std::string& subtitle = "", bool clouds = true) {
  Canvas c(960, 640);
  c.verticalGradient(0, 0, 960, 640, top, bottom);
  Rng rng(seed);
  for (int layer = 0; layer < 3; ++layer) {
    Color hc = mix(hills, bottom, 0.35f * (2 - layer));
    float base = 380 + layer * 80.0f;
    std::vector<Pt> pts{{0, 640}};
    for (int x = 0; x <= 960; x += 40) {
      float y = base - 60 * std::sin(x / (120.0f + 40 * layer) + float(rng.unit() * 0.3f) + layer) -
                20 * rng.unit();
      pts.push_back({float(x), y});
    }
    pts.push_back({960, 640});
    c.fillPolygon(pts, hc);
  }
  for (int k = 0; k < (clouds ? 5 : 0); ++k) {
    float cx = float(rng.range(60, 900)), cy = float(rng.range(40, 200));
    for (int b = 0; b < 4; ++b)
      c.fillEllipse(cx + b * 26 - 40, cy + (b % 2) * 6, 34, 20, withAlpha(kWhite, 140));
  }
  if (!title.empty()) c.text(title, 480, 150, 72, kWhite, darker(hills, 0.6f), 4);
  if (!subtitle.empty()) c.text(subtitle, 480, 230, 30, rgb(255, 240, 200), darker(hills, 0.6f), 2);
  return c;
}

// ------------------------------------------------------------------ towers
struct TowerLook {
  Color color;
};
Color towerColor(int key) {
  static const Color cols[18] = {
      rgb(220, 60, 40),   rgb(70, 190, 140), rgb(235, 185, 40), rgb(170, 175, 190),
      rgb(230, 140, 40),  rgb(150, 100, 60), rgb(60, 190, 220), rgb(150, 80, 210),
      rgb(245, 110, 30),  rgb(150, 200, 240), rgb(140, 95, 55), rgb(215, 190, 60),
      rgb(80, 90, 220),   rgb(90, 170, 60),  rgb(240, 200, 80), rgb(230, 90, 90),
      rgb(60, 60, 70),    rgb(250, 210, 90)};
  return cols[key - 101];
}

// Draws tower `key` at level `lv` pointing left into c (square canvas).
// recoil shifts the weapon right; flash draws a muzzle flash at the left.
void drawTower(Canvas& c, int key, int lv, float recoil = 0, bool flash = false) {
  const float S = float(c.width());
  const float cx = S / 2, cy = S / 2, u = S / 72.0f;  // unit: 1/72 of the frame
  Color col = towerColor(key);
  Color dark = darker(col, 0.45f), light = lighter(col, 0.45f);
  // base plate (grows a little per level)
  float br = (24 + 2 * lv) * u;
  c.fillCircle(cx, cy + 2 * u, br, withAlpha(kBlack, 70));
  c.fillCircle(cx, cy, br, dark);
  c.fillCircle(cx, cy, br - 3 * u, mix(col, rgb(90, 80, 70), 0.55f));
  for (int p = 0; p < lv; ++p) c.fillCircle(cx + (p - (lv - 1) / 2.0f) * 8 * u, cy + br - 5 * u, 2.6f * u, kGold);
  float x0 = cx + recoil * u;  // weapon origin
  switch (key) {
    case 101:  // spear
      c.line(x0 + 14 * u, cy, x0 - 30 * u, cy, 5 * u, rgb(120, 70, 30));
      c.fillPolygon({{x0 - 26 * u, cy - 7 * u}, {x0 - 36 * u, cy}, {x0 - 26 * u, cy + 7 * u}, {x0 - 22 * u, cy}}, col);
      c.fillCircle(x0 - 20 * u, cy, 4 * u, rgb(255, 150, 40));
      break;
    case 102:  // vase, neck left
      c.fillEllipse(x0 + 4 * u, cy, 14 * u, 12 * u, col);
      c.fillRect(x0 - 24 * u, cy - 4 * u, 18 * u, 8 * u, col);
      c.fillEllipse(x0 - 25 * u, cy, 4 * u, 7 * u, light);
      break;
    case 103:  // staff with gold bands
      c.line(x0 + 18 * u, cy, x0 - 34 * u, cy, 7 * u, rgb(200, 60, 40));
      c.fillRect(x0 - 36 * u, cy - 5 * u, 8 * u, 10 * u, col);
      c.fillRect(x0 + 12 * u, cy - 5 * u, 8 * u, 10 * u, col);
      break;
    case 104:  // ring
      c.ring(x0 - 4 * u, cy, 17 * u, 6 * u, col);
      c.ring(x0 - 4 * u, cy, 17 * u, 2 * u, light);
      c.fillCircle(x0 - 21 * u, cy, 5 * u, light);
      break;
    case 105:  // coiled rope with a lasso to the left
      for (int k = 0; k < 3; ++k) c.ring(x0 + 4 * u, cy, (15 - 4 * k) * u, 3 * u, col);
      c.line(x0 - 10 * u, cy, x0 - 26 * u, cy, 3 * u, col);
      c.ring(x0 - 30 * u, cy, 6 * u, 2.5f * u, col);
      break;
    case 106:  // rake
      c.line(x0 + 20 * u, cy, x0 - 18 * u, cy, 4 * u, rgb(110, 70, 40));
      c.fillRect(x0 - 22 * u, cy - 16 * u, 6 * u, 32 * u, rgb(160, 160, 170));
      for (int k = 0; k < 5; ++k) c.fillRect(x0 - 32 * u, cy - 15 * u + k * 7.2f * u, 10 * u, 3 * u, rgb(200, 200, 210));
      break;
    case 107:  // mirror facing left
      c.line(x0 + 20 * u, cy, x0 + 4 * u, cy, 5 * u, rgb(150, 100, 40));
      c.fillEllipse(x0 - 10 * u, cy, 9 * u, 17 * u, kGold);
      c.fillEllipse(x0 - 12 * u, cy, 6 * u, 14 * u, col);
      c.fillEllipse(x0 - 14 * u, cy - 5 * u, 2 * u, 5 * u, kWhite);
      break;
    case 108:  // five blades in a star (never turns)
      for (int k = 0; k < 5; ++k) {
        float a = rad(k * 72.0f - 90);
        float ex = cx + std::cos(a) * 30 * u, ey = cy + std::sin(a) * 30 * u;
        c.line(cx, cy, ex, ey, 5 * u, rgb(210, 200, 240));
        c.line(cx, cy, cx + std::cos(a) * 10 * u, cy + std::sin(a) * 10 * u, 7 * u, col);
      }
      c.fillCircle(cx, cy, 7 * u, col);
      break;
    case 109:  // wheel with flames on the left
      c.ring(x0, cy, 15 * u, 4 * u, col);
      for (int k = 0; k < 6; ++k) {
        float a = rad(k * 60.0f);
        c.line(x0, cy, x0 + std::cos(a) * 13 * u, cy + std::sin(a) * 13 * u, 2 * u, dark);
      }
      c.fillPolygon({{x0 - 14 * u, cy - 10 * u}, {x0 - 34 * u, cy}, {x0 - 14 * u, cy + 10 * u}}, rgb(255, 200, 60));
      break;
    case 110:  // crescent spade
      c.line(x0 + 18 * u, cy, x0 - 12 * u, cy, 4 * u, rgb(120, 90, 60));
      c.fillCircle(x0 - 20 * u, cy, 14 * u, col);
      c.fillCircle(x0 - 12 * u, cy, 12 * u, mix(col, rgb(90, 80, 70), 0.55f));
      break;
    case 111:  // furnace with a fire mouth on the left
      c.fillRoundRect(x0 - 16 * u, cy - 16 * u, 32 * u, 32 * u, 8 * u, col);
      c.fillCircle(x0 - 14 * u, cy, 8 * u, rgb(255, 120, 30));
      c.fillCircle(x0 - 14 * u, cy, 4 * u, rgb(255, 230, 120));
      c.fillRect(x0 + 6 * u, cy - 20 * u, 6 * u, 40 * u, dark);
      break;
    case 112:  // two cymbals
      c.fillEllipse(x0 - 14 * u, cy - 8 * u, 8 * u, 14 * u, col);
      c.fillEllipse(x0 - 14 * u, cy + 8 * u, 8 * u, 14 * u, darker(col, 0.2f));
      c.fillCircle(x0 - 14 * u, cy - 8 * u, 3 * u, light);
      c.fillCircle(x0 - 14 * u, cy + 8 * u, 3 * u, light);
      c.line(x0 + 16 * u, cy, x0 - 6 * u, cy, 4 * u, rgb(140, 90, 40));
      break;
    case 113:  // hammer
      c.line(x0 + 20 * u, cy, x0 - 14 * u, cy, 5 * u, rgb(120, 80, 50));
      c.fillRoundRect(x0 - 30 * u, cy - 14 * u, 14 * u, 28 * u, 3 * u, col);
      c.line(x0 - 34 * u, cy - 6 * u, x0 - 38 * u, cy + 2 * u, 2 * u, rgb(255, 255, 120));
      break;
    case 114:  // palm-leaf fan (never turns; drawn upright)
      c.fillEllipse(cx, cy - 8 * u, 18 * u, 22 * u, col);
      for (int k = -2; k <= 2; ++k) c.line(cx, cy + 10 * u, cx + k * 7 * u, cy - 26 * u, 1.5f * u, dark);
      c.line(cx, cy + 8 * u, cx, cy + 26 * u, 5 * u, rgb(140, 90, 40));
      break;
    case 115:  // treasure basin with a spout left
      c.fillEllipse(x0, cy, 16 * u, 18 * u, col);
      c.fillEllipse(x0 + 2 * u, cy, 11 * u, 13 * u, darker(col, 0.3f));
      for (int k = 0; k < 3; ++k) c.fillCircle(x0 + 2 * u, cy - 7 * u + k * 7 * u, 3.5f * u, kGold);
      c.fillRect(x0 - 30 * u, cy - 3 * u, 16 * u, 6 * u, dark);
      break;
    case 116:  // sun and moon
      c.fillCircle(x0 - 8 * u, cy, 13 * u, rgb(250, 120, 50));
      c.star(x0 - 8 * u, cy, 19 * u, 12 * u, 10, 0, withAlpha(rgb(255, 200, 60), 200));
      c.fillCircle(x0 - 8 * u, cy, 11 * u, rgb(250, 120, 50));
      c.fillCircle(x0 + 12 * u, cy, 9 * u, rgb(220, 220, 240));
      c.fillCircle(x0 + 15 * u, cy, 7 * u, mix(col, rgb(90, 80, 70), 0.55f));
      break;
    case 117:  // yin-yang gourd, mouth left
      c.fillCircle(x0 + 6 * u, cy, 14 * u, kWhite);
      c.fillEllipse(x0 + 6 * u, cy + 7 * u, 14 * u, 7 * u, rgb(30, 30, 30));
      c.fillCircle(x0 - 14 * u, cy, 9 * u, rgb(30, 30, 30));
      c.fillRect(x0 - 30 * u, cy - 3 * u, 10 * u, 6 * u, rgb(160, 110, 60));
      break;
    default:  // 118 pagoda (drawn upright, never turns)
      for (int k = 0; k < 4; ++k) {
        float w = (30 - 6 * k) * u, y = cy + 18 * u - k * 11 * u;
        c.fillPolygon({{cx - w / 2 - 4 * u, y}, {cx + w / 2 + 4 * u, y}, {cx + w / 2, y - 5 * u}, {cx - w / 2, y - 5 * u}}, dark);
        c.fillRect(cx - w / 2 + 3 * u, y - 11 * u, w - 6 * u, 6 * u, col);
      }
      c.fillPolygon({{cx - 3 * u, cy - 26 * u}, {cx + 3 * u, cy - 26 * u}, {cx, cy - 34 * u}}, kGold);
      break;
  }
  if (flash) {
    float fx = (key == 114 || key == 118 || key == 108) ? cx : x0 - 34 * u;
    c.star(fx, cy, 9 * u, 4 * u, 6, 0, withAlpha(rgb(255, 250, 180), 230));
  }
}

// A tower's body as the battle shows it. It carries no caption: the body turns toward its
// target, and a name on it would read sideways or upside down. The choice icons and build
// buttons, which never turn, write the name under the body.
Canvas towerFrame(int key, int lv, int size, float recoil = 0, bool flash = false) {
  Canvas c(size, size);
  drawTower(c, key, lv, recoil, flash);
  return c;
}

// ------------------------------------------------------------------ enemies
// How the game shows each body: the enemy classes' anchor and scale, and the height of the
// health bar above the enemy's position (design units). The frames are laid out from these so
// that the body's top stands just under the bar and the feet a little below the position,
// on the road; the body is centred under the bar, so it does not move when the body turns.
// tests/content checks the pictures against the game's own placement.
struct EnemyStage {
  int key;
  float ax, ay, scale, barY;
};
const EnemyStage kEnemyStages[19] = {
    {201, 0.6f, 0.3f, 1.8f, 150},  {202, 0.5f, 0.3f, 1.6f, 150},  {203, 0.6f, 0.2f, 1.8f, 150},
    {204, 0.3f, 0.2f, 1.8f, 150},  {205, 0.5f, 0.3f, 1.6f, 150},  {206, 0.5f, 0.25f, 2.0f, 150},
    {207, 0.5f, 0.2f, 2.5f, 150},  {208, 0.7f, 0.3f, 1.6f, 150},  {209, 0.5f, 0.25f, 1.8f, 150},
    {210, 0.5f, 0.2f, 2.3f, 250},  {211, 0.6f, 0.3f, 2.2f, 150},  {212, 0.5f, 0.3f, 2.0f, 150},
    {213, 0.6f, 0.2f, 2.2f, 200},  {214, 0.3f, 0.2f, 2.2f, 150},  {215, 0.5f, 0.3f, 2.0f, 150},
    {216, 0.5f, 0.25f, 2.4f, 150}, {217, 0.5f, 0.2f, 2.9f, 150},  {218, 0.7f, 0.3f, 2.0f, 150},
    {219, 0.5f, 0.25f, 2.0f, 150},
};
// The bar is 5 picture pixels tall at scale 3 (PicMapGBlood*.png), centred on barY.
const float kBarHalfHeight = 7.5f;
// The soles this far under the enemy's position (a tile is 160); the body's top (its
// highest walk picture) in the picture row right under the bar.
const float kSoleDepth = 40.0f;
// The walk bobs the body (not the feet) up by this much in pictures 1 and 3.
const float kBob = 2.0f;

struct EnemyLook {
  Color color;
  int shape;
  bool elite;
};
EnemyLook enemyLook(const std::string& arm) {
  bool elite = arm.rfind("AnimGG", 0) == 0;
  std::string base = arm.substr(elite ? 6 : 5);
  static const std::map<std::string, std::pair<int, Color>> looks = {
      {"Rice", {0, rgb(245, 245, 235)}},       {"Capsule", {1, rgb(230, 70, 80)}},
      {"Milk", {2, rgb(120, 180, 240)}},       {"Insecticide", {3, rgb(120, 200, 80)}},
      {"Cotton", {4, rgb(250, 220, 240)}},     {"Lipstick", {5, rgb(220, 40, 120)}},
      {"Teakettle", {6, rgb(230, 150, 60)}},   {"Cookera", {7, rgb(170, 170, 190)}},
      {"Cooker", {8, rgb(110, 120, 140)}},     {"Boss", {9, rgb(140, 110, 90)}},
  };
  auto it = looks.find(base);
  auto v = it == looks.end() ? std::make_pair(0, rgb(200, 200, 200)) : it->second;
  Color col = elite ? mix(v.second, rgb(120, 20, 40), 0.3f) : v.second;
  return {col, v.first, elite};
}

// Body width on screen (design units) per shape, and what sticks out of the body's box to
// the left and right (in body widths): wings, spout, handle, tail.
struct ShapeSize {
  float width, outLeft, outRight;
};
ShapeSize shapeSize(int shape) {
  static const ShapeSize sizes[10] = {{100, 0, 0},   {78, 0, 0},   {80, 0, 0},     {72, 0.55f, 0.3f},
                                      {112, 0, 0},   {68, 0, 0},   {104, 0, 0.4f}, {108, 0, 0},
                                      {96, 0, 0.35f}, {150, 0.3f, 0}};
  return sizes[shape];
}

// Where an enemy's walk pictures put things (picture pixels, y down).
struct EnemyLayout {
  int w = 0, h = 0;
  float cx = 0;        // body centre (the enemy's position)
  float top = 0;       // top of the body in the resting pictures
  int topRow = 0;      // the highest row the body may reach (the bar's lower edge above it)
  float sole = 0;      // bottom of the feet
  float bodyW = 0;     // body width
};
EnemyLayout enemyLayout(const EnemyStage& st, const EnemyLook& L) {
  EnemyLayout g;
  ShapeSize sz = shapeSize(L.shape);
  g.bodyW = sz.width * (L.elite ? 1.12f : 1.0f) / st.scale;
  float up = (st.barY - kBarHalfHeight) / st.scale;  // the bar's lower edge above the position
  float down = kSoleDepth / st.scale;
  float left = g.bodyW * (0.5f + sz.outLeft) + 2, right = g.bodyW * (0.5f + sz.outRight) + 2;
  g.w = int(std::ceil(std::max(left / st.ax, right / (1 - st.ax))));
  g.h = int(std::ceil(std::max((up + 2) / (1 - st.ay), (down + 2) / st.ay)));
  g.cx = st.ax * g.w;
  float posY = (1 - st.ay) * g.h;  // the enemy's position, from the top
  g.top = posY - up + kBob / st.scale;
  g.topRow = int(std::ceil(posY - (st.barY - kBarHalfHeight) / st.scale - 0.01f));
  g.sole = posY + down;
  return g;
}

// A walk picture facing right; phase 0..3 (1 and 3 bob up).
// `lift` moves the body up by that many pixels (the feet stay).
Canvas enemyFrame(const EnemyStage& st, const std::string& arm, int phase, float lift = 0) {
  EnemyLook L = enemyLook(arm);
  EnemyLayout g = enemyLayout(st, L);
  g.top -= lift;
  Canvas c(g.w, g.h);
  const float bob = (phase % 2) ? -kBob / st.scale : 0.0f;
  const float w = g.bodyW, u = w / 44.0f, cx = g.cx;
  const Color col = L.color, dark = darker(col, 0.45f);
  // legs: a sixth of the height, feet ending on the sole line
  float footY = g.sole - 2.5f * u;
  float legLen = 0.16f * (g.sole - g.top);
  float hip = footY - legLen + bob;
  float swing = ((phase == 1) ? 4.0f : (phase == 3) ? -4.0f : 0.0f) * u;
  for (int side = -1; side <= 1; side += 2) {
    float lx = cx + side * 0.2f * w, fx = lx - side * swing;
    c.line(lx, hip - 2 * u, fx, footY, 3.5f * u, kInk);
    c.fillEllipse(fx + 2 * u, footY, 5 * u, 2.5f * u, kInk);
  }
  // the body's box
  const float x0 = cx - w / 2, y0 = g.top + bob + (L.elite ? 4 * u : 0), h = hip + 2 * u - y0;
  auto X = [&](float f) { return x0 + f * w; };
  auto Y = [&](float f) { return y0 + f * h; };
  float eyeY = Y(0.3f), eyeX = cx + 0.12f * w;
  switch (L.shape) {
    case 0:  // rice ball with a sheet of seaweed
      c.fillPolygon({{cx, y0}, {X(1), Y(1)}, {X(0), Y(1)}}, dark);
      c.fillPolygon({{cx, y0 + 3 * u}, {X(1) - 2.5f * u, Y(1) - 1.5f * u}, {X(0) + 2.5f * u, Y(1) - 1.5f * u}}, col);
      c.fillRect(X(0.2f), Y(0.68f), 0.6f * w, 0.3f * h, rgb(30, 60, 40));
      eyeY = Y(0.5f);
      eyeX = cx + 0.06f * w;
      break;
    case 1:  // capsule standing up: white cap, coloured body
      c.fillRoundRect(x0, y0, w, h, w / 2, dark);
      c.fillRoundRect(x0 + 2 * u, y0 + 2 * u, w - 4 * u, h - 4 * u, w / 2 - 2 * u, kWhite);
      c.fillRoundRect(x0 + 2 * u, Y(0.5f), w - 4 * u, h * 0.5f - 2 * u, w / 2 - 2 * u, col);
      c.fillRect(x0 + 2 * u, Y(0.5f), w - 4 * u, w / 2, col);
      c.fillRoundRect(X(0.2f), Y(0.08f), 0.14f * w, 0.34f * h, 0.07f * w, withAlpha(kWhite, 160));
      eyeY = Y(0.3f);
      break;
    case 2:  // milk bottle: cap, neck, label band
      c.fillRoundRect(x0, Y(0.3f), w, 0.7f * h, 0.25f * w, dark);
      c.fillRect(X(0.25f), Y(0.08f), 0.5f * w, 0.26f * h, dark);
      c.fillRoundRect(x0 + 2 * u, Y(0.3f) + 2 * u, w - 4 * u, 0.7f * h - 4 * u, 0.22f * w, kWhite);
      c.fillRect(X(0.25f) + 2 * u, Y(0.08f) + 2 * u, 0.5f * w - 4 * u, 0.26f * h, kWhite);
      c.fillRoundRect(X(0.2f), y0, 0.6f * w, 0.1f * h, 2 * u, col);
      c.fillRect(x0 + 2 * u, Y(0.64f), w - 4 * u, 0.24f * h, col);
      eyeY = Y(0.46f);
      break;
    case 3:  // spray can with wings (flies)
      c.fillEllipse(X(-0.15f), Y(0.3f), 0.42f * w, 0.12f * h, withAlpha(rgb(230, 250, 255), 200));
      c.fillEllipse(X(-0.05f), Y(0.42f), 0.3f * w, 0.08f * h, withAlpha(rgb(210, 240, 255), 200));
      c.fillRoundRect(x0, Y(0.16f), w, 0.84f * h, 0.2f * w, dark);
      c.fillRoundRect(x0 + 2 * u, Y(0.16f) + 2 * u, w - 4 * u, 0.84f * h - 4 * u, 0.17f * w, col);
      c.fillRect(X(0.32f), y0, 0.36f * w, 0.18f * h, rgb(200, 200, 200));
      c.fillRect(X(0.68f), Y(0.03f), 0.4f * w, 0.05f * h, rgb(200, 200, 200));
      eyeY = Y(0.36f);
      break;
    case 4: {  // a heap of cotton puffs
      float r = 0.27f * w;
      const float puffs[8][2] = {{0.5f, 0}, {0.27f, 0.18f}, {0.73f, 0.2f}, {0.5f, 0.42f},
                                 {0.24f, 0.58f}, {0.76f, 0.6f}, {0.38f, 0.82f}, {0.64f, 0.84f}};
      for (int k = 0; k < 8; ++k) {
        float px = X(puffs[k][0]), py = y0 + r + puffs[k][1] * (h - 2 * r);
        c.fillCircle(px, py, r, darker(col, 0.12f));
        c.fillCircle(px - 1.5f * u, py - 1.5f * u, r - 2 * u, (k % 2) ? col : lighter(col, 0.3f));
      }
      eyeY = Y(0.34f);
      break;
    }
    case 5:  // lipstick: slanted colour over a gold case
      c.fillPolygon({{X(0.1f), Y(0.2f)}, {X(0.9f), y0}, {X(0.9f), Y(0.5f)}, {X(0.1f), Y(0.5f)}}, col);
      c.fillRect(X(0.02f), Y(0.46f), 0.96f * w, 0.06f * h, darker(rgb(230, 190, 60), 0.2f));
      c.fillRect(x0, Y(0.5f), w, 0.5f * h, rgb(230, 190, 60));
      c.fillRect(X(0.12f), Y(0.55f), 0.1f * w, 0.4f * h, lighter(rgb(230, 190, 60), 0.4f));
      eyeY = Y(0.34f);
      eyeX = cx + 0.05f * w;
      break;
    case 6: {  // teakettle: handle on top, spout to the right
      float rr = std::min(0.16f * h, 0.3f * w);
      c.ring(cx - 0.04f * w, y0 + rr + 1.5f * u, rr, 3 * u, dark);
      c.line(X(0.8f), Y(0.62f), X(1.38f), Y(0.36f), 5 * u, dark);
      c.line(X(0.8f), Y(0.62f), X(1.36f), Y(0.37f), 3 * u, col);
      c.fillEllipse(cx, Y(0.63f), w / 2, 0.37f * h, dark);
      c.fillEllipse(cx, Y(0.62f), w / 2 - 2 * u, 0.37f * h - 2 * u, col);
      c.fillEllipse(cx, Y(0.3f), 0.2f * w, 0.04f * h, dark);
      eyeY = Y(0.48f);
      break;
    }
    case 7:  // electric rice cooker: domed lid, light
      c.fillRoundRect(x0, Y(0.14f), w, 0.86f * h, 0.22f * w, dark);
      c.fillRoundRect(x0 + 2 * u, Y(0.14f) + 2 * u, w - 4 * u, 0.86f * h - 4 * u, 0.2f * w, col);
      c.fillEllipse(cx, Y(0.15f), w / 2 - 1 * u, 0.12f * h, lighter(col, 0.3f));
      c.fillRoundRect(cx - 0.08f * w, y0, 0.16f * w, 0.08f * h, 2 * u, dark);
      c.fillRect(X(0.68f), Y(0.58f), 0.14f * w, 0.05f * h, rgb(255, 80, 60));
      eyeY = Y(0.4f);
      break;
    case 8:  // pressure cooker: valve on top, long handle to the right
      c.fillRect(cx - 0.07f * w, y0, 0.14f * w, 0.22f * h, kInk);
      c.fillRect(X(0.85f), Y(0.18f), 0.5f * w, 0.06f * h, kInk);
      c.fillRoundRect(x0, Y(0.18f), w, 0.82f * h, 0.14f * w, dark);
      c.fillRoundRect(x0 + 2 * u, Y(0.18f) + 2 * u, w - 4 * u, 0.82f * h - 4 * u, 0.12f * w, col);
      c.fillRect(x0 + 2 * u, Y(0.26f), w - 4 * u, 0.03f * h, dark);
      eyeY = Y(0.42f);
      break;
    default: {  // rat king boss: crown, ears, tail
      c.line(X(0.08f), Y(0.8f), X(-0.28f), Y(0.5f), 3 * u, dark);
      c.fillEllipse(cx, Y(0.6f), w / 2, 0.4f * h, dark);
      c.fillEllipse(cx, Y(0.59f), w / 2 - 2 * u, 0.4f * h - 2 * u, col);
      float er = 0.13f * w;
      c.fillCircle(X(0.32f), Y(0.2f) + er, er, dark);
      c.fillCircle(X(0.72f), Y(0.2f) + er, er, dark);
      c.fillCircle(X(0.32f), Y(0.2f) + er, er - 2 * u, col);
      c.fillCircle(X(0.72f), Y(0.2f) + er, er - 2 * u, col);
      c.fillPolygon({{X(0.3f), Y(0.2f)}, {X(0.7f), Y(0.2f)}, {X(0.74f), y0}, {X(0.6f), Y(0.1f)},
                     {X(0.5f), y0}, {X(0.4f), Y(0.1f)}, {X(0.26f), y0}},
                    kGold);
      eyeY = Y(0.38f);
      eyeX = cx + 0.14f * w;
      break;
    }
  }
  // eyes looking right
  float er = 4 * u;
  c.fillCircle(eyeX - 5 * u, eyeY, er + 0.8f * u, kInk);  // rimmed: they read on white bodies too
  c.fillCircle(eyeX + 5 * u, eyeY, er + 0.8f * u, kInk);
  c.fillCircle(eyeX - 5 * u, eyeY, er, kWhite);
  c.fillCircle(eyeX + 5 * u, eyeY, er, kWhite);
  c.fillCircle(eyeX - 3.5f * u, eyeY, 2 * u, kBlack);
  c.fillCircle(eyeX + 6.5f * u, eyeY, 2 * u, kBlack);
  if (L.elite) {
    c.line(eyeX - 9 * u, eyeY - 7 * u, eyeX - 1 * u, eyeY - 4 * u, 2 * u, kBlack);
    c.line(eyeX + 9 * u, eyeY - 7 * u, eyeX + 1 * u, eyeY - 4 * u, 2 * u, kBlack);
    float t = g.top + bob;
    c.fillPolygon({{cx - 10 * u, t + 6 * u}, {cx - 6 * u, t}, {cx - 2 * u, t + 6 * u}}, rgb(200, 30, 40));
    c.fillPolygon({{cx + 2 * u, t + 6 * u}, {cx + 6 * u, t}, {cx + 10 * u, t + 6 * u}}, rgb(200, 30, 40));
  }
  // No caption on the body: walking left, the game mirrors the picture.
  return c;
}

// ------------------------------------------------------------------ effects
// A burst frame: ring + sparks, t = 0..1.
Canvas burstFrame(int size, Color col, float t, int sparks = 8) {
  Canvas c(size, size);
  float cx = size / 2.0f, r = (0.15f + 0.8f * t) * size / 2;
  int alpha = int(255 * (1 - 0.6f * t));
  c.fillCircle(cx, cx, r * 0.8f, withAlpha(lighter(col, 0.6f), alpha / 2));
  c.ring(cx, cx, r, std::max(1.5f, size * 0.08f * (1 - t)), withAlpha(col, alpha));
  for (int k = 0; k < sparks; ++k) {
    float a = rad(k * 360.0f / sparks + 20 * t);
    c.line(cx + std::cos(a) * r * 0.5f, cx + std::sin(a) * r * 0.5f, cx + std::cos(a) * r * 1.05f,
           cx + std::sin(a) * r * 1.05f, std::max(1.0f, size * 0.05f), withAlpha(lighter(col, 0.3f), alpha));
  }
  return c;
}

Canvas smokeFrame(int size, float t, Color col = rgb(200, 200, 200)) {
  Canvas c(size, size);
  float cx = size / 2.0f;
  for (int k = 0; k < 5; ++k) {
    float a = rad(k * 72.0f + 30 * t);
    float d = size * (0.1f + 0.25f * t);
    c.fillCircle(cx + std::cos(a) * d, cx + std::sin(a) * d - t * size * 0.1f, size * (0.14f + 0.1f * t),
                 withAlpha(col, int(220 * (1 - 0.7f * t))));
  }
  return c;
}

Canvas coinFrame(int size, float squash) {
  Canvas c(size, size);
  float cx = size / 2.0f;
  c.fillEllipse(cx, cx, cx * squash, cx - 1, darker(kGold, 0.3f));
  c.fillEllipse(cx, cx, cx * squash * 0.8f, cx * 0.8f, kGold);
  if (squash > 0.5f) c.fillRect(cx - size * 0.06f, cx - size * 0.2f, size * 0.12f, size * 0.4f, darker(kGold, 0.35f));
  return c;
}

Canvas starFrame(int size, Color col, float glow) {
  Canvas c(size, size);
  float cx = size / 2.0f;
  if (glow > 0) c.fillCircle(cx, cx, cx * glow, withAlpha(lighter(col, 0.5f), 90));
  c.star(cx, cx, cx * 0.9f, cx * 0.4f, 5, 0, darker(col, 0.3f));
  c.star(cx, cx, cx * 0.75f, cx * 0.33f, 5, 0, col);
  return c;
}

// Export helpers -------------------------------------------------------
enum class Kind { Loop, OneShot, Event, Fire, Spin };

// Key-frames for `n` displays, `step` frames each.
ExportSpec makeExport(const std::string& name, std::vector<Canvas> displays, Kind kind, int step,
                      std::vector<SheetFrame> extra = {}) {
  ExportSpec s;
  s.name = name;
  int n = int(displays.size());
  s.displays = std::move(displays);
  s.extraFrames = std::move(extra);
  for (int k = 0; k < n; ++k) {
    Key key;
    key.fi = k * step;
    key.dI = k;
    s.keys.push_back(key);
  }
  switch (kind) {
    case Kind::Loop:
      s.loop = true;
      s.dr = n * step;
      break;
    case Kind::Spin:
      s.loop = true;
      s.dr = n * step;
      s.keys.back().evt = "turn";
      break;
    case Kind::Fire:  // ends on its last picture with the event
      s.loop = false;
      s.dr = n * step;
      {
        Key last = s.keys.back();
        last.fi = s.dr - 1;
        last.evt = "attack";
        s.keys.push_back(last);
      }
      break;
    case Kind::OneShot:
    case Kind::Event: {  // ends on a hidden bone (blank)
      s.loop = false;
      s.dr = n * step + 1;
      Key last;
      last.fi = n * step;
      last.dI = -1;
      if (kind == Kind::Event) last.evt = "done";
      s.keys.push_back(last);
      break;
    }
  }
  return s;
}

struct Art {
  Output& out;
  std::vector<std::pair<std::string, Canvas>> sheetItems;  // for the contact sheet

  void png(const std::string& rel, const Canvas& c) { out.png(rel, c); }
  void exp(const std::string& dir, const ExportSpec& s, const std::string& caption = "") {
    writeExport(out, dir, s);
    if (!caption.empty() && !s.displays.empty()) {
      sheetItems.push_back({caption, s.displays[0]});
      if (s.displays.size() > 2) sheetItems.push_back({caption + "'", s.displays[s.displays.size() / 2]});
    }
  }
  void show(const std::string& caption, const Canvas& c) { sheetItems.push_back({caption, c}); }
};

std::vector<Canvas> burstSeq(int size, Color col, int n, int sparks = 8) {
  std::vector<Canvas> v;
  for (int k = 0; k < n; ++k) v.push_back(burstFrame(size, col, float(k) / std::max(1, n - 1), sparks));
  return v;
}
std::vector<Canvas> smokeSeq(int size, int n, Color col = rgb(200, 200, 200)) {
  std::vector<Canvas> v;
  for (int k = 0; k < n; ++k) v.push_back(smokeFrame(size, float(k) / std::max(1, n - 1), col));
  return v;
}

// ------------------------------------------------------------------ writers
void writeTowers(Art& a) {
  for (auto& t : kTowers) {
    int key = t.key, id = key * 10 + 1;
    std::string dir = "texture/tower/" + std::to_string(id);
    Color col = towerColor(key);
    // choice icons and build buttons
    auto icon = [&](bool disabled, int size) {
      Canvas c = roundIcon(size, mix(col, rgb(60, 50, 45), 0.5f), [&](Canvas& cc, float, float, float) {
        Canvas tw = towerFrame(key, 1, int(size * 0.8f));
        cc.draw(tw, int(size * 0.1f), int(size * 0.02f));
        cc.textFit(t.label, size / 2.0f, size * 0.83f, int(size * 0.2f), size * 0.86f, kWhite, kInk, 2);
      }, disabled);
      return c;
    };
    a.png("UI/ChooseTower/" + std::to_string(key) + ".png", icon(false, 150));
    a.png("UI/ChooseTower/" + std::to_string(key) + "a.png", icon(true, 150));
    a.png("texture/tower/CreateTower/" + std::to_string(id) + ".png", icon(false, 80));
    a.png("texture/tower/CreateTower/" + std::to_string(id) + "a.png", icon(true, 80));

    if (key == 104) {
      for (int lv = 1; lv <= 3; ++lv) {
        Canvas body = towerFrame(key, lv, 64);
        a.png(dir + "/tower" + std::to_string(lv) + ".png", body);
        a.show(std::to_string(id) + " L" + std::to_string(lv), body);
      }
      continue;
    }
    if (key == 118) {
      Canvas body = towerFrame(key, 1, 72);
      Canvas pulse(160, 160);
      pulse.fillCircle(80, 80, 78, withAlpha(rgb(255, 230, 120), 60));
      pulse.ring(80, 80, 78, 6, withAlpha(rgb(255, 210, 80), 200));
      pulse.ring(80, 80, 60, 2, withAlpha(rgb(255, 240, 160), 150));
      writeSheet(a.out, "texture/tower/TSun-hd.plist", "texture/tower/TSun-hd.png",
                 {{"Sun01.png", body}, {"PSun23.png", pulse}});
      a.show("1181 Sun01", body);
      a.show("1181 PSun23", pulse);
      continue;
    }
    if (key == 102) {
      Canvas ground(70, 70);
      ground.fillEllipse(35, 38, 32, 24, withAlpha(rgb(120, 230, 170), 120));
      ground.fillEllipse(30, 34, 12, 8, withAlpha(kWhite, 90));
      a.png(dir + "/PicTGlue0.png", ground);
    }
    for (int lv = 1; lv <= 3; ++lv) {
      std::string arm = std::string(t.art) + std::to_string(lv);
      std::string bodyName = key == 101 ? "PicTTrebu" + std::to_string(lv) + "_8.png"
                                        : std::string(t.body) + std::to_string(lv) + "_1.png";
      Canvas body = towerFrame(key, lv, 72);
      a.show(std::to_string(id) + " L" + std::to_string(lv), body);
      if (key == 114) {  // spinning fan: identical in the tower and bullet folders
        std::vector<Canvas> frames;
        for (int k = 0; k < 4; ++k) {
          Canvas f(72, 72);
          Canvas fan = towerFrame(key, lv, 72);
          Canvas r = fan;
          for (int q = 0; q < k; ++q) r = r.rotated90();
          f.draw(r, 0, 0);
          frames.push_back(f);
        }
        ExportSpec s = makeExport(arm, frames, Kind::Spin, 4, {{bodyName, body}});
        a.exp(dir, s);
        a.exp("texture/bullet/1141", s, "1141 fan L" + std::to_string(lv));
        continue;
      }
      std::vector<Canvas> frames{towerFrame(key, lv, 72, 5, false), towerFrame(key, lv, 72, 6, true),
                                 towerFrame(key, lv, 72, -3, false), towerFrame(key, lv, 72, 0, false)};
      a.exp(dir, makeExport(arm, frames, Kind::Fire, 6, {{bodyName, body}}));
    }
  }
}

// The first row holding a pixel at least half opaque (the height when none does).
int solidTopRow(const Canvas& c) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.get(x, y).a >= 128) return y;
  return c.height();
}

void writeEnemies(Art& a) {
  for (auto& e : kEnemies) {
    const EnemyStage* stage = nullptr;
    for (auto& st : kEnemyStages)
      if (st.key == e.key) stage = &st;
    if (!stage) {
      std::fprintf(stderr, "tsgen: enemy %d has no stage entry; skipped\n", e.key);
      continue;
    }
    // Anti-aliased tips (a rice ball's corner, horns, a crown) reach less high than drawn:
    // the body is lifted until the highest solid row of its walk is the row under the bar.
    const int target = enemyLayout(*stage, enemyLook(e.armature)).topRow;
    std::vector<Canvas> frames;
    float lift = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
      frames.clear();
      for (int p = 0; p < 4; ++p) frames.push_back(enemyFrame(*stage, e.armature, p, lift));
      int top = frames[0].height();
      for (auto& f : frames) top = std::min(top, solidTopRow(f));
      if (top == target) break;
      lift += float(top - target);
    }
    a.show(std::to_string(e.key) + " " + e.armature, frames[0]);
    a.exp("texture/enemy/" + std::to_string(e.key), makeExport(e.armature, frames, Kind::Loop, 8));
  }
}

Canvas arrowUp(int w, int h, Color col) {
  Canvas c(w, h);
  float cx = w / 2.0f;
  c.line(cx, h * 0.3f, cx, h - 2.0f, std::max(2.0f, w * 0.18f), rgb(140, 100, 60));
  c.fillPolygon({{cx, 0}, {cx + w / 2.0f, h * 0.35f}, {cx - w / 2.0f, h * 0.35f}}, col);
  return c;
}
Canvas boltLeft(int w, int h, Color col) {
  Canvas c(w, h);
  c.fillEllipse(w * 0.55f, h / 2.0f, w * 0.42f, h * 0.35f, withAlpha(col, 120));
  c.fillPolygon({{0, h / 2.0f}, {w * 0.5f, 1}, {w - 1.0f, h / 2.0f}, {w * 0.5f, h - 1.0f}}, col);
  c.fillEllipse(w * 0.35f, h / 2.0f, w * 0.15f, h * 0.18f, lighter(col, 0.7f));
  return c;
}

void writeBullets(Art& a) {
  const std::string B = "texture/bullet/";
  auto one = [&](const std::string& dir, const std::string& name, Color col, int size, int n,
                 const std::string& cap, int sparks = 8) {
    a.exp(B + dir, makeExport(name, burstSeq(size, col, n, sparks), Kind::OneShot, 3), cap);
  };
  auto evt = [&](const std::string& dir, const std::string& name, Color col, int size, int n,
                 const std::string& cap) {
    a.exp(B + dir, makeExport(name, burstSeq(size, col, n, 12), Kind::Event, 3), cap);
  };
  // 1011 stone (unrotated: up)
  {
    Canvas s(24, 24);
    s.fillCircle(12, 12, 10, rgb(130, 120, 110));
    s.fillCircle(9, 9, 4, rgb(180, 170, 160));
    s.fillPolygon({{12, 0}, {16, 5}, {8, 5}}, rgb(255, 140, 40));
    a.png(B + "1011/PicTTrebu0.png", s);
    a.show("1011 stone", s);
    one("1011", "AnimTTrebuFire", rgb(255, 130, 40), 40, 5, "1011 hit");
  }
  {
    Canvas s(22, 26);
    s.fillEllipse(11, 15, 9, 10, rgb(110, 230, 170));
    s.fillPolygon({{11, 0}, {18, 10}, {4, 10}}, rgb(110, 230, 170));
    s.fillCircle(8, 13, 3, withAlpha(kWhite, 180));
    a.png(B + "1021/PicTGlueBlasting0.png", s);
    a.show("1021 glue", s);
    one("1021", "AnimTGlueBlasting", rgb(110, 230, 170), 40, 5, "1021 hit", 6);
  }
  {  // beam: frame PicTLaserGun1.png 480 wide (damage length), armature strip 160 px
    Canvas beam(480, 14);
    beam.fillRoundRect(0, 2, 480, 10, 5, withAlpha(rgb(255, 200, 60), 200));
    beam.fillRoundRect(0, 5, 480, 4, 2, rgb(255, 250, 210));
    std::vector<Canvas> frames;
    for (int k = 0; k < 5; ++k) {
      Canvas f(160, 14);
      float w = 160.0f * (k + 1) / 5;  // grows out of its right end
      f.fillRoundRect(160 - w, 2, w, 10, 5, withAlpha(rgb(255, 200, 60), 220));
      f.fillRoundRect(160 - w, 5, w, 4, 2, rgb(255, 250, 210));
      frames.push_back(f);
    }
    ExportSpec s = makeExport("AnimTLaserGun", frames, Kind::Event, 3, {{"PicTLaserGun1.png", beam}});
    a.exp(B + "1031", s, "1031 beam");
    one("1031", "AnimELaserGun", rgb(255, 220, 80), 40, 5, "1031 hit");
  }
  for (int lv = 1; lv <= 3; ++lv) {  // 1041 ring in flight (rotated: left) + landing with event
    int size = 20 + 4 * lv;
    Canvas ring(size, size);
    ring.ring(size / 2.0f, size / 2.0f, size / 2.0f - 1, 4, rgb(200, 205, 220));
    ring.fillCircle(3, size / 2.0f, 3, rgb(255, 255, 255));
    std::string name = "AnimEPlan" + std::to_string(lv);
    ExportSpec s = makeExport(name, burstSeq(48, rgb(190, 200, 230), 5, 10), Kind::Event, 3,
                              {{"PicEPlan" + std::to_string(lv) + "_1.png", ring}});
    a.exp(B + "1041", s, "1041 land L" + std::to_string(lv));
    a.show("1041 ring L" + std::to_string(lv), ring);
  }
  one("1051", "AnimTDrumTXElectricity", rgb(255, 240, 90), 40, 5, "1051 hit", 5);
  for (int lv = 1; lv <= 3; ++lv) {
    Canvas arrow = arrowUp(10, 30, rgb(200, 200, 210));
    a.png(B + "1061/bullet" + std::to_string(lv) + ".png", arrow);
    a.show("1061 arrow " + std::to_string(lv), arrow);
  }
  one("1061", "AnimEBow", rgb(230, 210, 160), 32, 4, "1061 hit", 6);
  for (int lv = 1; lv <= 3; ++lv) {
    Canvas shell = boltLeft(24 + 2 * lv, 14 + lv, rgb(90, 220, 250));
    a.png(B + "1071/bullet" + std::to_string(lv) + ".png", shell);
    a.show("1071 shell " + std::to_string(lv), shell);
  }
  evt("1071", "AnimEMortar", rgb(90, 220, 250), 60, 6, "1071 blast");
  one("1071", "AnimTMortar", rgb(150, 235, 255), 32, 4, "1071 splash");
  {
    Canvas wheel(26, 26);
    wheel.ring(13, 13, 12, 4, rgb(245, 110, 30));
    for (int k = 0; k < 6; ++k) wheel.line(13, 13, 13 + 10 * std::cos(rad(k * 60.0f)), 13 + 10 * std::sin(rad(k * 60.0f)), 2, rgb(255, 200, 60));
    a.png(B + "1091/bullet.png", wheel);
    a.show("1091 wheel", wheel);
    evt("1091", "AnimEWallet", rgb(255, 140, 40), 60, 6, "1091 blast");
    one("1091", "AnimTWallet", rgb(255, 180, 60), 32, 4, "1091 hit");
  }
  evt("1101", "AnimEElector", rgb(150, 200, 255), 64, 6, "1101 pulse");
  one("1111", "AnimTShotgunTX", rgb(255, 110, 40), 36, 5, "1111 hit", 6);
  {
    Canvas shell(20, 26);
    shell.fillEllipse(10, 15, 8, 10, rgb(215, 190, 60));
    shell.fillPolygon({{10, 0}, {17, 9}, {3, 9}}, rgb(240, 220, 120));
    a.png(B + "1121/bullet.png", shell);
    a.show("1121 shell", shell);
    evt("1121", "AnimECannon", rgb(240, 220, 90), 64, 6, "1121 blast");
  }
  {
    Canvas bolt = boltLeft(26, 12, rgb(120, 140, 255));
    a.png(B + "1131/bullet.png", bolt);
    a.show("1131 bolt", bolt);
    one("1131", "AnimEGun", rgb(140, 160, 255), 32, 4, "1131 hit", 6);
  }
  one("1141", "AnimEBoomerang", rgb(120, 220, 90), 36, 4, "1141 hit", 6);
  one("1151", "AnimEPistol", rgb(250, 210, 80), 32, 4, "1151 hit", 6);
  {
    Canvas flask = boltLeft(24, 16, rgb(240, 110, 90));
    a.png(B + "1161/bullet.png", flask);
    a.show("1161 flask", flask);
    evt("1161", "AnimEDrug", rgb(240, 110, 90), 60, 6, "1161 burst");
    std::vector<Canvas> bubbles;
    for (int k = 0; k < 4; ++k) {
      Canvas b(30, 30);
      for (int q = 0; q < 3; ++q) b.fillCircle(8.0f + q * 7, 24.0f - ((k + q * 2) % 4) * 5.0f, 3.5f, withAlpha(rgb(200, 90, 200), 200));
      bubbles.push_back(b);
    }
    a.exp(B + "1161", makeExport("AnimTDrug", bubbles, Kind::Loop, 6), "1161 poison");
  }
  {
    Canvas gourd = boltLeft(24, 16, rgb(90, 90, 100));
    a.png(B + "1171/bullet1.png", gourd);
    a.show("1171 gourd", gourd);
    evt("1171", "AnimECBW", rgb(120, 120, 140), 60, 6, "1171 burst");
    std::vector<Canvas> bubbles;
    for (int k = 0; k < 4; ++k) {
      Canvas b(30, 30);
      for (int q = 0; q < 3; ++q) b.fillCircle(8.0f + q * 7, 24.0f - ((k + q * 2) % 4) * 5.0f, 3.5f, withAlpha(rgb(90, 200, 90), 200));
      bubbles.push_back(b);
    }
    a.exp(B + "1171", makeExport("AnimEPoisoning", bubbles, Kind::Loop, 6), "1171 poison");
  }
}

void writeEffects(Art& a) {
  const std::string E = "texture/Effect";
  {  // lock mark: turning red reticle (loop)
    std::vector<Canvas> v;
    for (int k = 0; k < 4; ++k) {
      Canvas c(32, 32);
      c.ring(16, 16, 14, 2.5f, rgb(255, 60, 60));
      for (int q = 0; q < 4; ++q) {
        float ang = rad(q * 90.0f + k * 22.5f);
        c.line(16 + 8 * std::cos(ang), 16 + 8 * std::sin(ang), 16 + 16 * std::cos(ang), 16 + 16 * std::sin(ang), 3, rgb(255, 60, 60));
      }
      v.push_back(c);
    }
    a.exp(E, makeExport("AnimMapGMark", v, Kind::Loop, 5), "mark");
  }
  a.exp(E, makeExport("AnimTXMapGAppear", burstSeq(48, rgb(180, 120, 255), 6, 10), Kind::OneShot, 3), "appear");
  a.exp(E, makeExport("AnimTXMapSmoke", smokeSeq(48, 6), Kind::OneShot, 4), "smoke");
  {
    std::vector<Canvas> v;
    for (int k = 0; k < 6; ++k) {
      Canvas c(32, 32);
      Canvas coin = coinFrame(20, std::fabs(std::cos(rad(k * 36.0f))) * 0.9f + 0.1f);
      c.draw(coin, 6, 12 - k * 2);
      v.push_back(c);
    }
    a.exp(E, makeExport("AnimTXMapGold", v, Kind::Event, 4), "gold");
    a.exp(E, makeExport("AnimTXMapUIGold", burstSeq(32, kGold, 5, 8), Kind::OneShot, 3), "ui gold");
  }
  a.exp(E, makeExport("YanWu", smokeSeq(56, 6, rgb(230, 225, 210)), Kind::Event, 4), "yanwu");
  {
    std::vector<Canvas> v;
    for (int k = 0; k < 6; ++k) {
      Canvas c(40, 56);
      float y = 50 - k * 7.0f;
      c.fillPolygon({{20, y - 14}, {32, y}, {25, y}, {25, y + 8}, {15, y + 8}, {15, y}, {8, y}},
                    withAlpha(rgb(120, 255, 120), 255 - k * 30));
      v.push_back(c);
    }
    a.exp(E, makeExport("AnimUpgradeTX", v, Kind::OneShot, 4), "upgrade");
  }
  {
    std::vector<Canvas> v;
    for (int k = 0; k < 3; ++k) {
      Canvas c(40, 24);
      c.fillEllipse(20, 14, 18 - k, 8 + k, withAlpha(rgb(110, 230, 170), 150));
      c.fillCircle(10.0f + k * 8, 10, 3, withAlpha(kWhite, 160));
      v.push_back(c);
    }
    a.exp(E, makeExport("AnimTGlueTX", v, Kind::Loop, 8), "glue");
  }
  {
    std::vector<Canvas> v;
    for (int k = 0; k < 4; ++k) {
      Canvas c(40, 20);
      for (int q = 0; q < 3; ++q) {
        float ang = rad(k * 30.0f + q * 120.0f);
        c.star(20 + 14 * std::cos(ang), 10 + 5 * std::sin(ang), 5, 2, 5, 0, rgb(255, 240, 80));
      }
      v.push_back(c);
    }
    a.exp(E, makeExport("AnimTDrumTXDizzy", v, Kind::Loop, 6), "dizzy");
  }
  {
    std::vector<Canvas> v;
    for (int k = 0; k < 3; ++k) {
      Canvas c(36, 20);
      for (int q = 0; q < 3; ++q) c.fillEllipse(8.0f + q * 10, 12.0f + ((q + k) % 2) * 2, 5, 3, withAlpha(rgb(120, 180, 255), 170));
      v.push_back(c);
    }
    a.exp(E, makeExport("AnimTSlow", v, Kind::Loop, 8), "slow");
  }
}

void writeTang(Art& a) {
  auto monk = [](int pose, bool hurt) {
    Canvas c(60, 70);
    float bob = pose % 2 ? 1.0f : 0.0f;
    c.fillEllipse(30, 66, 20, 4, withAlpha(kBlack, 60));
    c.fillPolygon({{14, 66}, {46, 66}, {40, 30 + bob}, {20, 30 + bob}}, hurt ? rgb(240, 120, 90) : rgb(230, 150, 40));
    c.fillRect(27, 32 + bob, 6, 34, rgb(200, 40, 40));
    c.fillCircle(30, 20 + bob, 12, rgb(250, 220, 180));
    c.fillRect(18, 6 + bob, 24, 6, rgb(200, 160, 60));
    c.fillCircle(25, 20 + bob, 1.8f, kBlack);
    c.fillCircle(35, 20 + bob, 1.8f, kBlack);
    if (hurt) c.star(46, 10, 7, 3, 5, 0, rgb(255, 80, 60));
    c.textFit("唐僧", 30, 50 + bob, 11, 40, kWhite, kInk, 1);
    return c;
  };
  std::vector<Canvas> idle{monk(0, false), monk(1, false)};
  a.exp("texture/Tang", makeExport("AnimBoss1", idle, Kind::Loop, 20), "TangSeng");
  std::vector<Canvas> hurt{monk(0, true), monk(1, true), monk(0, true)};
  ExportSpec s = makeExport("AnimBoss2", hurt, Kind::Fire, 8);  // event at its last frame
  s.keys.back().evt = "hurtEnd";
  a.exp("texture/Tang", s, "Tang hurt");
}

// ------------------------------------------------------------------ screens
// The part of a picture that holds ink (alpha above zero).
Canvas cropToInk(const Canvas& src) {
  int x0 = src.width(), y0 = src.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x)
      if (src.get(x, y).a) {
        x0 = std::min(x0, x), y0 = std::min(y0, y);
        x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 < 0) return Canvas(1, 1);
  Canvas out(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) out.set(x - x0, y - y0, src.get(x, y));
  return out;
}

// The digit sheet: ten cells of 27 x 33. Labels built from it set one cell after the other, so
// each digit fills most of its cell (a narrow glyph in a wide cell reads as "1 0"). Digits are
// drawn large, cropped to their ink and shrunk into the cell; the 1 gets a foot so that it is
// as wide as its neighbours' strokes leave room for.
Canvas digits() {
  const int cellW = 27, cellH = 33, inkH = 29, maxInkW = 25;
  Canvas c(cellW * 10, cellH);
  for (int d = 0; d < 10; ++d) {
    Canvas big(200, 240);
    big.text(std::to_string(d), 100, 120, 180, kWhite, rgb(50, 50, 50, 230), 9);
    Canvas ink = cropToInk(big);
    if (d == 1) {
      // A foot as wide as the flag, drawn under the stem (white over a dark rim).
      Canvas foot(ink.width() + 60, ink.height() + 12);
      foot.draw(ink, 30, 0);
      float y = float(ink.height() - 20);
      foot.fillRoundRect(14, y, float(ink.width() + 32), 30, 8, rgb(50, 50, 50, 230));
      foot.fillRoundRect(23, y + 9, float(ink.width() + 14), 12, 4, kWhite);
      ink = cropToInk(foot);
    }
    float k = float(inkH) / float(ink.height());
    int w = std::min(maxInkW, int(std::lround(ink.width() * k * 1.25f)));
    Canvas glyph = ink.scaled(w, inkH);
    c.draw(glyph, d * cellW + (cellW - w) / 2, (cellH - inkH) / 2);
  }
  return c;
}

void writeUi(Art& a, const std::vector<Level>& levels) {
  (void)levels;
  const Color blue = rgb(60, 130, 220), green = rgb(70, 170, 80), red = rgb(210, 70, 60),
              orange = rgb(230, 140, 40), purple = rgb(140, 90, 200);
  // intro pages
  const char* intro[5][2] = {{"西行之路", "师徒四人踏上取经路"}, {"妖怪来袭", "厨房里的妖怪成了精"},
                             {"法宝护法", "摆下法宝，守住唐僧"},  {"金币宝箱", "击碎宝箱，收集金币"},
                             {"出发吧！", "点击屏幕开始"}};
  const Color skies[5] = {rgb(250, 180, 90), rgb(90, 60, 130), rgb(80, 160, 230), rgb(240, 200, 80), rgb(120, 200, 160)};
  for (int k = 0; k < 5; ++k)
    a.png("UI/wait/logo" + std::to_string(k + 1) + ".png",
          scenery(100 + k, skies[k], lighter(skies[k], 0.5f), darker(skies[k], 0.4f), intro[k][0], intro[k][1]));
  // pointing finger, dimming
  for (int k = 1; k <= 2; ++k) {
    Canvas f(248, 182);
    float dy = k == 2 ? 10.0f : 0.0f;
    if (k == 2) f.ring(124, 91, 40, 5, withAlpha(rgb(255, 255, 120), 200));
    f.fillRoundRect(112, 91 + dy, 26, 70, 12, rgb(250, 215, 180));
    f.fillRoundRect(108, 130 + dy, 60, 48, 18, rgb(250, 215, 180));
    f.strokeRoundRect(112, 91 + dy, 26, 70, 12, 2, rgb(150, 100, 70));
    f.strokeRoundRect(108, 130 + dy, 60, 48, 18, 2, rgb(150, 100, 70));
    a.png("UI/MainScene/finger" + std::to_string(k) + ".png", f);
  }
  {
    Canvas dim(2, 2);
    dim.clear(rgb(0, 0, 0, 128));
    a.png("UI/MainScene/bg2.png", dim);
  }
  // login
  {
    // Shown at scale 2 over the whole screen: picture (x, y) is screen (2x, 1280 - 2y).
    const Color hills = rgb(50, 70, 110);
    Canvas bg = scenery(200, rgb(60, 90, 150), rgb(150, 190, 230), hills, "");
    // The bottom rows are plain ground: the screen stretches them under itself while it is
    // lifted for the keyboard.
    bg.fillRect(0, 612, 960, 28, hills);
    // The title low enough to stay on screen under the 360 lift.
    bg.text("唐僧保卫战", 480, 235, 64, kWhite, darker(hills, 0.6f), 4);
    // The two fields as one form over their touch areas: account 640..1440 x 540..700,
    // password 640..1440 x 400..540 (where the account area, which takes a touch first,
    // ends). The text starts at x 640: the boxes start 24 further left, so that it stands
    // inside them. Dark, so that white text, the white cursor and the grey placeholder read.
    const Color fieldFill = rgb(28, 34, 56), fieldEdge = rgb(190, 205, 235);
    bg.fillRoundRect(308, 290, 412, 150, 4, fieldFill);
    bg.strokeRoundRect(308.5f, 290.5f, 411, 149, 4, 1, fieldEdge);
    bg.fillRect(309, 369.5f, 410, 1, fieldEdge);
    // The box labels start right of their circles (56 wide at x 500 and 1060).
    bg.text("记住密码", 274 + 44, 640 - 340 / 2, 22, kWhite, kInk, 2);
    bg.text("自动登录", 554 + 44, 640 - 340 / 2, 22, kWhite, kInk, 2);
    a.png("UI/LogIn/bg.png", bg);
  }
  {
    std::vector<Canvas> fire;
    for (int k = 0; k < 4; ++k) {
      Canvas c(80, 120);
      float sway = (k % 2 ? 4.0f : -4.0f);
      c.fillEllipse(40, 84, 26, 30, rgb(240, 90, 30));
      c.fillPolygon({{14, 84}, {66, 84}, {40 + sway, 10.0f + k * 4}}, rgb(240, 90, 30));
      c.fillEllipse(40, 92, 14, 18, rgb(255, 210, 70));
      c.fillRect(20, 108, 40, 10, rgb(90, 60, 40));
      fire.push_back(c);
    }
    a.exp("UI/LogIn", makeExport("AnimUIFire", fire, Kind::Loop, 6));
  }
  // At (1320, 550) and scale 1.8 the button stands on the right end of both fields: small
  // enough to leave their corners free.
  a.png("UI/LogIn/login.png", button(104, 56, green, "登录"));
  a.png("UI/LogIn/start.png", button(140, 56, orange, "开始"));
  a.png("UI/LogIn/register2.png", button(140, 56, blue, "注册"));
  a.png("UI/LogIn/register1.png", button(140, 56, blue, "注册"));
  {
    Canvas circle(28, 28);
    circle.ring(14, 14, 13, 3, kWhite);
    a.png("UI/LogIn/choosecircle.png", circle);
    Canvas tick(28, 28);
    tick.line(5, 14, 12, 22, 4, rgb(80, 220, 80));
    tick.line(12, 22, 24, 5, 4, rgb(80, 220, 80));
    a.png("UI/LogIn/choose.png", tick);
  }
  // Stretched 2.5 times in x only: 1600 x 110 on screen, room for the longest message at
  // size 60 with a margin.
  {
    Canvas plate(640, 110);
    plate.fillRoundRect(0, 0, 640, 110, 8, rgb(20, 20, 34));
    plate.fillRoundRect(3, 3, 634, 104, 6, rgb(40, 40, 60));
    plate.strokeRoundRect(6, 8, 628, 94, 4, 2, withAlpha(rgb(150, 150, 190), 200));
    a.png("UI/LogIn/messageBG.png", plate);
  }
  {
    Canvas r(120, 120);
    r.fillRoundRect(0, 0, 120, 120, 20, rgb(0, 0, 0, 150));
    a.png("UI/LogIn/rotateBG.png", r);
    Canvas s(120, 120);
    for (int k = 0; k < 8; ++k) {
      float ang = rad(k * 45.0f);
      s.fillCircle(60 + 40 * std::cos(ang), 60 + 40 * std::sin(ang), 4 + k * 0.8f, withAlpha(kWhite, 80 + k * 22));
    }
    a.png("UI/LogIn/rotate.png", s);
  }
  {
    Canvas sure = panel(480, 300, rgb(70, 90, 140), "提示");
    sure.text("确定要继续吗？", 240, 130, 30, kWhite, kInk, 2);
    a.png("UI/LogIn/sureBG.png", sure);
  }
  a.png("UI/LogIn/continu.png", button(140, 56, green, "继续"));
  a.png("UI/LogIn/return.png", button(140, 56, red, "返回"));
  {
    // Shown at scale 2 centred at (940, 640): picture (x, y) is screen (420 + 2x, 1160 - 2y);
    // the close button at (1400, 1200) sits on the top edge.
    // The panel ends at screen y 300, under the register button; the rows below stay clear.
    const Color base = rgb(80, 110, 170);
    Canvas reg(520, 520);
    reg.draw(panel(520, 430, base), 0, 0);
    // The title stands upright in the left column, below the 280 the dialog is lifted by for
    // the keyboard, so that it stays on screen.
    reg.fillRoundRect(40, 86, 64, 232, 10, darker(base, 0.35f));
    reg.strokeRoundRect(40, 86, 64, 232, 10, 2, withAlpha(kGold, 220));
    reg.text("注", 72, 150, 44, kWhite, kInk, 2);
    reg.text("册", 72, 254, 44, kWhite, kInk, 2);
    // Each box over its field's touch area (x 880..1380, 120 tall, bottoms at 865, 720 and
    // 560): the text starts at x 880, so the box starts 24 further left. Dark, so that the
    // light text and the white cursor read.
    const char* labels[3] = {"账号", "密码", "确认"};
    const float bottoms[3] = {865, 720, 560};
    const Color fieldFill = rgb(28, 34, 56), fieldEdge = rgb(190, 205, 235);
    for (int k = 0; k < 3; ++k) {
      float top = (1160 - (bottoms[k] + 120)) / 2.0f;
      reg.fillRoundRect(218, top, 262, 60, 4, fieldFill);
      reg.strokeRoundRect(218.5f, top + 0.5f, 261, 59, 4, 1, fieldEdge);
      reg.text(labels[k], 174, top + 30, 24, kWhite, kInk, 2);
    }
    a.png("UI/LogIn/registerBG.png", reg);
  }
  {
    Canvas close = roundIcon(40, red, [](Canvas& c, float cx, float cy, float r) {
      c.line(cx - r * 0.45f, cy - r * 0.45f, cx + r * 0.45f, cy + r * 0.45f, 4, kWhite);
      c.line(cx - r * 0.45f, cy + r * 0.45f, cx + r * 0.45f, cy - r * 0.45f, 4, kWhite);
    });
    a.png("UI/toolBar/close.png", close);
  }
  // difficulty
  {
    // The title sits high: the points box (screen 540-980) opens under it.
    Canvas bg = scenery(300, rgb(70, 50, 110), rgb(200, 130, 160), rgb(60, 40, 80), "");
    bg.text("选择难度", 480, 74, 72, kWhite, rgb(24, 16, 32), 4);
    a.png("UI/chooseDifficult/bg.png", bg);
  }
  a.png("UI/chooseDifficult/1.png", button(200, 160, green, "简单"));
  a.png("UI/chooseDifficult/2.png", button(200, 160, orange, "普通"));
  a.png("UI/chooseDifficult/a2.png", button(200, 160, orange, "普通", true));
  a.png("UI/chooseDifficult/3.png", button(200, 160, red, "困难"));
  a.png("UI/chooseDifficult/a3.png", button(200, 160, red, "困难", true));
  a.png("UI/chooseDifficult/score.png", button(120, 60, purple, "积分"));
  {
    // Shown at scale 2.2 centred at screen (960, 760); the points (or the failure notice) are
    // drawn centred at screen y 650, inside the dark well of the lower half.
    Canvas box = panel(520, 200, rgb(60, 50, 90));
    box.text("我的积分", 260, 48, 30, rgb(255, 230, 150), kInk, 2);
    box.fillRoundRect(20, 100, 480, 86, 14, rgb(25, 20, 40, 235));
    box.strokeRoundRect(20, 100, 480, 86, 14, 2, rgb(120, 100, 170));
    a.png("UI/chooseDifficult/scoreBG.png", box);
  }
  // big-level map
  {
    Canvas bg = scenery(400, rgb(120, 190, 240), rgb(200, 230, 170), rgb(80, 140, 70), "");
    bg.text("取经地图", 480, 50, 44, kWhite, kInk, 3);
    a.png("UI/MainScene/bg.png", bg);
  }
  const char* chapters[4] = {"第一章", "第二章", "第三章", "第四章"};
  const Color chapterCol[4] = {rgb(90, 170, 80), rgb(210, 160, 70), rgb(120, 170, 220), rgb(190, 70, 60)};
  for (int k = 0; k < 4; ++k) {
    a.png("UI/MainScene/bigbg" + std::to_string(k + 1) + ".png", button(160, 120, chapterCol[k], chapters[k]));
    a.png("UI/MainScene/bigbg" + std::to_string(k + 1) + "a.png", button(160, 120, chapterCol[k], chapters[k], true));
    Canvas pic = scenery(410 + k, chapterCol[k], lighter(chapterCol[k], 0.5f), darker(chapterCol[k], 0.4f), "").scaled(240, 160);
    pic.text(chapters[k], 120, 76, 34, kWhite, kInk, 2);
    pic.text("点击进入", 120, 136, 14, rgb(255, 240, 190), kInk, 2);  // the whole picture is the button
    a.png("UI/MainScene/biglevel" + std::to_string(k + 1) + ".png", pic);
    Canvas ch = scenery(420 + k, lighter(chapterCol[k], 0.3f), lighter(chapterCol[k], 0.6f), darker(chapterCol[k], 0.2f), "");
    ch.text(chapters[k], 480, 40, 36, kWhite, kInk, 3);
    a.png("UI/chooseLevel/bg" + std::to_string(k + 1) + ".png", ch);
  }
  for (int k = 1; k <= 3; ++k) {
    Canvas road(200, 50);
    for (int q = 0; q < 6; ++q) road.fillEllipse(18.0f + q * 33, 25 + (q % 2 ? 6.0f : -6.0f), 13, 8, rgb(200, 160, 100));
    a.png("UI/MainScene/road" + std::to_string(k) + ".png", road);
  }
  {
    // Placed at the chapter button's centre at the same scale: the canvas is the button's
    // 160 x 120 with a 20-pixel rim, and the padlock hangs on the top-right corner, above
    // the chapter's name.
    Canvas lock(200, 160);
    const float lx = 176, ly = 4;
    lock.fillCircle(lx, ly + 26, 21, withAlpha(kInk, 150));
    lock.ring(lx, ly + 15, 9, 3.5f, rgb(200, 200, 210));
    lock.fillRoundRect(lx - 13, ly + 16, 26, 22, 4, rgb(230, 180, 60));
    lock.strokeRoundRect(lx - 13, ly + 16, 26, 22, 4, 1.5f, rgb(140, 100, 30));
    lock.fillCircle(lx, ly + 26, 3.5f, kInk);
    a.png("UI/MainScene/lock.png", lock);
    a.png("UI/chooseLevel/lock.png", button(120, 110, rgb(120, 110, 100), "未解锁"));
    a.png("UI/chooseLevel/unlock.png", button(120, 110, rgb(170, 120, 70), ""));
  }
  for (int k = 1; k <= 2; ++k) {
    Canvas cloud(240, 320);
    for (int q = 0; q < 9; ++q) cloud.fillCircle(60.0f + (q % 3) * 60, 60.0f + (q / 3) * 100, 70, withAlpha(kWhite, 235));
    a.png("UI/MainScene/cloud" + std::to_string(k) + ".png", cloud);
  }
  a.png("UI/MainScene/x1.png", button(32, 24, rgb(250, 200, 50), "x1"));
  a.png("UI/toolBar/x1.png", button(32, 24, rgb(90, 90, 100), "x1"));
  a.png("UI/toolBar/x2.png", button(32, 24, rgb(90, 90, 100), "x2"));
  {
    Canvas ready(240, 80);
    ready.text("READY", 120, 40, 64, rgb(255, 230, 80), kInk, 4);
    a.png("UI/MainScene/ready.png", ready);
    Canvas go(140, 80);
    go.text("GO", 70, 40, 70, rgb(255, 120, 60), kInk, 4);
    a.png("UI/MainScene/go.png", go);
  }
  a.png("UI/chooseLevel/star.png", starFrame(44, kGold, 0));
  a.png("UI/chooseLevel/star2.png", starFrame(44, rgb(110, 110, 110), 0));
  a.png("UI/chooseLevel/return.png", button(64, 56, red, "返回"));
  // tower choice
  {
    // A clear sky and solid panels: nothing shows around the tower icons on them.
    Canvas bg = scenery(500, rgb(90, 70, 50), rgb(160, 120, 80), rgb(70, 50, 35), "", "", false);
    const Color panelFill = rgb(52, 40, 30), panelEdge = rgb(120, 92, 62);
    bg.fillRoundRect(230, 640 - 1018 / 2.0f - 60, 700, 120, 20, panelFill);
    bg.strokeRoundRect(231, 640 - 1018 / 2.0f - 59, 698, 118, 19, 2, panelEdge);
    bg.text("已选法宝", 140, 640 - 1018 / 2.0f, 26, kWhite, kInk, 2);
    bg.fillRoundRect(10, 640 - 485 / 2.0f - 85, 940, 168, 20, panelFill);  // clear of the price under it
    bg.strokeRoundRect(11, 640 - 485 / 2.0f - 84, 938, 166, 19, 2, panelEdge);
    bg.text("选择法宝（最多五个）", 480, 250, 26, rgb(255, 230, 150), kInk, 2);
    bg.text("价格", 370, 640 - 273 / 2.0f, 26, rgb(255, 230, 150), kInk, 2);  // the price stands at y 273
    a.png("UI/ChooseTower/bg.png", bg);
  }
  a.png("UI/ChooseTower/return.png", button(80, 60, red, "返回"));
  a.png("UI/ChooseTower/start.png", button(150, 60, green, "开始"));
  a.png("UI/ChooseTower/start2.png", button(150, 60, green, "开始", true));
  a.png("UI/ChooseTower/reset.png", button(120, 60, orange, "重置"));
  a.png("UI/ChooseTower/reset2.png", button(120, 60, orange, "重置", true));
  // toolbar
  {
    Canvas strip(100, 30);
    strip.fillRoundRect(0, 0, 100, 30, 12, rgb(0, 0, 0, 140));
    a.png("UI/toolBar/PicUIBlack.png", strip);
    a.png("UI/toolBar/PicTXMapUIGold1.png", coinFrame(32, 1.0f));
    Canvas pause(24, 24);
    pause.fillRect(5, 4, 5, 16, kWhite);
    pause.fillRect(14, 4, 5, 16, kWhite);
    a.png("UI/toolBar/PicUIPause.png", pause);
    Canvas waves(30, 30);
    waves.fillPolygon({{4, 2}, {26, 8}, {4, 14}}, rgb(230, 60, 60));
    waves.line(4, 2, 4, 28, 3, rgb(200, 200, 200));
    a.png("UI/toolBar/PicUIWaves.png", waves);
    Canvas slash(14, 33);
    slash.line(11, 4, 3, 29, 3, kWhite);
    a.png("UI/toolBar/PicUINumber.png", slash);
    Canvas heart(30, 28);
    heart.fillCircle(9, 10, 8, rgb(230, 50, 70));
    heart.fillCircle(21, 10, 8, rgb(230, 50, 70));
    heart.fillPolygon({{2, 13}, {28, 13}, {15, 27}}, rgb(230, 50, 70));
    a.png("UI/toolBar/PicUIHeart.png", heart);
    a.png("UI/toolBar/UINumber.png", digits());
    a.png("UI/toolBar/picTxMapGoldParticle.png", coinFrame(14, 1.0f));
    {
      // Shown at scale 1.5 with its centre 40 left of the buttons' column: the panel is drawn
      // 67 pixels in, so it is centred on the buttons, and the title has the band above the
      // first button to itself; the lower 100 rows stay clear.
      Canvas menu(480, 560);
      menu.draw(panel(400, 460, rgb(90, 70, 60)), 67, 0);
      menu.text("暂停", 267, 40, 36, kWhite, darker(rgb(90, 70, 60), 0.6f), 2);
      a.png("UI/toolBar/bg.png", menu);
    }
    a.png("UI/toolBar/continue.png", button(180, 64, green, "继续"));
    a.png("UI/toolBar/restart.png", button(180, 64, orange, "重新开始"));
    a.png("UI/toolBar/return.png", button(180, 64, red, "返回"));
  }
  // build / upgrade menus
  {
    Canvas bracket(16, 48);
    bracket.fillRect(2, 2, 5, 44, rgb(255, 230, 120));
    bracket.fillRect(2, 2, 12, 5, rgb(255, 230, 120));
    bracket.fillRect(2, 41, 12, 5, rgb(255, 230, 120));
    a.png("UI/towerupgrade/PicMapTUIUpgrade1.png", bracket);
    Canvas range(400, 400);
    range.fillCircle(200, 200, 199, withAlpha(rgb(120, 200, 255), 50));
    range.ring(200, 200, 199, 4, withAlpha(rgb(150, 220, 255), 200));
    a.png("UI/towerupgrade/PicMapTUIUpRange.png", range);
    auto arrowIcon = [](Canvas& c, float cx, float cy, float r) {
      c.fillPolygon({{cx, cy - r * 0.6f}, {cx + r * 0.5f, cy}, {cx + r * 0.2f, cy}, {cx + r * 0.2f, cy + r * 0.5f},
                     {cx - r * 0.2f, cy + r * 0.5f}, {cx - r * 0.2f, cy}, {cx - r * 0.5f, cy}}, kWhite);
    };
    a.png("UI/towerupgrade/PicMapTUIUpgrade.png", roundIcon(80, green, arrowIcon));
    a.png("UI/towerupgrade/PicMapTUIUpgradeA.png", roundIcon(80, green, arrowIcon, true));
    a.png("UI/towerupgrade/PicMapTUIUpgradeDJA.png", roundIcon(80, rgb(200, 160, 40), [](Canvas& c, float cx, float cy, float) {
      c.textFit("满级", cx, cy, 26, 60, kWhite, kInk, 2);
    }));
    a.png("UI/towerupgrade/PicMapTUIRemove.png", roundIcon(80, red, [](Canvas& c, float cx, float cy, float) {
      c.textFit("出售", cx, cy, 26, 60, kWhite, kInk, 2);
    }));
  }
  // battle end
  {
    Canvas black(20, 13);
    black.clear(kBlack);
    a.png("UI/battleEnd/black.png", black);
    Canvas win(340, 200);
    win.fillRoundRect(10, 40, 320, 120, 30, withAlpha(rgb(200, 60, 40), 230));
    win.text("胜利", 170, 100, 80, rgb(255, 230, 90), kInk, 4);
    a.png("UI/battleEnd/succeed.png", win);
    Canvas lose(340, 200);
    lose.fillRoundRect(10, 40, 320, 120, 30, withAlpha(rgb(70, 70, 90), 230));
    lose.text("失败", 170, 100, 80, rgb(200, 200, 220), kInk, 4);
    a.png("UI/battleEnd/failure.png", lose);
    a.png("UI/battleEnd/failurestar.png", starFrame(70, rgb(90, 90, 90), 0));
    a.png("UI/battleEnd/succeedstar.png", starFrame(70, kGold, 0));
    // Shown stretched ten times wide and nine times high: square pixels with the corners cut
    // stay crisp where a small rounded corner would smear into steps.
    Canvas di(40, 12);
    di.clear(rgb(0, 0, 0, 140));
    for (int x : {0, 39})
      for (int y : {0, 11}) di.set(x, y, kClear);
    a.png("UI/battleEnd/di.png", di);
    Canvas score(70, 30);
    score.text("得分", 35, 15, 24, rgb(255, 230, 120), kInk, 2);
    a.png("UI/battleEnd/score.png", score);
    a.png("UI/battleEnd/reture.png", button(80, 80, blue, "返回"));
    a.png("UI/battleEnd/restart.png", button(80, 80, orange, "重玩"));
    a.png("UI/battleEnd/next.png", button(80, 80, green, "下一关"));
    std::vector<Canvas> winStar;
    for (int k = 0; k < 5; ++k) winStar.push_back(starFrame(70, kGold, 0.6f + 0.1f * k));
    a.exp("UI/battleEnd", makeExport("AnimMapUIwin", winStar, Kind::OneShot, 4), "win star");
    a.exp("UI/battleEnd", makeExport("AnimMapUIwinTX1", burstSeq(96, kGold, 6, 14), Kind::OneShot, 4), "win burst");
  }
  // blood bars, treasures
  {
    Canvas b1(30, 5), b2(30, 5), b3(30, 5);
    b1.clear(rgb(20, 20, 20));
    b2.clear(rgb(120, 30, 30));
    b3.clear(rgb(80, 220, 70));
    a.png("texture/PicMapGBlood1.png", b1);
    a.png("texture/PicMapGBlood2.png", b2);
    a.png("texture/PicMapGBlood3.png", b3);
    const Color chest[4] = {rgb(160, 100, 50), rgb(120, 120, 140), rgb(170, 60, 60), rgb(90, 130, 80)};
    // Shown at scale 2 centred on the treasure, with the health bar 80 above the centre
    // (5 x 3 = 15 tall): the lid's top (picture row 2) stands 2.5 under the bar.
    for (int k = 0; k < 4; ++k) {
      Canvas t(70, 74);
      t.fillEllipse(35, 66, 30, 5, withAlpha(kBlack, 70));
      t.fillRoundRect(6, 24, 58, 40, 6, chest[k]);
      t.fillRoundRect(6, 2, 58, 28, 12, lighter(chest[k], 0.2f));
      t.fillRoundRect(10, 6, 50, 8, 4, withAlpha(kWhite, 50));
      t.fillRect(6, 28, 58, 4, kGold);
      t.fillRect(30, 22, 10, 14, kGold);
      t.fillRect(33, 27, 4, 6, darker(chest[k], 0.5f));
      if (k % 2) t.star(35, 48, 8, 3.5f, 5, 0, kGold);
      a.png("treasure/" + std::to_string(k + 1) + ".png", t);
      a.show("treasure " + std::to_string(k + 1), t);
    }
  }
}

// ------------------------------------------------------------------ battle backgrounds
void writeBackgrounds(Art& a, const std::vector<Level>& levels) {
  struct Theme {
    Color ground, ground2, road, roadEdge, rock, tree;
  };
  const Theme themes[4] = {
      {rgb(110, 170, 80), rgb(100, 160, 72), rgb(215, 190, 140), rgb(170, 140, 95), rgb(130, 130, 125), rgb(50, 120, 50)},
      {rgb(200, 170, 110), rgb(190, 160, 102), rgb(235, 215, 170), rgb(170, 130, 80), rgb(150, 110, 80), rgb(120, 140, 60)},
      {rgb(200, 215, 230), rgb(188, 205, 222), rgb(150, 160, 180), rgb(110, 120, 140), rgb(120, 130, 150), rgb(60, 100, 90)},
      {rgb(110, 70, 60), rgb(100, 62, 54), rgb(190, 130, 90), rgb(140, 80, 50), rgb(70, 55, 55), rgb(200, 80, 40)},
  };
  {
    Canvas tile(160, 160);
    tile.clear(rgb(100, 160, 70));
    tile.ring(80, 80, 79, 2, withAlpha(kBlack, 60));
    a.png("conf/map/tile.png", tile);
  }
  const int U = 80;  // one cell in background pixels (half size)
  for (auto& L : levels) {
    const LevelMap& m = L.map;
    const Theme& th = themes[m.theme % 4];
    Canvas c(960, 640);
    Rng rng(uint64_t(L.id) * 31ull);
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 8; ++j) c.fillRect(float(i * U), float(j * U), U, U, ((i + j) % 2) ? th.ground : th.ground2);
    for (int k = 0; k < 140; ++k)
      c.fillCircle(float(rng.range(0, 959)), float(rng.range(80, 639)), 1.5f + rng.unit() * 2,
                   withAlpha(darker(th.ground, 0.25f), 90));
    // buildable cells get a faint frame so the player sees where towers go
    for (int i = 0; i < 12; ++i)
      for (int j = 1; j < 8; ++j)
        if (!m.blockedAt({i, j}))
          c.strokeRoundRect(float(i * U + 5), float(j * U + 5), U - 10, U - 10, 8, 1.5f, withAlpha(lighter(th.ground, 0.4f), 110));
    // road: cells and the joints between consecutive cells
    auto cellRect = [&](Cell x, float inset, Color col) {
      c.fillRoundRect(x.i * U + inset, x.j * U + inset, U - 2 * inset, U - 2 * inset, 14, col);
    };
    for (int pass = 0; pass < 2; ++pass) {
      float inset = pass == 0 ? 6.0f : 11.0f;
      Color col = pass == 0 ? th.roadEdge : th.road;
      for (auto& rc : m.route) {
        cellRect(rc.cell, inset, col);
        for (auto& n : rc.next) {
          float x0 = std::min(rc.cell.i, n.i) * U + inset, y0 = std::min(rc.cell.j, n.j) * U + inset;
          float x1 = (std::max(rc.cell.i, n.i) + 1) * U - inset, y1 = (std::max(rc.cell.j, n.j) + 1) * U - inset;
          c.fillRect(x0, y0, x1 - x0, y1 - y0, col);
        }
      }
    }
    // direction marks along the road
    for (auto& rc : m.route)
      for (auto& n : rc.next) {
        float cx = rc.cell.i * U + U / 2.0f, cy = rc.cell.j * U + U / 2.0f;
        float dx = float(n.i - rc.cell.i), dy = float(n.j - rc.cell.j);
        float px = cx + dx * U * 0.5f, py = cy + dy * U * 0.5f;
        c.fillPolygon({{px + dx * 7, py + dy * 7}, {px - dx * 5 - dy * 6, py - dy * 5 + dx * 6},
                       {px - dx * 5 + dy * 6, py - dy * 5 - dx * 6}}, withAlpha(th.roadEdge, 160));
      }
    for (auto& rc : m.route) {
      float cx = rc.cell.i * U + U / 2.0f, cy = rc.cell.j * U + U / 2.0f;
      if (rc.kind == RouteKind::Start) {
        c.fillRoundRect(cx - 28, cy - 28, 56, 56, 10, withAlpha(rgb(120, 40, 150), 170));
        c.ring(cx, cy, 22, 4, rgb(200, 120, 240));
        c.text("入口", cx, cy, 18, kWhite, kInk, 2);
      } else if (rc.kind == RouteKind::End) {
        c.fillEllipse(cx, cy + 10, 34, 18, rgb(200, 60, 50));
        c.fillEllipse(cx, cy + 8, 28, 13, rgb(240, 200, 90));
        c.ring(cx, cy + 8, 28, 3, rgb(150, 40, 30));
      }
    }
    for (auto& b : m.barriers) {
      for (int i = b.at.i; i < b.at.i + b.w; ++i)
        for (int j = b.at.j; j < b.at.j + b.h; ++j) {
          float cx = i * U + U / 2.0f, cy = j * U + U / 2.0f;
          if ((i + j + L.id) % 2) {
            c.fillEllipse(cx, cy + 26, 26, 8, withAlpha(kBlack, 60));
            c.fillEllipse(cx, cy + 6, 28, 22, th.rock);
            c.fillEllipse(cx - 8, cy, 12, 8, lighter(th.rock, 0.3f));
          } else {
            c.fillEllipse(cx, cy + 28, 22, 7, withAlpha(kBlack, 60));
            c.fillRect(cx - 5, cy + 6, 10, 22, rgb(110, 75, 45));
            c.fillCircle(cx, cy - 6, 24, th.tree);
            c.fillCircle(cx - 8, cy - 12, 10, lighter(th.tree, 0.2f));
          }
        }
    }
    for (auto& t : m.treasures) {
      float x = t.at.i * U + 8.0f, y = t.at.j * U + 8.0f;
      c.fillRoundRect(x, y, t.w * U - 16.0f, t.h * U - 16.0f, 16, withAlpha(darker(th.ground, 0.35f), 150));
    }
    // toolbar row
    c.fillRect(0, 0, 960, U, withAlpha(darker(th.ground, 0.5f), 200));
    a.png(L.bgPath, c);
  }
}

void writeContactSheet(Art& a) {
  const int cell = 120, cols = 14;
  int rows = int((a.sheetItems.size() + cols - 1) / cols);
  Canvas sheet(cols * cell, rows * cell + 50);
  sheet.clear(rgb(70, 80, 90));
  sheet.text("法宝 / 妖怪 / 子弹 / 特效", sheet.width() / 2.0f, 25, 28, kWhite, kInk, 2);
  for (size_t k = 0; k < a.sheetItems.size(); ++k) {
    int x = int(k % cols) * cell, y = 50 + int(k / cols) * cell;
    sheet.fillRect(float(x + 2), float(y + 2), cell - 4.0f, cell - 4.0f, rgb(100, 112, 124));
    Canvas img = a.sheetItems[k].second;
    float s = std::min(1.0f, std::min(96.0f / img.width(), 90.0f / img.height()));
    if (s < 1) img = img.scaled(std::max(1, int(img.width() * s)), std::max(1, int(img.height() * s)));
    sheet.draw(img, x + (cell - img.width()) / 2, y + 4 + (92 - img.height()) / 2);
    sheet.textFit(a.sheetItems[k].first, x + cell / 2.0f, y + cell - 12.0f, 13, cell - 6.0f, kWhite, kInk, 1);
  }
  a.out.png("docs/contact-sheet.png", sheet);
}

}  // namespace

void writeArt(Output& out, const std::vector<Level>& levels) {
  Art a{out, {}};
  writeTowers(a);
  writeEnemies(a);
  writeBullets(a);
  writeEffects(a);
  writeTang(a);
  writeUi(a, levels);
  writeBackgrounds(a, levels);
  writeContactSheet(a);
}

}  // namespace tsgen
