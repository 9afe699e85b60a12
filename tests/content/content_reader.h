// A small reader of the game's content files for the checks: the XML tables
// read the way the game reads them (atoi / atof on element text), TMX maps,
// sprite-frame plists and animation exports.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace content {

std::string root();                         // repository root
std::string path(const std::string& rel);   // root + "/" + rel
bool exists(const std::string& rel);
std::string slurp(const std::string& rel);  // empty when missing

// One row: field name -> text (later repeats win, except keys listed in
// `multi`, which are collected in order).
struct Row {
  std::map<std::string, std::string> fields;
  std::vector<std::string> multi;  // TowerCanUseN values in element order
  int i(const std::string& k) const;
  double f(const std::string& k) const;
  std::string s(const std::string& k) const;
  bool has(const std::string& k) const { return fields.count(k) > 0; }
};
// Rows of element `rowName` anywhere in the file; false when unparsable.
bool readRows(const std::string& rel, const std::string& rowName, std::vector<Row>& rows);

struct Wave {
  std::vector<Row> subWaves;
};
bool readWaves(const std::string& rel, std::vector<Wave>& waves);

struct TmxObject {
  std::string name;
  double x = 0, y = 0, w = 0, h = 0;  // file coordinates (y down)
  std::map<std::string, std::string> props;
  std::vector<std::string> propOrder;
};
struct Tmx {
  std::string orientation;
  int width = 0, height = 0, tileW = 0, tileH = 0;
  std::string tilesetImage;  // relative to the map file
  bool hasLayer = false;
  int layerW = 0, layerH = 0;
  std::string encoding, compression;
  std::vector<unsigned> gids;
  bool hasGroup = false;
  std::vector<TmxObject> objects;
  std::vector<std::string> objectChildKinds;  // e.g. "ellipse" when present
};
bool readTmx(const std::string& rel, Tmx& out, std::string& error);

struct PlistFrame {
  int x = 0, y = 0, w = 0, h = 0;
  bool rotated = false;
};
struct Plist {
  std::map<std::string, PlistFrame> frames;
  std::vector<std::string> order;
  std::string texture;
};
bool readPlist(const std::string& rel, Plist& out);

struct ExportKey {
  int fi = 0, dI = 0;
  std::string evt;
};
struct ExportInfo {
  std::string armature, animation;
  std::vector<std::string> displays;  // display names of every bone
  bool hasMovement = false;
  int dr = 0;
  bool loop = false;
  std::vector<ExportKey> keys;  // key-frames of every bone of movement 0
};
bool readExport(const std::string& rel, ExportInfo& out, std::string& error);

// PNG size from the header; false when not a PNG.
bool pngSize(const std::string& rel, int& w, int& h);

}  // namespace content
