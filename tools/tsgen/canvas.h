// A small RGBA canvas for the stand-in art: anti-aliased shapes, CJK text
// through SDL_ttf and PNG output through SDL_image. Everything is
// deterministic: no clocks, no unseeded randomness.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tsgen {

struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};
inline Color rgb(int r, int g, int b, int a = 255) {
  return Color{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
}
Color mix(Color a, Color b, float t);
Color lighter(Color c, float t);  // towards white
Color darker(Color c, float t);   // towards black
Color withAlpha(Color c, int a);

struct Pt {
  float x, y;
};

// Deterministic pseudo-random numbers (splitmix64).
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t next();
  int range(int lo, int hi);  // inclusive
  float unit();               // [0, 1)
  bool chance(float p) { return unit() < p; }

 private:
  uint64_t s_;
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }
  bool empty() const { return w_ == 0 || h_ == 0; }

  // Pixel access (straight alpha, top-left origin, y down).
  Color get(int x, int y) const;
  void set(int x, int y, Color c);
  void blend(int x, int y, Color c, float coverage = 1.0f);

  void clear(Color c);
  void fillRect(float x, float y, float w, float h, Color c);
  void verticalGradient(float x, float y, float w, float h, Color top, Color bottom);
  void fillRoundRect(float x, float y, float w, float h, float r, Color c);
  void strokeRoundRect(float x, float y, float w, float h, float r, float width, Color c);
  void fillCircle(float cx, float cy, float r, Color c);
  void fillEllipse(float cx, float cy, float rx, float ry, Color c);
  void ring(float cx, float cy, float r, float width, Color c);
  void fillPolygon(const std::vector<Pt>& pts, Color c);
  void line(float x0, float y0, float x1, float y1, float width, Color c);
  void star(float cx, float cy, float rOuter, float rInner, int points, float rotDeg, Color c);

  // Text through the CJK font; (cx, cy) is the centre of the text box.
  void text(const std::string& utf8, float cx, float cy, int px, Color c,
            Color outline = Color{0, 0, 0, 0}, int outlinePx = 0);
  // Largest size <= maxPx whose text fits inside maxW.
  void textFit(const std::string& utf8, float cx, float cy, int maxPx, float maxW, Color c,
               Color outline = Color{0, 0, 0, 0}, int outlinePx = 0);

  void draw(const Canvas& src, int dx, int dy);  // alpha-composite src onto this
  Canvas scaled(int w, int h) const;             // box/bilinear resample
  Canvas flippedX() const;
  Canvas rotated90() const;  // clockwise quarter turn
  // Multiply every pixel's alpha by a (0..1).
  void fade(float a);
  bool fullyTransparent() const;

  bool savePng(const std::string& path) const;

 private:
  template <class F>
  void coverageFill(float x0, float y0, float x1, float y1, F inside, Color c);
  int w_ = 0, h_ = 0;
  std::vector<uint8_t> px_;  // RGBA
};

// Font lifetime (opened on first use).
void setFontPath(const std::string& path);
void closeFonts();

// Creates the parent folders of a file path.
bool makeParentDirs(const std::string& path);
bool writeFile(const std::string& path, const std::string& bytes);

}  // namespace tsgen
