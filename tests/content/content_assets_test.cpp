// Every picture, sheet, animation export and sound the game loads exists,
// with the sizes the code measures, unique frame names across all sheets,
// the frame events the game waits for, and the right loop / blank-end rules.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "content_reader.h"

using namespace content;

namespace {

// Formats the pattern once per value into a 256-byte buffer, so the pattern must hold exactly one
// int conversion, and any result longer than 255 characters is cut short. For example,
// ("UI/wait/logo%d.png", {3}) gives "UI/wait/logo3.png".
std::vector<std::string> expand(const std::string& pattern, std::initializer_list<int> values) {
  std::vector<std::string> out;
  for (int v : values) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern.c_str(), v);
    out.push_back(buf);
  }
  return out;
}
// Both ends are included, and lo greater than hi gives an empty list. For example,
// ("UI/MainScene/bigbg%d.png", 1, 4) yields four names, bigbg1 through bigbg4.
std::vector<std::string> expandRange(const std::string& pattern, int lo, int hi) {
  std::vector<std::string> out;
  for (int v = lo; v <= hi; ++v) {
    auto one = expand(pattern, {v});
    out.push_back(one[0]);
  }
  return out;
}

// The single pictures the screens and the battle load.
std::vector<std::string> singlePictures() {
  // The names are appended in call order. The total is pinned at 194 in EveryNamedFileExists, so
  // any name added or removed here must also change that count.
  std::vector<std::string> p;
  auto add = [&](const std::vector<std::string>& v) { p.insert(p.end(), v.begin(), v.end()); };
  add(expandRange("UI/wait/logo%d.png", 1, 5));
  add({"UI/MainScene/bg2.png", "UI/MainScene/finger1.png", "UI/MainScene/finger2.png", "UI/MainScene/bg.png",
       "UI/MainScene/lock.png", "UI/MainScene/cloud1.png", "UI/MainScene/cloud2.png", "UI/MainScene/x1.png",
       "UI/MainScene/ready.png", "UI/MainScene/go.png"});
  add(expandRange("UI/MainScene/bigbg%d.png", 1, 4));
  add(expandRange("UI/MainScene/bigbg%da.png", 1, 4));
  add(expandRange("UI/MainScene/road%d.png", 1, 3));
  add(expandRange("UI/MainScene/biglevel%d.png", 1, 4));
  add({"UI/LogIn/bg.png", "UI/LogIn/login.png", "UI/LogIn/start.png", "UI/LogIn/register2.png",
       "UI/LogIn/choosecircle.png", "UI/LogIn/choose.png", "UI/LogIn/messageBG.png", "UI/LogIn/rotateBG.png",
       "UI/LogIn/rotate.png", "UI/LogIn/sureBG.png", "UI/LogIn/continu.png", "UI/LogIn/return.png",
       "UI/LogIn/registerBG.png", "UI/LogIn/register1.png"});
  add({"UI/chooseDifficult/bg.png", "UI/chooseDifficult/1.png", "UI/chooseDifficult/2.png",
       "UI/chooseDifficult/a2.png", "UI/chooseDifficult/3.png", "UI/chooseDifficult/a3.png",
       "UI/chooseDifficult/score.png", "UI/chooseDifficult/scoreBG.png"});
  add(expandRange("UI/chooseLevel/bg%d.png", 1, 4));
  add({"UI/chooseLevel/unlock.png", "UI/chooseLevel/lock.png", "UI/chooseLevel/star.png",
       "UI/chooseLevel/star2.png", "UI/chooseLevel/return.png"});
  add({"UI/ChooseTower/bg.png", "UI/ChooseTower/return.png", "UI/ChooseTower/start.png",
       "UI/ChooseTower/start2.png", "UI/ChooseTower/reset.png", "UI/ChooseTower/reset2.png"});
  // The range 101..118 holds 18 values, so this line and the next add 36 names.
  add(expandRange("UI/ChooseTower/%d.png", 101, 118));
  add(expandRange("UI/ChooseTower/%da.png", 101, 118));
  add({"UI/toolBar/PicUIBlack.png", "UI/toolBar/PicTXMapUIGold1.png", "UI/toolBar/PicUIPause.png",
       "UI/toolBar/PicUIWaves.png", "UI/toolBar/PicUINumber.png", "UI/toolBar/PicUIHeart.png",
       "UI/toolBar/x1.png", "UI/toolBar/x2.png", "UI/toolBar/UINumber.png",
       "UI/toolBar/picTxMapGoldParticle.png", "UI/toolBar/bg.png", "UI/toolBar/continue.png",
       "UI/toolBar/restart.png", "UI/toolBar/return.png", "UI/toolBar/close.png"});
  add({"UI/towerupgrade/PicMapTUIUpgrade1.png", "UI/towerupgrade/PicMapTUIUpRange.png",
       "UI/towerupgrade/PicMapTUIUpgrade.png", "UI/towerupgrade/PicMapTUIUpgradeA.png",
       "UI/towerupgrade/PicMapTUIUpgradeDJA.png", "UI/towerupgrade/PicMapTUIRemove.png"});
  add({"UI/battleEnd/black.png", "UI/battleEnd/succeed.png", "UI/battleEnd/failure.png",
       "UI/battleEnd/failurestar.png", "UI/battleEnd/succeedstar.png", "UI/battleEnd/di.png",
       "UI/battleEnd/score.png", "UI/battleEnd/reture.png", "UI/battleEnd/restart.png",
       "UI/battleEnd/next.png"});
  add(expandRange("texture/PicMapGBlood%d.png", 1, 3));
  // The ids run 1011, 1021, ..., 1181, built as k * 10 + 1 (k = 105 gives 1051). Each id adds a
  // plain and an "a" picture, 36 in all.
  std::vector<int> ids;
  for (int k = 101; k <= 118; ++k) ids.push_back(k * 10 + 1);
  for (int id : ids) {
    p.push_back("texture/tower/CreateTower/" + std::to_string(id) + ".png");
    p.push_back("texture/tower/CreateTower/" + std::to_string(id) + "a.png");
  }
  add({"texture/tower/1021/PicTGlue0.png"});
  add(expandRange("texture/tower/1041/tower%d.png", 1, 3));
  add({"texture/bullet/1011/PicTTrebu0.png", "texture/bullet/1021/PicTGlueBlasting0.png",
       "texture/bullet/1091/bullet.png", "texture/bullet/1121/bullet.png", "texture/bullet/1131/bullet.png",
       "texture/bullet/1161/bullet.png", "texture/bullet/1171/bullet1.png"});
  add(expandRange("texture/bullet/1061/bullet%d.png", 1, 3));
  add(expandRange("texture/bullet/1071/bullet%d.png", 1, 3));
  add(expandRange("treasure/%d.png", 1, 4));
  return p;
}

// Towers with a firing armature: id -> (armature stem, body frame stem).
struct TowerArt {
  // The id is both the folder under texture/tower and the key for the special cases elsewhere
  // (1011 body frame, 1141 Spin class). arm gets 1..3 appended to name three exports. body is the
  // frame stem looked up in FramesTheCodeAsksForExist.
  int id;
  std::string arm, body;
};
std::vector<TowerArt> towerArts() {
  // There are 16 towers, with 1041 absent. At three exports each, they give 48 of the 108 entries
  // in exportsList.
  return {{1011, "AnimTTrebu", "PicTTrebu"},     {1021, "AnimTGlue", "PicTGlue"},
          {1031, "AnimTLaserGun", "PicTLaserGun"}, {1051, "AnimTDrum", "PicTDrum"},
          {1061, "AnimTBow", "PicTBow"},         {1071, "AnimTMortar", "PicTMortar"},
          {1081, "AnimTX", "PicTX"},             {1091, "AnimTWallet", "PicTWallet"},
          {1101, "AnimTElector", "PicTElector"}, {1111, "AnimTShotgun", "PicTShotgun"},
          {1121, "AnimTCannon", "PicTCannon"},   {1131, "AnimTGun", "PicTGun"},
          {1141, "AnimTBoomerang", "PicTBoomerang"}, {1151, "AnimTPistol", "PicTPistol"},
          {1161, "AnimTDrug", "PicTDrug"},       {1171, "AnimTCBW", "PicTCBW"}};
}

// Each class names what ExportsCarryTheirEventsLoopsAndBlankEnds demands of an export. Loop must
// loop. Spin loops with exactly one event. Fire does not loop and has one event, on its last
// key-frame. Evt is Fire plus a blank last frame. One does not loop and ends blank. OneGlow only
// must not loop.
enum class Cls { Loop, One, Evt, Fire, Spin, OneGlow };
struct ExportRef {
  std::string dir, name;
  Cls cls;
};

std::vector<ExportRef> exportsList() {
  // The 41 fixed entries, 19 enemy exports and 48 tower exports add up to the 108 checked in
  // EveryNamedFileExists.
  std::vector<ExportRef> e{
      {"texture/Tang", "AnimBoss1", Cls::Loop},
      {"texture/Tang", "AnimBoss2", Cls::Fire},  // event at its end, back to idle
      {"texture/Effect", "AnimMapGMark", Cls::Loop},
      {"texture/Effect", "AnimTXMapGAppear", Cls::One},
      {"texture/Effect", "AnimTXMapSmoke", Cls::One},
      {"texture/Effect", "AnimTXMapGold", Cls::Evt},
      {"texture/Effect", "AnimTXMapUIGold", Cls::One},
      {"texture/Effect", "YanWu", Cls::Evt},
      {"texture/Effect", "AnimUpgradeTX", Cls::One},
      {"texture/Effect", "AnimTGlueTX", Cls::Loop},
      {"texture/Effect", "AnimTDrumTXDizzy", Cls::Loop},
      {"texture/Effect", "AnimTSlow", Cls::Loop},
      {"UI/LogIn", "AnimUIFire", Cls::Loop},
      {"UI/battleEnd", "AnimMapUIwin", Cls::OneGlow},
      {"UI/battleEnd", "AnimMapUIwinTX1", Cls::One},
      {"texture/bullet/1011", "AnimTTrebuFire", Cls::One},
      {"texture/bullet/1021", "AnimTGlueBlasting", Cls::One},
      {"texture/bullet/1031", "AnimTLaserGun", Cls::Evt},
      {"texture/bullet/1031", "AnimELaserGun", Cls::One},
      {"texture/bullet/1041", "AnimEPlan1", Cls::Evt},
      {"texture/bullet/1041", "AnimEPlan2", Cls::Evt},
      {"texture/bullet/1041", "AnimEPlan3", Cls::Evt},
      {"texture/bullet/1051", "AnimTDrumTXElectricity", Cls::One},
      {"texture/bullet/1061", "AnimEBow", Cls::One},
      {"texture/bullet/1071", "AnimEMortar", Cls::Evt},
      {"texture/bullet/1071", "AnimTMortar", Cls::One},
      {"texture/bullet/1091", "AnimEWallet", Cls::Evt},
      {"texture/bullet/1091", "AnimTWallet", Cls::One},
      {"texture/bullet/1101", "AnimEElector", Cls::Evt},
      {"texture/bullet/1111", "AnimTShotgunTX", Cls::One},
      {"texture/bullet/1121", "AnimECannon", Cls::Evt},
      {"texture/bullet/1131", "AnimEGun", Cls::One},
      {"texture/bullet/1141", "AnimTBoomerang1", Cls::Spin},
      {"texture/bullet/1141", "AnimTBoomerang2", Cls::Spin},
      {"texture/bullet/1141", "AnimTBoomerang3", Cls::Spin},
      {"texture/bullet/1141", "AnimEBoomerang", Cls::One},
      {"texture/bullet/1151", "AnimEPistol", Cls::One},
      {"texture/bullet/1161", "AnimEDrug", Cls::Evt},
      {"texture/bullet/1161", "AnimTDrug", Cls::Loop},
      {"texture/bullet/1171", "AnimECBW", Cls::Evt},
      {"texture/bullet/1171", "AnimEPoisoning", Cls::Loop},
  };
  // Each enemy id from 201 to 219 owns one looping export in texture/enemy/<id>.
  const std::pair<int, const char*> enemies[19] = {
      {201, "AnimGRice"},        {202, "AnimGCapsule"},      {203, "AnimGGMilk"},      {204, "AnimGInsecticide"},
      {205, "AnimGCotton"},      {206, "AnimGLipstick"},     {207, "AnimGTeakettle"},  {208, "AnimGCookera"},
      {209, "AnimGCooker"},      {210, "AnimGBoss"},         {211, "AnimGGRice"},      {212, "AnimGGCapsule"},
      {213, "AnimGMilk"},        {214, "AnimGGInsecticide"}, {215, "AnimGGCotton"},    {216, "AnimGGLipstick"},
      {217, "AnimGGTeakettle"},  {218, "AnimGGCookera"},     {219, "AnimGGCooker"}};
  for (auto& en : enemies) e.push_back({"texture/enemy/" + std::to_string(en.first), en.second, Cls::Loop});
  // For example, tower 1011 adds AnimTTrebu1, AnimTTrebu2 and AnimTTrebu3 under
  // texture/tower/1011. Only 1141 is classed Spin; every other tower's exports are Fire.
  for (auto& t : towerArts())
    for (int n = 1; n <= 3; ++n)
      e.push_back({"texture/tower/" + std::to_string(t.id), t.arm + std::to_string(n),
                   t.id == 1141 ? Cls::Spin : Cls::Fire});
  return e;
}

// These 15 paths are checked for existence and, whatever their extension, for a RIFF/WAVE header
// in SoundsAreShortPlayableWaves.
const std::vector<std::string> kSounds = {
    "music/select.mp3", "music/bg2.mp3", "music/bg3.mp3", "music/choose.mp3", "music/choose2.mp3",
    "music/gold.wav", "music/secceed.mp3", "music/failure2.mp3", "music/tower/newTower.mp3",
    "music/tower/towerupgrade.mp3", "music/tower/towersell.mp3", "music/tower/toushi.mp3",
    "music/tower/jiaoshui.mp3", "music/tower/bolanggu.mp3", "music/tower/gun1.mp3"};

// Appends every file under rel whose name ends in suffix, recursing into subdirectories. Paths
// stay relative to the content root, e.g. "texture/tower/TSun-hd.plist". Names are sorted per
// directory so the output order is stable. A missing directory leaves out unchanged, and entries
// that stat cannot read are skipped.
void listFiles(const std::string& rel, const std::string& suffix, std::vector<std::string>& out) {
  DIR* d = opendir(path(rel).c_str());
  if (!d) return;
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  for (auto& n : names) {
    std::string child = rel + "/" + n;
    struct stat st {};
    if (stat(path(child).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      listFiles(child, suffix, out);
    else if (n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(child);
  }
}

// Keeps the trailing slash so a file name can be appended directly. With no slash, rfind gives
// npos, npos + 1 wraps to 0, and the result is empty.
std::string dirOf(const std::string& rel) { return rel.substr(0, rel.rfind('/') + 1); }

// Holds a picture converted to RGBA32, whose bytes are R, G, B, A in memory order on any platform,
// so byte 3 of each pixel is alpha. s stays null when loading or conversion fails, and callers
// check it before calling alpha or blank.
struct Picture {
  SDL_Surface* s = nullptr;
  explicit Picture(const std::string& rel) {
    if (SDL_Surface* raw = IMG_Load(path(rel).c_str())) {
      s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Picture() {
    if (s) SDL_FreeSurface(s);
  }
  int alpha(int x, int y) const {
    // Rows are stepped by pitch, not width * 4, because SDL may pad each row.
    return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
  }
  bool blank(int x0, int y0, int w, int h) const {
    // Scans the rectangle from (x0, y0) of size w by h. The first nonzero alpha makes it not
    // blank, and a zero width or height counts as blank.
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (alpha(x, y)) return false;
    return true;
  }
};

}  // namespace

TEST(ContentAssets, EveryNamedFileExists) {
  // Failures are collected rather than stopped at, so one run reports the count and the first
  // missing path.
  std::vector<std::string> missing;
  auto check = [&](const std::string& rel) {
    if (!exists(rel)) missing.push_back(rel);
  };
  auto pictures = singlePictures();
  EXPECT_EQ(pictures.size(), 194u);  // 134 under UI/, 60 under texture/ and treasure/
  for (auto& p : pictures) check(p);
  check("texture/tower/TSun-hd.plist");
  check("texture/tower/TSun-hd.png");
  auto exps = exportsList();
  EXPECT_EQ(exps.size(), 108u);
  for (auto& e : exps)
    for (auto suffix : {"0.png", "0.plist", ".ExportJson"}) check(e.dir + "/" + e.name + suffix);
  for (auto& s : kSounds) check(s);
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first " << missing.front();
  // The laser export must exist only in the 1031 bullet folder, not in 1081.
  EXPECT_FALSE(exists("texture/bullet/1081/AnimTLaserGun.ExportJson"));
}

TEST(ContentAssets, PicturesHaveTheSizesTheCodeMeasures) {
  struct Want {
    const char* rel;
    int w, h;
  };
  const Want wants[] = {
      {"UI/MainScene/finger1.png", 248, 182}, {"UI/MainScene/finger2.png", 248, 182},
      {"UI/toolBar/UINumber.png", 270, 33},   {"UI/MainScene/bg.png", 960, 640},
      {"UI/LogIn/bg.png", 960, 640},          {"UI/chooseDifficult/bg.png", 960, 640},
      {"UI/ChooseTower/bg.png", 960, 640},    {"UI/towerupgrade/PicMapTUIUpRange.png", 400, 400},
  };
  for (auto& w : wants) {
    int x = 0, y = 0;
    // ASSERT stops the test at the first unreadable file, since the size checks after it would be
    // meaningless.
    ASSERT_TRUE(pngSize(w.rel, x, y)) << w.rel;
    EXPECT_EQ(x, w.w) << w.rel;
    EXPECT_EQ(y, w.h) << w.rel;
  }
  for (auto& rel : expandRange("UI/wait/logo%d.png", 1, 5)) {
    int x = 0, y = 0;
    ASSERT_TRUE(pngSize(rel, x, y)) << rel;
    // Packs width and height into one number so one comparison checks both: 960 x 640 gives
    // 960640. This works only while heights stay below 1000.
    EXPECT_EQ(x * 1000 + y, 960640) << rel;
  }
  for (auto& rel : expandRange("UI/chooseLevel/bg%d.png", 1, 4)) {
    int x = 0, y = 0;
    ASSERT_TRUE(pngSize(rel, x, y)) << rel;
    EXPECT_EQ(x * 1000 + y, 960640) << rel;
  }
  for (int k = 101; k <= 118; ++k)
    for (const char* s : {".png", "a.png"}) {
      std::string rel = "texture/tower/CreateTower/" + std::to_string(k * 10 + 1) + s;
      int x = 0, y = 0;
      ASSERT_TRUE(pngSize(rel, x, y)) << rel;
      // Each build-menu icon may be at most 85 pixels wide.
      EXPECT_LE(x, 85) << rel << " overlaps its neighbour in the build row";
    }
  for (auto& rel : singlePictures()) {
    int x = 0, y = 0;
    // pngSize must succeed and report a positive size for every single picture, not just the ones
    // measured above.
    EXPECT_TRUE(pngSize(rel, x, y) && x > 0 && y > 0) << rel << " is not a PNG";
  }
}

// The full-screen dimmer is stretched and faded to full opacity by the code:
// only a half-transparent picture keeps the screen behind it visible.
TEST(ContentAssets, DimmerIsHalfTransparent) {
  Picture p("UI/MainScene/bg2.png");
  ASSERT_NE(p.s, nullptr);
  // Every pixel's alpha must lie strictly between 60 and 200, so no spot is clear or opaque.
  for (int y = 0; y < p.s->h; ++y)
    for (int x = 0; x < p.s->w; ++x) {
      EXPECT_GT(p.alpha(x, y), 60);
      EXPECT_LT(p.alpha(x, y), 200);
    }
}

// Loads every plist under texture and UI once for the whole suite into sheets, keyed by relative
// path. All TEST_F cases below read that shared map. frame returns a pointer into it, or null when
// the sheet or the frame is absent.
struct ContentSheets : ::testing::Test {
  static void SetUpTestSuite() {
    std::vector<std::string> files;
    listFiles("texture", ".plist", files);
    listFiles("UI", ".plist", files);
    for (auto& f : files) {
      Plist p;
      ASSERT_TRUE(readPlist(f, p)) << f;
      sheets[f] = p;
    }
  }
  static const PlistFrame* frame(const std::string& plist, const std::string& name) {
    auto it = sheets.find(plist);
    if (it == sheets.end()) return nullptr;
    auto f = it->second.frames.find(name);
    return f == it->second.frames.end() ? nullptr : &f->second;
  }
  // inline lets the static map be defined inside the class.
  static inline std::map<std::string, Plist> sheets;
};

TEST_F(ContentSheets, FramesLieInsideTheirTexturesAndAreNotRotated) {
  // The 108 exports each bring one plist, and TSun-hd adds one more, which gives the floor of 109.
  ASSERT_GE(sheets.size(), 109u);
  for (auto& [rel, p] : sheets) {
    SCOPED_TRACE(rel);
    ASSERT_FALSE(p.texture.empty());
    int w = 0, h = 0;
    // The texture name inside a plist is relative to the plist's own folder.
    ASSERT_TRUE(pngSize(dirOf(rel) + p.texture, w, h)) << p.texture;
    EXPECT_FALSE(p.frames.empty());
    for (auto& [name, f] : p.frames) {
      EXPECT_FALSE(f.rotated) << name;
      // Each frame rectangle must be non-empty and end within the texture's width and height.
      EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.w > 0 && f.h > 0 && f.x + f.w <= w && f.y + f.h <= h) << name;
    }
  }
}

// One global frame cache: a name defined twice would show the wrong picture.
// The only repeats allowed are the identical 1141 fan exports of the tower
// and bullet folders.
TEST_F(ContentSheets, FrameNamesAreUniqueAcrossSheets) {
  // Maps each frame name to the first sheet, in sorted path order, that defines it. emplace keeps
  // that first owner on a repeat.
  std::map<std::string, std::string> owner;
  for (auto& [rel, p] : sheets)
    for (auto& name : p.order) {
      auto [it, fresh] = owner.emplace(name, rel);
      if (fresh) continue;
      // A repeat passes only when the two whole plist files are byte-identical and both paths lie
      // in a 1141 folder.
      bool twin = slurp(it->second) == slurp(rel) && it->second.find("/1141/") != std::string::npos &&
                  rel.find("/1141/") != std::string::npos;
      EXPECT_TRUE(twin) << name << " in " << it->second << " and " << rel;
    }
}

TEST_F(ContentSheets, FramesTheCodeAsksForExist) {
  for (auto& t : towerArts())
    for (int n = 1; n <= 3; ++n) {
      std::string plist = "texture/tower/" + std::to_string(t.id) + "/" + t.arm + std::to_string(n) + "0.plist";
      // 1011 is checked on frame _8 and every other tower on frame _1. For example, 1061 with n =
      // 2 needs "PicTBow2_1.png" in texture/tower/1061/AnimTBow20.plist.
      std::string body = t.id == 1011 ? "PicTTrebu" + std::to_string(n) + "_8.png"
                                      : t.body + std::to_string(n) + "_1.png";
      const PlistFrame* f = frame(plist, body);
      ASSERT_NE(f, nullptr) << plist << " lacks " << body;
      // Body frames must be 50 to 90 pixels wide.
      EXPECT_GE(f->w, 50) << body;
      EXPECT_LE(f->w, 90) << body;
    }
  // Only the 1031 bullet sheet is consulted for the beam frame.
  const PlistFrame* beam = frame("texture/bullet/1031/AnimTLaserGun0.plist", "PicTLaserGun1.png");
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(beam->w, 480) << "the beam frame's width is its damage length";
  for (int n = 1; n <= 3; ++n) {
    std::string plist = "texture/bullet/1041/AnimEPlan" + std::to_string(n) + "0.plist";
    EXPECT_NE(frame(plist, "PicEPlan" + std::to_string(n) + "_1.png"), nullptr) << plist;
  }
  EXPECT_NE(frame("texture/tower/TSun-hd.plist", "Sun01.png"), nullptr);
  EXPECT_NE(frame("texture/tower/TSun-hd.plist", "PSun23.png"), nullptr);
}

TEST_F(ContentSheets, ExportsCarryTheirEventsLoopsAndBlankEnds) {
  for (auto& e : exportsList()) {
    std::string stem = e.dir + "/" + e.name;
    SCOPED_TRACE(stem);
    ExportInfo x;
    std::string err;
    ASSERT_TRUE(readExport(stem + ".ExportJson", x, err)) << err;
    EXPECT_EQ(x.armature, e.name);
    EXPECT_EQ(x.animation, e.name);
    ASSERT_TRUE(x.hasMovement);
    EXPECT_GT(x.dr, 0);
    ASSERT_FALSE(x.displays.empty());
    // Every display name must be a frame in the export's sibling plist.
    for (auto& d : x.displays) EXPECT_NE(frame(stem + "0.plist", d), nullptr) << "display " << d;
    ASSERT_FALSE(x.keys.empty());
    for (auto& k : x.keys) {
      // dI must be -1, meaning the bone is hidden, or index into displays. Key-frame indices must
      // lie within 0 to dr - 1.
      EXPECT_TRUE(k.dI >= -1 && k.dI < int(x.displays.size())) << "fi " << k.fi;
      EXPECT_TRUE(k.fi >= 0 && k.fi < x.dr) << "key-frame " << k.fi << " outside 0.." << x.dr;
    }
    int events = 0;
    for (auto& k : x.keys) events += !k.evt.empty();
    // keys.back() is reached only after the ASSERT above has made sure keys is not empty.
    bool evtAtEnd = !x.keys.back().evt.empty();
    // A blank end: the last key-frame hides the bone, or shows an empty picture.
    bool blankEnd = x.keys.back().dI == -1;
    // Otherwise the last shown frame counts as blank only when its rectangle in the sheet PNG is
    // fully transparent. If the picture or the frame cannot be found, blankEnd stays false.
    if (!blankEnd) {
      Picture pic(stem + "0.png");
      // dI is not -1 on this branch, and the range check above keeps it non-negative, so the
      // size_t cast is a real index.
      const PlistFrame* f = frame(stem + "0.plist", x.displays[size_t(x.keys.back().dI)]);
      blankEnd = pic.s && f && pic.blank(f->x, f->y, f->w, f->h);
    }
    // The checks for each class follow the Cls rules. OneGlow is the only non-looping class that
    // may end on a visible frame without an event.
    switch (e.cls) {
      case Cls::Loop:
        EXPECT_TRUE(x.loop);
        break;
      case Cls::Spin:
        EXPECT_TRUE(x.loop);
        EXPECT_EQ(events, 1) << "one event per turn";
        break;
      case Cls::Fire:
        EXPECT_FALSE(x.loop) << "a looping firing pose never ends";
        EXPECT_EQ(events, 1);
        EXPECT_TRUE(evtAtEnd);
        break;
      case Cls::Evt:
        EXPECT_FALSE(x.loop);
        EXPECT_EQ(events, 1);
        EXPECT_TRUE(evtAtEnd);
        EXPECT_TRUE(blankEnd) << "the effect would stay on screen";
        break;
      case Cls::One:
        EXPECT_FALSE(x.loop);
        EXPECT_TRUE(blankEnd) << "the effect would stay on screen";
        break;
      case Cls::OneGlow:
        EXPECT_FALSE(x.loop);
        break;
    }
  }
}

// The armature data is keyed by name: both 1141 folders must serve the same fan.
TEST(ContentAssets, FanExportsAreIdenticalInBothFolders) {
  for (int n = 1; n <= 3; ++n)
    for (auto suffix : {"0.png", "0.plist", ".ExportJson"}) {
      std::string name = "AnimTBoomerang" + std::to_string(n) + suffix;
      std::string a = slurp("texture/tower/1141/" + name), b = slurp("texture/bullet/1141/" + name);
      EXPECT_FALSE(a.empty()) << name;
      EXPECT_EQ(a, b) << name;
    }
}

TEST(ContentAssets, SoundsAreShortPlayableWaves) {
  for (auto& rel : kSounds) {
    std::string data = slurp(rel);
    // The file must be longer than the 44-byte canonical WAV header, so the tag reads at offsets 0
    // and 8 have data to read.
    ASSERT_GT(data.size(), 44u) << rel;
    EXPECT_EQ(data.substr(0, 4), "RIFF") << rel;
    EXPECT_EQ(data.substr(8, 4), "WAVE") << rel;
    // Shot sounds play up to five times per shot: keep them short.
    if (rel.rfind("music/tower/", 0) == 0) {
      // The limit works out to 22050 bytes of file, header included.
      EXPECT_LT(data.size(), 22050u * 2u / 2u) << rel << " is longer than half a second";
    }
    // Only the two background tracks are exempt from the length limit.
    bool music = rel == "music/bg2.mp3" || rel == "music/bg3.mp3";
    if (!music) {
      // The limit works out to 22050 * 2 * 3 / 2 = 66150 bytes.
      EXPECT_LT(data.size(), 22050u * 2u * 3u / 2u) << rel << " is longer than 1.5 s";
    }
  }
}
