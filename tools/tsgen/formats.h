// File formats the game reads: sprite-frame plists (format 2, never
// rotated), the skeletal-animation export subset, base64, and the output
// folder bookkeeping (every written file is listed in a manifest).
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace tsgen {

class Output {
 public:
  explicit Output(std::string root, bool dry = false) : root_(std::move(root)), dry_(dry) {}
  const std::string& root() const { return root_; }
  std::string full(const std::string& rel) const { return root_ + "/" + rel; }
  bool text(const std::string& rel, const std::string& content);
  bool png(const std::string& rel, const Canvas& c);
  bool bytes(const std::string& rel, const std::string& data) { return text(rel, data); }
  const std::vector<std::string>& written() const { return written_; }
  bool ok() const { return ok_; }
  void fail() { ok_ = false; }

 private:
  std::string root_;
  std::vector<std::string> written_;
  bool ok_ = true;
  bool dry_ = false;

 public:
  bool dry() const { return dry_; }
};

struct SheetFrame {
  std::string name;
  Canvas img;
};

// Packs the frames into one texture and writes <plistRel> and <pngRel>.
// The plist's textureFileName is the png's file name (same folder).
bool writeSheet(Output& out, const std::string& plistRel, const std::string& pngRel,
                const std::vector<SheetFrame>& frames);

// One key-frame of the single bone "body".
struct Key {
  int fi = 0;
  int dI = 0;  // display index; -1 hides the bone
  float x = 0, y = 0, cX = 1, cY = 1, kX = 0, kY = 0;
  std::string evt;
};

// An export: <dir>/<name>0.png, <dir>/<name>0.plist, <dir>/<name>.ExportJson.
struct ExportSpec {
  std::string name;
  std::vector<Canvas> displays;        // frames "<name>-<k>.png", k = index
  std::vector<SheetFrame> extraFrames; // more frames in the same sheet (body pictures)
  std::vector<Key> keys;
  int dr = 20;      // duration in frames (60 per second)
  bool loop = false;
  float sc = 1.0f;  // speed factor
};
std::string displayFrameName(const std::string& exportName, int k);
bool writeExport(Output& out, const std::string& dir, const ExportSpec& exportDesc);

std::string base64(const std::string& bytes);
std::string xmlEscape(const std::string& s);
std::string fmtFloat(double v, int decimals = 2);

}  // namespace tsgen
