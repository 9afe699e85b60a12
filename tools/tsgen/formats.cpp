/*
 * Writes the generator's output files and the text helpers they share. Output records every
 * relative path before writing, so its list also holds files a dry run skips, and a failed write
 * clears its ok flag without stopping the run. writeSheet shelf-packs frames into one canvas and
 * writes the png plus a format-2 plist of frame rectangles. writeExport builds such a sheet and a
 * single-bone animation JSON, with display frames named by displayFrameName so both files agree.
 */
#include "formats.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace tsgen {

// The path is listed before the dry-run check; a failure marks the whole output failed but later
// writes still run.
bool Output::text(const std::string& rel, const std::string& content) {
  written_.push_back(rel);
  if (dry_) return true;
  if (!writeFile(full(rel), content)) {
    ok_ = false;
    return false;
  }
  return true;
}

bool Output::png(const std::string& rel, const Canvas& c) {
  written_.push_back(rel);
  if (dry_) return true;
  if (!c.savePng(full(rel))) {
    ok_ = false;
    return false;
  }
  return true;
}

// Rounds like printf's %.*f, e.g. fmtFloat(2.3) gives "2.30".
std::string fmtFloat(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Escapes four characters and passes apostrophes unchanged, so the result fits element text and
// double-quoted attributes.
std::string xmlEscape(const std::string& s) {
  std::string o;
  for (char ch : s) {
    switch (ch) {
      case '&': o += "&amp;"; break;
      case '<': o += "&lt;"; break;
      case '>': o += "&gt;"; break;
      case '"': o += "&quot;"; break;
      default: o += ch;
    }
  }
  return o;
}

// Each full 3-byte group becomes four characters; a 1-byte tail gives two characters and "==", a
// 2-byte tail three and "=". Four bytes give 8 characters, empty input an empty string.
std::string base64(const std::string& bytes) {
  static const char* tbl = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string o;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    o += tbl[(v >> 18) & 63];
    o += tbl[(v >> 12) & 63];
    o += tbl[(v >> 6) & 63];
    o += tbl[v & 63];
  }
  if (i + 1 == bytes.size()) {
    unsigned v = uint8_t(bytes[i]) << 16;
    o += tbl[(v >> 18) & 63];
    o += tbl[(v >> 12) & 63];
    o += "==";
  } else if (i + 2 == bytes.size()) {
    unsigned v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
    o += tbl[(v >> 18) & 63];
    o += tbl[(v >> 12) & 63];
    o += tbl[(v >> 6) & 63];
    o += '=';
  }
  return o;
}

namespace {
// No slash returns the whole string.
std::string fileNameOf(const std::string& rel) {
  size_t p = rel.rfind('/');
  return p == std::string::npos ? rel : rel.substr(p + 1);
}
std::string rectStr(int x, int y, int w, int h) {
  return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
         std::to_string(h) + "}}";
}
std::string sizeStr(int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; }
}  // namespace

bool writeSheet(Output& out, const std::string& plistRel, const std::string& pngRel,
                const std::vector<SheetFrame>& frames) {
  // Shelf packing in the given order, 2 px gaps, width grows to fit.
  const int gap = 2;
  // total is the area the frames take with their gaps. For two 100x100 frames it is 2*102*102 =
  // 20808, so width starts at 102 and grows by 32 to 166, the first square above 1.3x that area.
  int maxW = 0, total = 0;
  for (auto& f : frames) {
    maxW = std::max(maxW, f.img.width());
    total += (f.img.width() + gap) * (f.img.height() + gap);
  }
  int sheetW = std::max(maxW + gap, 64);
  while (sheetW * sheetW < total * 1.3) sheetW += 32;
  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  int x = 0, y = 0, rowH = 0;
  for (auto& f : frames) {
    // A frame wider than the space left opens a new shelf below the tallest frame of the current
    // one. The two 100 px frames land at (0,0) and (0,102), giving a 166x202 sheet. A frame at x =
    // 0 never wraps, since sheetW is at least maxW + gap.
    if (x + f.img.width() > sheetW) {
      x = 0;
      y += rowH + gap;
      rowH = 0;
    }
    places.push_back({x, y});
    x += f.img.width() + gap;
    rowH = std::max(rowH, f.img.height());
  }
  // With no frames y and rowH stay 0; the max keeps the canvas one pixel high.
  int sheetH = std::max(1, y + rowH);
  Canvas sheet(sheetW, sheetH);
  for (size_t i = 0; i < frames.size(); ++i) sheet.draw(frames[i].img, places[i].x, places[i].y);

  std::ostringstream p;
  // Frames are stored untrimmed and unrotated: offset {0,0} and a sourceColorRect covering the
  // whole frame.
  p << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    << "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
  for (size_t i = 0; i < frames.size(); ++i) {
    int w = frames[i].img.width(), h = frames[i].img.height();
    p << "        <key>" << xmlEscape(frames[i].name) << "</key>\n        <dict>\n"
      << "            <key>frame</key>\n            <string>" << rectStr(places[i].x, places[i].y, w, h)
      << "</string>\n"
      << "            <key>offset</key>\n            <string>{0,0}</string>\n"
      << "            <key>rotated</key>\n            <false/>\n"
      << "            <key>sourceColorRect</key>\n            <string>" << rectStr(0, 0, w, h)
      << "</string>\n"
      << "            <key>sourceSize</key>\n            <string>" << sizeStr(w, h) << "</string>\n"
      << "        </dict>\n";
  }
  p << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
    << "        <key>format</key>\n        <integer>2</integer>\n"
    << "        <key>realTextureFileName</key>\n        <string>" << fileNameOf(pngRel) << "</string>\n"
    << "        <key>size</key>\n        <string>" << sizeStr(sheetW, sheetH) << "</string>\n"
    << "        <key>textureFileName</key>\n        <string>" << fileNameOf(pngRel) << "</string>\n"
    << "    </dict>\n</dict>\n</plist>\n";
  // The png is written first and the plist is still attempted if it fails; true only when both
  // succeed.
  bool ok = out.png(pngRel, sheet);
  return out.text(plistRel, p.str()) && ok;
}

// ("AnimTGun", 2) gives "AnimTGun-2.png".
std::string displayFrameName(const std::string& exportName, int k) {
  return exportName + "-" + std::to_string(k) + ".png";
}

// Display frames go first, so a key's dI matches its index k. Extra frames share the sheet but are
// not listed in display_data.
bool writeExport(Output& out, const std::string& dir, const ExportSpec& s) {
  std::vector<SheetFrame> frames;
  for (size_t k = 0; k < s.displays.size(); ++k)
    frames.push_back({displayFrameName(s.name, int(k)), s.displays[k]});
  for (auto& e : s.extraFrames) frames.push_back(e);
  bool ok = writeSheet(out, dir + "/" + s.name + "0.plist", dir + "/" + s.name + "0.png", frames);

  std::ostringstream j;
  j << "{\n  \"armature_data\": [\n    {\n      \"name\": \"" << s.name << "\",\n"
    << "      \"bone_data\": [\n        {\n          \"name\": \"body\",\n          \"parent\": \"\",\n"
    << "          \"z\": 0,\n          \"display_data\": [\n";
  // A comma follows every entry except the last, keeping the JSON array valid.
  for (size_t k = 0; k < s.displays.size(); ++k)
    j << "            {\"name\": \"" << displayFrameName(s.name, int(k)) << "\"}"
      << (k + 1 < s.displays.size() ? "," : "") << "\n";
  j << "          ]\n        }\n      ]\n    }\n  ],\n"
    << "  \"animation_data\": [\n    {\n      \"name\": \"" << s.name << "\",\n"
    << "      \"mov_data\": [\n        {\n          \"name\": \"play\",\n"
    << "          \"dr\": " << s.dr << ",\n          \"lp\": " << (s.loop ? "true" : "false") << ",\n"
    << "          \"sc\": " << fmtFloat(s.sc) << ",\n"
    << "          \"mov_bone_data\": [\n            {\n              \"name\": \"body\",\n"
    << "              \"frame_data\": [\n";
  // Each key becomes one frame_data entry with floats at two decimals; keys with an empty evt get
  // no evt field.
  for (size_t k = 0; k < s.keys.size(); ++k) {
    const Key& f = s.keys[k];
    j << "                {\"fi\": " << f.fi << ", \"dI\": " << f.dI << ", \"x\": " << fmtFloat(f.x)
      << ", \"y\": " << fmtFloat(f.y) << ", \"cX\": " << fmtFloat(f.cX) << ", \"cY\": " << fmtFloat(f.cY)
      << ", \"kX\": " << fmtFloat(f.kX) << ", \"kY\": " << fmtFloat(f.kY);
    if (!f.evt.empty()) j << ", \"evt\": \"" << f.evt << "\"";
    j << "}" << (k + 1 < s.keys.size() ? "," : "") << "\n";
  }
  j << "              ]\n            }\n          ]\n        }\n      ]\n    }\n  ]\n}\n";
  // True only when the sheet and the ExportJson were both written.
  return out.text(dir + "/" + s.name + ".ExportJson", j.str()) && ok;
}

}  // namespace tsgen
