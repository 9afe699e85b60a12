/*
 * Holds an RGBA8 raster canvas with antialiased shape drawing, SDL_ttf text, image transforms and
 * PNG output, plus colour helpers and a seeded generator. Shape methods describe their area as an
 * inside-test lambda that coverageFill samples on a 4x4 grid per pixel, then composite through
 * blend with straight-alpha "over". Fonts open lazily per pixel size from the path given to
 * setFontPath and stay cached until closeFonts, so the path must be set before the first text
 * call. Files are written after any missing parent folders are created.
 */
#include "canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

namespace tsgen {

namespace {
std::string g_fontPath;
// Cache keyed by pixel size; a failed open is stored as null, so later calls for that size return
// null without retrying.
std::map<int, TTF_Font*> g_fonts;

TTF_Font* fontOfSize(int px) {
  auto it = g_fonts.find(px);
  if (it != g_fonts.end()) return it->second;
  // SDL_ttf starts on the first cache miss, so it runs only once text is drawn.
  if (!TTF_WasInit() && TTF_Init() != 0) {
    std::fprintf(stderr, "tsgen: TTF_Init failed: %s\n", TTF_GetError());
    return nullptr;
  }
  TTF_Font* f = TTF_OpenFont(g_fontPath.c_str(), px);
  if (!f) {
    std::fprintf(stderr, "tsgen: cannot open font %s: %s\n", g_fontPath.c_str(), TTF_GetError());
  } else {
    TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
  }
  g_fonts[px] = f;
  return f;
}

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

void setFontPath(const std::string& path) { g_fontPath = path; }

void closeFonts() {
  for (auto& kv : g_fonts)
    if (kv.second) TTF_CloseFont(kv.second);
  g_fonts.clear();
  // After this, the next fontOfSize call initialises SDL_ttf again and reopens fonts.
  if (TTF_WasInit()) TTF_Quit();
}

Color mix(Color a, Color b, float t) {
  t = clamp01(t);
  // Rounds to the nearest byte, e.g. x=0, y=255, t=0.5 gives lround(127.5)=128.
  auto m = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
  return Color{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}
// Alpha is kept, so only the colour channels move toward white (or toward black in darker).
Color lighter(Color c, float t) { return mix(c, Color{255, 255, 255, c.a}, t); }
Color darker(Color c, float t) { return mix(c, Color{0, 0, 0, c.a}, t); }
Color withAlpha(Color c, int a) {
  c.a = uint8_t(std::clamp(a, 0, 255));
  return c;
}

// SplitMix64 step: the state advances by a fixed odd constant and is then mixed, so the sequence
// depends only on the seed.
uint64_t Rng::next() {
  uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
int Rng::range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Both bounds are inclusive, e.g. range(1,6) adds next()%6 to 1; an empty or inverted range
  // returns lo.
  return lo + int(next() % uint64_t(hi - lo + 1));
}
// Uses the top 24 bits over 2^24, so the result lies in [0,1) and never reaches 1.
float Rng::unit() { return float(next() >> 40) / float(1ull << 24); }

// Row-major bytes in R,G,B,A order, zeroed so a new canvas is fully transparent.
Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * size_t(h) * 4, 0) {}

Color Canvas::get(int x, int y) const {
  // Out-of-range reads give transparent black, which lets draw and scaled read without their own
  // bounds checks.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return Color{0, 0, 0, 0};
  const uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
  return Color{p[0], p[1], p[2], p[3]};
}

void Canvas::set(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

void Canvas::blend(int x, int y, Color c, float coverage) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  float sa = (c.a / 255.0f) * clamp01(coverage);
  if (sa <= 0) return;
  uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
  float da = p[3] / 255.0f;
  // Porter-Duff "over" on straight colour: each channel is weighted by its alpha and divided by
  // the output alpha. White at sa=0.5 over opaque black gives oa=1 and (127.5+0)/1 → 128.
  float oa = sa + da * (1 - sa);
  if (oa <= 0) return;
  auto ch = [&](uint8_t s, uint8_t d) {
    return uint8_t(std::lround((s * sa + d * da * (1 - sa)) / oa));
  };
  p[0] = ch(c.r, p[0]);
  p[1] = ch(c.g, p[1]);
  p[2] = ch(c.b, p[2]);
  p[3] = uint8_t(std::lround(oa * 255));
}

void Canvas::clear(Color c) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) set(x, y, c);
}

template <class F>
void Canvas::coverageFill(float x0, float y0, float x1, float y1, F inside, Color c) {
  // Bounding box grows by one pixel on each side to catch partly covered edge pixels, then is
  // clamped to the canvas.
  int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
  int ix1 = std::min(w_ - 1, int(std::ceil(x1)) + 1), iy1 = std::min(h_ - 1, int(std::ceil(y1)) + 1);
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      int n = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f)) ++n;
      if (n) blend(x, y, c, n / 16.0f);
    }
}

void Canvas::fillRect(float x, float y, float w, float h, Color c) {
  // Half-open bounds keep touching rectangles from covering a shared edge twice.
  coverageFill(x, y, x + w, y + h,
               [&](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; }, c);
}

void Canvas::verticalGradient(float x, float y, float w, float h, Color top, Color bottom) {
  for (int row = 0; row < int(h); ++row) {
    // t runs from 0 on the first row to 1 on the last, e.g. h=5 gives 0, 0.25, 0.5, 0.75, 1;
    // position and size are truncated to whole pixels.
    Color c = mix(top, bottom, h > 1 ? row / (h - 1) : 0);
    for (int col = 0; col < int(w); ++col) blend(int(x) + col, int(y) + row, c);
  }
}

void Canvas::fillRoundRect(float x, float y, float w, float h, float r, Color c) {
  // Radius is limited to half the shorter side so the corner circles never overlap.
  r = std::min(r, std::min(w, h) / 2);
  coverageFill(x, y, x + w, y + h, [&](float px, float py) {
    if (px < x || px >= x + w || py < y || py >= y + h) return false;
    // Clamping to the inner rectangle finds the nearest corner-circle centre; only in the corners
    // can the distance exceed r.
    float cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
    float dx = px - cx, dy = py - cy;
    return dx * dx + dy * dy <= r * r;
  }, c);
}

void Canvas::strokeRoundRect(float x, float y, float w, float h, float r, float width, Color c) {
  r = std::min(r, std::min(w, h) / 2);
  // Inner corners use the outer radius less the stroke width so both edges stay concentric.
  float ri = std::max(0.0f, r - width);
  coverageFill(x, y, x + w, y + h, [&](float px, float py) {
    if (px < x || px >= x + w || py < y || py >= y + h) return false;
    float cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
    float dx = px - cx, dy = py - cy;
    if (dx * dx + dy * dy > r * r) return false;
    // Points inside the outer shape but outside the inset rectangle are stroke; inside it, only
    // the inner rounded corners still count as stroke.
    float ix = x + width, iy = y + width, iw = w - 2 * width, ih = h - 2 * width;
    if (px < ix || px >= ix + iw || py < iy || py >= iy + ih) return true;
    float icx = std::clamp(px, ix + ri, ix + iw - ri), icy = std::clamp(py, iy + ri, iy + ih - ri);
    float ex = px - icx, ey = py - icy;
    return ex * ex + ey * ey > ri * ri;
  }, c);
}

void Canvas::fillCircle(float cx, float cy, float r, Color c) { fillEllipse(cx, cy, r, r, c); }

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Color c) {
  // Zero or negative radii draw nothing, which also keeps the divisions below finite.
  if (rx <= 0 || ry <= 0) return;
  coverageFill(cx - rx, cy - ry, cx + rx, cy + ry, [&](float px, float py) {
    float dx = (px - cx) / rx, dy = (py - cy) / ry;
    return dx * dx + dy * dy <= 1;
  }, c);
}

void Canvas::ring(float cx, float cy, float r, float width, Color c) {
  // Only points at distance between r-width and r from the centre are filled.
  float ri = r - width;
  coverageFill(cx - r, cy - r, cx + r, cy + r, [&](float px, float py) {
    float d2 = (px - cx) * (px - cx) + (py - cy) * (py - cy);
    return d2 <= r * r && d2 >= ri * ri;
  }, c);
}

void Canvas::fillPolygon(const std::vector<Pt>& pts, Color c) {
  if (pts.size() < 3) return;
  float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
  for (auto& p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  coverageFill(x0, y0, x1, y1, [&](float px, float py) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const Pt &a = pts[i], &b = pts[j];
      // Even-odd crossing test; edges with both ends on the same side of py fail the first test,
      // so horizontal edges never reach the division.
      if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  }, c);
}

void Canvas::line(float x0, float y0, float x1, float y1, float width, Color c) {
  float hw = width / 2;
  float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  coverageFill(std::min(x0, x1) - hw, std::min(y0, y1) - hw, std::max(x0, x1) + hw,
               std::max(y0, y1) + hw, [&](float px, float py) {
                 // Projects the sample onto the segment and clamps t, giving round caps; a
                 // zero-length line becomes a dot of radius width/2.
                 float t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
                 t = clamp01(t);
                 float qx = x0 + t * dx - px, qy = y0 + t * dy - py;
                 return qx * qx + qy * qy <= hw * hw;
               }, c);
}

void Canvas::star(float cx, float cy, float ro, float ri, int points, float rotDeg, Color c) {
  std::vector<Pt> pts;
  for (int i = 0; i < points * 2; ++i) {
    // Builds 2*points vertices alternating outer and inner radius, e.g. points=5 gives 10 vertices
    // 36° apart; the -90 puts the first outer tip straight up with y pointing down.
    float a = (rotDeg - 90 + i * 180.0f / points) * float(M_PI) / 180.0f;
    float r = (i % 2) ? ri : ro;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  fillPolygon(pts, c);
}

void Canvas::text(const std::string& utf8, float cx, float cy, int px, Color c, Color outline,
                  int outlinePx) {
  TTF_Font* f = fontOfSize(px);
  if (!f || utf8.empty()) return;
  // Glyphs are rendered white and only their alpha is used as coverage, so col alone sets the
  // colour.
  auto stamp = [&](Color col, int ol) {
    TTF_SetFontOutline(f, ol);
    SDL_Color sc{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), sc);
    // Outline is reset at once because the font object is shared through the cache.
    TTF_SetFontOutline(f, 0);
    if (!s) return;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!conv) return;
    // Centres the rendered text on (cx, cy).
    int ox = int(std::lround(cx - conv->w / 2.0f)), oy = int(std::lround(cy - conv->h / 2.0f));
    for (int y = 0; y < conv->h; ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch;
      for (int x = 0; x < conv->w; ++x) {
        uint8_t a = row[x * 4 + 3];
        if (a) blend(ox + x, oy + y, col, a / 255.0f);
      }
    }
    SDL_FreeSurface(conv);
  };
  // Outline goes down first so the fill is drawn over it.
  if (outlinePx > 0 && outline.a > 0) stamp(outline, outlinePx);
  stamp(c, 0);
}

void Canvas::textFit(const std::string& utf8, float cx, float cy, int maxPx, float maxW, Color c,
                     Color outline, int outlinePx) {
  int px = maxPx;
  // Shrinks one pixel at a time until text plus outline fits maxW; it stops at 8 even if nothing
  // fits.
  for (; px > 8; --px) {
    TTF_Font* f = fontOfSize(px);
    int tw = 0, th = 0;
    if (f && TTF_SizeUTF8(f, utf8.c_str(), &tw, &th) == 0 && tw + 2 * outlinePx <= maxW) break;
  }
  text(utf8, cx, cy, px, c, outline, outlinePx);
}

void Canvas::draw(const Canvas& src, int dx, int dy) {
  for (int y = 0; y < src.h_; ++y)
    for (int x = 0; x < src.w_; ++x) {
      Color c = src.get(x, y);
      // Fully transparent source pixels are skipped.
      if (c.a) blend(dx + x, dy + y, c);
    }
}

Canvas Canvas::scaled(int w, int h) const {
  Canvas out(w, h);
  if (empty()) return out;
  // Area average over premultiplied colour (good for down-scaling).
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Each destination pixel maps to a source span, e.g. 64 to 16 wide gives x=1 covering 4..8.
      float sx0 = x * float(w_) / w, sx1 = (x + 1) * float(w_) / w;
      float sy0 = y * float(h_) / h, sy1 = (y + 1) * float(h_) / h;
      double r = 0, g = 0, b = 0, a = 0, wsum = 0;
      for (int sy = int(sy0); sy < int(std::ceil(sy1)) && sy < h_; ++sy)
        for (int sx = int(sx0); sx < int(std::ceil(sx1)) && sx < w_; ++sx) {
          // Partial pixels at span edges count by their overlapping fraction.
          float wx = std::min<float>(sx + 1, sx1) - std::max<float>(sx, sx0);
          float wy = std::min<float>(sy + 1, sy1) - std::max<float>(sy, sy0);
          float wgt = std::max(0.0f, wx) * std::max(0.0f, wy);
          Color c = get(sx, sy);
          double al = c.a / 255.0 * wgt;
          r += c.r * al;
          g += c.g * al;
          b += c.b * al;
          a += al;
          wsum += wgt;
        }
      // Dividing colour sums by the alpha sum undoes the premultiply; alpha is the area-weighted
      // mean. Pixels with zero total alpha stay transparent.
      if (a > 0 && wsum > 0)
        out.set(x, y, Color{uint8_t(std::lround(r / a)), uint8_t(std::lround(g / a)),
                            uint8_t(std::lround(b / a)), uint8_t(std::lround(a / wsum * 255))});
    }
  return out;
}

Canvas Canvas::flippedX() const {
  Canvas out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) out.set(w_ - 1 - x, y, get(x, y));
  return out;
}

Canvas Canvas::rotated90() const {
  Canvas out(h_, w_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) out.set(h_ - 1 - y, x, get(x, y));
  return out;
}

void Canvas::fade(float a) {
  // Only the alpha bytes are scaled; colour stays as it was.
  for (size_t i = 3; i < px_.size(); i += 4) px_[i] = uint8_t(std::lround(px_[i] * clamp01(a)));
}

bool Canvas::fullyTransparent() const {
  for (size_t i = 3; i < px_.size(); i += 4)
    if (px_[i]) return false;
  return true;
}

bool makeParentDirs(const std::string& path) {
  // Searching from index 1 skips a leading '/'; each prefix before a '/' is created, e.g.
  // "out/a/b.png" makes "out" then "out/a".
  for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
    std::string dir = path.substr(0, pos);
    // Folders that already exist are not errors.
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
      std::fprintf(stderr, "tsgen: cannot create folder %s\n", dir.c_str());
      return false;
    }
  }
  return true;
}

bool writeFile(const std::string& path, const std::string& bytes) {
  if (!makeParentDirs(path)) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "tsgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool Canvas::savePng(const std::string& path) const {
  if (!makeParentDirs(path)) return false;
  // The surface wraps the pixel buffer rather than copying it, so it is freed before this method
  // returns.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(px_.data()), w_, h_, 32,
                                                      w_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    std::fprintf(stderr, "tsgen: surface for %s failed: %s\n", path.c_str(), SDL_GetError());
    return false;
  }
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    std::fprintf(stderr, "tsgen: cannot save %s: %s\n", path.c_str(), IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace tsgen
