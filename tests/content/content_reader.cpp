/*
 * Reads the game's content files for tests, with every path taken relative to the compile-time
 * source root through path(). slurp loads a whole file as bytes, and the XML readers go through
 * load(), which treats a missing or empty file as a parse failure. readRows and readWaves turn
 * elements into Row maps of child-element text, and Row::i and Row::f convert that text with atoi
 * and atof, so numbers come out as the game reads them. readTmx, readPlist and readExport fill
 * caller-owned structs from map, sprite-sheet and JSON animation files, and pngSize reads the
 * dimensions straight from a PNG header.
 */
#include "content_reader.h"

#include <rapidjson/document.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>

namespace content {

// TS_SOURCE_ROOT is a macro given at build time, so the root is fixed for the built test binary
// rather than taken from the working directory.
std::string root() { return TS_SOURCE_ROOT; }
std::string path(const std::string& rel) { return root() + "/" + rel; }

// Counts a file as existing only if it can be opened for reading, so an unreadable file also
// reports false.
bool exists(const std::string& rel) {
  std::ifstream in(path(rel), std::ios::binary);
  return in.good();
}

// Returns an empty string both for a missing file and for an empty one; callers cannot tell the
// two apart.
std::string slurp(const std::string& rel) {
  std::ifstream in(path(rel), std::ios::binary);
  if (!in) return {};
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A missing key gives 0, and atoi also gives 0 for text that does not start with a number, while
// "12abc" gives 12.
int Row::i(const std::string& k) const {
  auto it = fields.find(k);
  return it == fields.end() ? 0 : std::atoi(it->second.c_str());
}
double Row::f(const std::string& k) const {
  auto it = fields.find(k);
  // The value passes through float before widening back to double, so a text such as "0.1" yields
  // the float-rounded value rather than the closest double.
  return it == fields.end() ? 0.0 : float(std::atof(it->second.c_str()));
}
std::string Row::s(const std::string& k) const {
  auto it = fields.find(k);
  return it == fields.end() ? std::string() : it->second;
}

namespace {
// Parses from the slurped text rather than letting tinyxml2 open the file, so the path goes
// through the same root as the other readers.
bool load(tinyxml2::XMLDocument& doc, const std::string& rel) {
  std::string text = slurp(rel);
  // An empty file is reported as unparsable here instead of being handed to the parser.
  if (text.empty()) return false;
  return doc.Parse(text.c_str(), text.size()) == tinyxml2::XML_SUCCESS;
}

// Turns each child element of e into a field keyed by its tag name; an element with no text stores
// "".
Row rowOf(const tinyxml2::XMLElement* e) {
  Row r;
  for (auto* f = e->FirstChildElement(); f; f = f->NextSiblingElement()) {
    const char* t = f->GetText();
    std::string name = f->Name();
    // A repeated tag overwrites the earlier value, so the map keeps the last occurrence.
    r.fields[name] = t ? t : "";
    // Any tag starting with "TowerCanUse" (for example TowerCanUse1, TowerCanUse2) is also
    // appended to multi in document order, so repeats and numbered variants survive even when the
    // map keeps only one entry.
    if (name.rfind("TowerCanUse", 0) == 0) r.multi.push_back(t ? t : "");
  }
  return r;
}

// Walks e and its siblings depth-first; a matching element becomes a row and its subtree is not
// searched further, so rows nested inside a row are not collected.
void collect(const tinyxml2::XMLElement* e, const std::string& rowName, std::vector<Row>& rows) {
  for (; e; e = e->NextSiblingElement()) {
    if (rowName == e->Name())
      rows.push_back(rowOf(e));
    else
      collect(e->FirstChildElement(), rowName, rows);
  }
}
}  // namespace

// Appends to rows without clearing it, so calling twice with the same vector accumulates both
// files' rows.
bool readRows(const std::string& rel, const std::string& rowName, std::vector<Row>& rows) {
  tinyxml2::XMLDocument doc;
  if (!load(doc, rel)) return false;
  collect(doc.RootElement(), rowName, rows);
  return true;
}

bool readWaves(const std::string& rel, std::vector<Wave>& waves) {
  tinyxml2::XMLDocument doc;
  if (!load(doc, rel)) return false;
  std::vector<const tinyxml2::XMLElement*> stack{doc.RootElement()};
  // Waves may stand anywhere; sub-waves belong to the wave around them.
  std::function<void(const tinyxml2::XMLElement*)> walk = [&](const tinyxml2::XMLElement* e) {
    for (; e; e = e->NextSiblingElement()) {
      // A Wave takes only its direct SubWave children; its other children are not searched, and a
      // Wave nested inside another Wave is not reached.
      if (std::strcmp(e->Name(), "Wave") == 0) {
        Wave w;
        for (auto* s = e->FirstChildElement("SubWave"); s; s = s->NextSiblingElement("SubWave"))
          w.subWaves.push_back(rowOf(s));
        waves.push_back(w);
      } else {
        // Non-Wave elements are descended into, so Wave elements are found at any depth under the
        // root.
        walk(e->FirstChildElement());
      }
    }
  };
  // Starting from the root means the root element itself can be a Wave.
  walk(doc.RootElement());
  return true;
}

namespace {
// Decodes standard base64 by accumulating 6 bits per character and emitting a byte whenever at
// least 8 are pending.
std::string unbase64(const std::string& in) {
  auto val = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // Characters outside the alphabet, including '=' padding and whitespace, give -1 and are
    // skipped, so wrapped or padded data decodes without special handling.
    return -1;
  };
  std::string out;
  int bits = 0;
  unsigned acc = 0;  // only the low bits not yet emitted matter
  for (char c : in) {
    int v = val(c);
    if (v < 0) continue;
    // Masking to 16 bits keeps the accumulator from overflowing on long input; at most 13 pending
    // bits are ever needed (7 left over plus 6 new).
    acc = ((acc << 6) | unsigned(v)) & 0xFFFFu;
    bits += 6;
    // Worked example: after the first character bits is 6, after the second it is 12, so one byte
    // is emitted from the top 8 of those 12 bits and bits drops to 4; a trailing group shorter
    // than 8 bits is dropped.
    if (bits >= 8) {
      bits -= 8;
      out += char((acc >> bits) & 0xff);
    }
  }
  return out;
}
}  // namespace

bool readTmx(const std::string& rel, Tmx& m, std::string& error) {
  tinyxml2::XMLDocument doc;
  // A missing, empty or malformed file all report the same "cannot parse" error.
  if (!load(doc, rel)) {
    error = "cannot parse";
    return false;
  }
  // Only a top-level <map> element is accepted; IntAttribute gives 0 for any missing attribute.
  auto* map = doc.FirstChildElement("map");
  if (!map) {
    error = "no <map>";
    return false;
  }
  m.orientation = map->Attribute("orientation") ? map->Attribute("orientation") : "";
  m.width = map->IntAttribute("width");
  m.height = map->IntAttribute("height");
  m.tileW = map->IntAttribute("tilewidth");
  m.tileH = map->IntAttribute("tileheight");
  if (auto* ts = map->FirstChildElement("tileset"))
    if (auto* img = ts->FirstChildElement("image"))
      m.tilesetImage = img->Attribute("source") ? img->Attribute("source") : "";
  // Only layers named "gameScene" are read; every such layer sets the flags and appends its tiles
  // to the same gids vector.
  for (auto* l = map->FirstChildElement("layer"); l; l = l->NextSiblingElement("layer")) {
    if (!l->Attribute("name") || std::strcmp(l->Attribute("name"), "gameScene") != 0) continue;
    m.hasLayer = true;
    m.layerW = l->IntAttribute("width");
    m.layerH = l->IntAttribute("height");
    if (auto* d = l->FirstChildElement("data")) {
      m.encoding = d->Attribute("encoding") ? d->Attribute("encoding") : "";
      m.compression = d->Attribute("compression") ? d->Attribute("compression") : "";
      // Tiles are decoded only for uncompressed base64 data; other encodings leave gids empty
      // while still recording encoding and compression.
      if (m.encoding == "base64" && m.compression.empty() && d->GetText()) {
        std::string raw = unbase64(d->GetText());
        // Each tile id is four little-endian bytes, e.g. bytes 05 00 00 00 give 5; a tail shorter
        // than four bytes is ignored.
        for (size_t k = 0; k + 3 < raw.size(); k += 4)
          m.gids.push_back(unsigned(uint8_t(raw[k])) | unsigned(uint8_t(raw[k + 1])) << 8 |
                           unsigned(uint8_t(raw[k + 2])) << 16 | unsigned(uint8_t(raw[k + 3])) << 24);
      }
    }
  }
  for (auto* g = map->FirstChildElement("objectgroup"); g; g = g->NextSiblingElement("objectgroup")) {
    // Only object groups named "objectLayer" are read, and objects from every such group are
    // appended to the same list.
    if (!g->Attribute("name") || std::strcmp(g->Attribute("name"), "objectLayer") != 0) continue;
    m.hasGroup = true;
    for (auto* o = g->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
      TmxObject obj;
      obj.name = o->Attribute("name") ? o->Attribute("name") : "";
      obj.x = o->DoubleAttribute("x");
      obj.y = o->DoubleAttribute("y");
      obj.w = o->DoubleAttribute("width");
      obj.h = o->DoubleAttribute("height");
      for (auto* c = o->FirstChildElement(); c; c = c->NextSiblingElement())
        if (std::strcmp(c->Name(), "properties") != 0) m.objectChildKinds.push_back(c->Name());
      if (auto* ps = o->FirstChildElement("properties"))
        for (auto* p = ps->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
          // A property without a name is stored under ""; a repeated name keeps the last value in
          // props but appears twice in propOrder.
          std::string k = p->Attribute("name") ? p->Attribute("name") : "";
          obj.props[k] = p->Attribute("value") ? p->Attribute("value") : "";
          obj.propOrder.push_back(k);
        }
      m.objects.push_back(obj);
    }
  }
  return true;
}

namespace {
// "{{x,y},{w,h}}" -> four ints
bool parseRect(const std::string& s, PlistFrame& f) {
  // Succeeds only when all four numbers match the "{{x,y},{w,h}}" shape, e.g. "{{2,4},{30,40}}"
  // gives x=2, y=4, w=30, h=40.
  return std::sscanf(s.c_str(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w, &f.h) == 4;
}
}  // namespace

// Reads an Apple property-list sprite sheet, where each key element is paired with the element
// right after it as its value.
bool readPlist(const std::string& rel, Plist& out) {
  tinyxml2::XMLDocument doc;
  if (!load(doc, rel)) return false;
  auto* plist = doc.FirstChildElement("plist");
  auto* top = plist ? plist->FirstChildElement("dict") : nullptr;
  if (!top) return false;
  for (auto* k = top->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
    auto* v = k->NextSiblingElement();
    // A key with no following element or with empty text is skipped.
    if (!v || !k->GetText()) continue;
    std::string key = k->GetText();
    if (key == "frames") {
      for (auto* fk = v->FirstChildElement("key"); fk; fk = fk->NextSiblingElement("key")) {
        // Each frame name key must be followed by a dict; the frame's attributes inside it are
        // read as key/value pairs again.
        auto* fd = fk->NextSiblingElement("dict");
        if (!fd || !fk->GetText()) continue;
        PlistFrame f;
        for (auto* a = fd->FirstChildElement("key"); a; a = a->NextSiblingElement("key")) {
          auto* av = a->NextSiblingElement();
          if (!av || !a->GetText()) continue;
          std::string ak = a->GetText();
          if (ak == "frame" && av->GetText()) parseRect(av->GetText(), f);
          // In a plist a boolean is written as an empty <true/> or <false/> element, so the
          // element's name carries the value.
          if (ak == "rotated") f.rotated = std::strcmp(av->Name(), "true") == 0;
        }
        // A repeated frame name replaces the stored frame but is listed again in order.
        out.frames[fk->GetText()] = f;
        out.order.push_back(fk->GetText());
      }
    } else if (key == "metadata") {
      for (auto* mk = v->FirstChildElement("key"); mk; mk = mk->NextSiblingElement("key")) {
        auto* mv = mk->NextSiblingElement();
        // Only textureFileName is taken from the metadata dictionary.
        if (mv && mk->GetText() && std::strcmp(mk->GetText(), "textureFileName") == 0 && mv->GetText())
          out.texture = mv->GetText();
      }
    }
  }
  return true;
}

// Reads a JSON animation export, keeping only the first armature, the first animation and that
// animation's first movement.
bool readExport(const std::string& rel, ExportInfo& out, std::string& error) {
  std::string text = slurp(rel);
  rapidjson::Document d;
  d.Parse(text.c_str(), text.size());
  // Empty text is rejected alongside parse errors and non-object roots, all reported as "not
  // JSON".
  if (text.empty() || d.HasParseError() || !d.IsObject()) {
    error = "not JSON";
    return false;
  }
  if (!d.HasMember("armature_data") || !d["armature_data"].IsArray() || d["armature_data"].Empty()) {
    error = "no armature_data";
    return false;
  }
  // out.armature and out.displays are filled before animation_data is checked, so a failure below
  // leaves them set.
  const auto& arm = d["armature_data"][0];
  if (arm.HasMember("name") && arm["name"].IsString()) out.armature = arm["name"].GetString();
  // Display names from all bones are flattened into one list in bone order.
  if (arm.HasMember("bone_data") && arm["bone_data"].IsArray())
    for (auto& b : arm["bone_data"].GetArray())
      if (b.HasMember("display_data") && b["display_data"].IsArray())
        for (auto& disp : b["display_data"].GetArray())
          if (disp.HasMember("name") && disp["name"].IsString()) out.displays.push_back(disp["name"].GetString());
  if (!d.HasMember("animation_data") || !d["animation_data"].IsArray() || d["animation_data"].Empty()) {
    error = "no animation_data";
    return false;
  }
  const auto& anim = d["animation_data"][0];
  if (anim.HasMember("name") && anim["name"].IsString()) out.animation = anim["name"].GetString();
  if (anim.HasMember("mov_data") && anim["mov_data"].IsArray() && !anim["mov_data"].Empty()) {
    const auto& mov = anim["mov_data"][0];
    out.hasMovement = true;
    if (mov.HasMember("dr") && mov["dr"].IsInt()) out.dr = mov["dr"].GetInt();
    // lp is accepted either as a JSON boolean or as an integer, where any non-zero value means
    // looping; any other type reads as false.
    if (mov.HasMember("lp")) out.loop = mov["lp"].IsBool() ? mov["lp"].GetBool() : (mov["lp"].IsInt() && mov["lp"].GetInt() != 0);
    if (mov.HasMember("mov_bone_data") && mov["mov_bone_data"].IsArray())
      for (auto& bone : mov["mov_bone_data"].GetArray())
        if (bone.HasMember("frame_data") && bone["frame_data"].IsArray())
          for (auto& f : bone["frame_data"].GetArray()) {
            ExportKey k;
            if (f.HasMember("fi") && f["fi"].IsInt()) k.fi = f["fi"].GetInt();
            if (f.HasMember("dI") && f["dI"].IsInt()) k.dI = f["dI"].GetInt();
            if (f.HasMember("evt") && f["evt"].IsString()) k.evt = f["evt"].GetString();
            out.keys.push_back(k);
          }
  }
  return true;
}

bool pngSize(const std::string& rel, int& w, int& h) {
  // The whole file is read and then cut to the first 24 bytes, which cover the 8-byte signature
  // and the IHDR chunk header plus width and height.
  std::string head = slurp(rel).substr(0, 24);
  // Bytes 1 to 3 of a PNG signature spell "PNG"; only these three are checked.
  if (head.size() < 24 || head.compare(1, 3, "PNG") != 0) return false;
  // PNG stores IHDR width at offset 16 and height at offset 20 as big-endian 32-bit numbers.
  auto be32 = [&](size_t o) {
    return int(uint8_t(head[o])) << 24 | int(uint8_t(head[o + 1])) << 16 | int(uint8_t(head[o + 2])) << 8 |
           int(uint8_t(head[o + 3]));
  };
  w = be32(16);
  h = be32(20);
  return true;
}

}  // namespace content
