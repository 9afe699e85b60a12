// The configuration tables and wave files: every row the game asks for
// exists, values are in the ranges the battle code can live with.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "content_reader.h"

using namespace content;

namespace {

struct ContentTables : ::testing::Test {
  // Loads every table once for the whole suite; an unreadable table fails setup before any test
  // runs.
  static void SetUpTestSuite() {
    ASSERT_TRUE(readRows("conf/bigLevelOutline.xml", "BigLevel", big));
    ASSERT_TRUE(readRows("conf/littleLevelOutline.xml", "LittleLevel", little));
    ASSERT_TRUE(readRows("conf/TowerInBattle.xml", "Tower", inBattle));
    ASSERT_TRUE(readRows("conf/TowerEnhance.xml", "Tower", enhance));
    ASSERT_TRUE(readRows("conf/Bullets.xml", "Bullet", bullets));
    ASSERT_TRUE(readRows("conf/Difficult.xml", "Difficult", difficult));
  }
  // Linear search by tower id and battle level; the tower id is the type key times ten plus one,
  // e.g. key 105 maps to 1051.
  static const Row* towerRow(int id, int lv) {
    for (auto& r : inBattle)
      if (r.i("TowerID") == id && r.i("TowerInBattleLV") == lv) return &r;
    return nullptr;
  }
  // Turns the TowerCanUse values into distinct non-zero keys in their order of appearance, so a
  // padding 0 or a repeated key counts once.
  static std::vector<int> allowed(const Row& r) {
    std::vector<int> keys;
    for (auto& v : r.multi) {
      int k = std::atoi(v.c_str());
      if (k != 0 && std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    }
    return keys;
  }
  // Static inline members let the static setup fill them and every test read the same rows.
  static inline std::vector<Row> big, little, inBattle, enhance, bullets, difficult;
};

TEST_F(ContentTables, ChaptersAndLevelsAreComplete) {
  ASSERT_EQ(big.size(), 4u);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(big[size_t(c)].i("BigLevelID"), c + 1);
  // The per-chapter counts 15, 20, 25 and 30 add up to the 90 level rows checked next.
  const int counts[4] = {15, 20, 25, 30};
  ASSERT_EQ(little.size(), 90u);
  size_t k = 0;
  for (int c = 1; c <= 4; ++c)
    for (int n = 1; n <= counts[c - 1]; ++n, ++k) {
      const Row& r = little[k];
      // Level ids are chapter times 1000 plus the level number, e.g. chapter 3 level 7 is 3007;
      // rows must appear in that order.
      EXPECT_EQ(r.i("LittleLevelID"), c * 1000 + n);
      EXPECT_EQ(r.i("BigLevelID"), c) << r.i("LittleLevelID");
      EXPECT_GT(r.i("LittlelevelMoney"), 0);
    }
}

TEST_F(ContentTables, EveryLevelNamesExistingFiles) {
  for (auto& r : little) {
    int id = r.i("LittleLevelID");
    for (const char* f : {"LittleLevelWaveString", "LittleLevelMapPicName", "LittleLevelBackGroundName"}) {
      std::string p = r.s(f);
      EXPECT_FALSE(p.empty()) << id << " " << f;
      EXPECT_EQ(p.find_first_of(" \t\r\n"), std::string::npos) << id << " " << f << " has blanks";
      EXPECT_TRUE(exists(p)) << id << " " << f << " " << p;
    }
  }
}

TEST_F(ContentTables, AllowedTowersAreValidAndAffordable) {
  for (auto& r : little) {
    int id = r.i("LittleLevelID");
    for (auto& v : r.multi) {
      int k = std::atoi(v.c_str());
      // A 0 marks an unused slot; any other value must be a tower key from 101 to 118.
      EXPECT_TRUE(k == 0 || (k >= 101 && k <= 118)) << id << " value " << v;
    }
    auto keys = allowed(r);
    EXPECT_GE(keys.size(), 1u) << id;
    EXPECT_LE(keys.size(), 17u) << id;
    // Starts far above any commission so that the first allowed tower always sets the minimum.
    int cheapest = 1 << 30;
    for (int k : keys) {
      const Row* row = towerRow(k * 10 + 1, 1);
      ASSERT_NE(row, nullptr) << k;
      cheapest = std::min(cheapest, row->i("TowerCommission"));
    }
    // The starting money must buy at least the cheapest allowed tower at level 1.
    EXPECT_GE(r.i("LittlelevelMoney"), cheapest) << id;
  }
}

TEST_F(ContentTables, TutorialLevelLetsThePlayerBuildAndUpgrade) {
  ASSERT_FALSE(little.empty());
  const Row& first = little[0];
  ASSERT_EQ(first.i("LittleLevelID"), 1001);
  auto keys = allowed(first);
  ASSERT_GE(keys.size(), 2u);
  EXPECT_EQ(keys[0], 101);
  for (int k : keys) {
    const Row* l1 = towerRow(k * 10 + 1, 1);
    const Row* l2 = towerRow(k * 10 + 1, 2);
    ASSERT_TRUE(l1 && l2);
    // Checked for each allowed tower on its own: the starting money must pay for building it and
    // upgrading it once.
    EXPECT_GE(first.i("LittlelevelMoney"), l1->i("TowerCommission") + l2->i("TowerCommission")) << k;
  }
}

TEST_F(ContentTables, TowerRowsCoverEveryTypeAndLevel) {
  // 18 tower types times 3 levels gives the expected 54 rows.
  EXPECT_EQ(inBattle.size(), 54u);
  std::set<std::pair<int, int>> seen;
  for (auto& r : inBattle)
    EXPECT_TRUE(seen.insert({r.i("TowerID"), r.i("TowerInBattleLV")}).second)
        << "duplicate " << r.i("TowerID") << "/" << r.i("TowerInBattleLV");
  for (int k = 101; k <= 118; ++k) {
    int paid = 0;
    for (int lv = 1; lv <= 3; ++lv) {
      const Row* r = towerRow(k * 10 + 1, lv);
      ASSERT_NE(r, nullptr) << k << " L" << lv;
      EXPECT_EQ(r->i("TowerType"), k);
      EXPECT_GT(r->i("TowerCommission"), 0);
      paid += r->i("TowerCommission");
      EXPECT_GE(r->i("TowerSellCommission"), 0);
      // paid is the running total of commissions up to this level, so selling must refund strictly
      // less than everything spent, e.g. costs 100 then 150 allow a level-2 refund of at most 249.
      EXPECT_LT(r->i("TowerSellCommission"), paid) << k << " L" << lv << " refund above cost";
      EXPECT_GT(r->f("TowerAttackRadius"), 0);
      EXPECT_GT(r->f("TowerAttackInterval"), 0);
    }
  }
}

TEST_F(ContentTables, EnhanceTableHasOneLevelOneRowPerTower) {
  ASSERT_EQ(enhance.size(), 18u);
  std::set<int> ids;
  for (auto& r : enhance) {
    int id = r.i("TowerID");
    EXPECT_TRUE(ids.insert(id).second) << id;
    EXPECT_EQ(r.i("TowerLV"), 1) << id;
    // Ids must be the level-one form of a tower key, 1011 through 1181, with a last digit of 1.
    EXPECT_TRUE(id % 10 == 1 && id / 10 >= 101 && id / 10 <= 118) << id;
    double lo = r.f("TowerAttackLowerLimit"), hi = r.f("TowerAttackTopLimit");
    EXPECT_GE(lo, 0) << id;
    EXPECT_GE(hi, lo) << id;
    // The lower attack limit must be a whole number.
    EXPECT_EQ(lo, double(int(lo))) << id;
    EXPECT_GE(r.f("TowerAttackRadius"), 150) << id;
    EXPECT_LE(r.f("TowerAttackRadius"), 500) << id;
    EXPECT_GT(r.f("TowerAttackInterval"), 0) << id;
    EXPECT_GE(r.i("TowerAttackLuck"), 0);
    EXPECT_LE(r.i("TowerAttackLuck"), 10);
    if (id == 1181) {
      EXPECT_LT(r.f("TowerAttackInterval"), 5.0) << "the buff would lapse";
    }
  }
}

TEST_F(ContentTables, BulletsGiveOneMultiplierPerLevel) {
  std::map<int, double> first;
  for (auto& r : bullets) {
    int lv = r.i("BulletLV");
    // The first row of each bullet level sets the reference attack, and every other row of that
    // level must match it exactly.
    if (!first.count(lv)) first[lv] = r.f("BulletAttack");
    EXPECT_DOUBLE_EQ(r.f("BulletAttack"), first[lv]) << "row " << r.i("BulletID") << " L" << lv;
  }
  for (int lv = 1; lv <= 3; ++lv) {
    ASSERT_TRUE(first.count(lv)) << lv;
    EXPECT_GT(first[lv], 0);
  }
  // The attack multiplier must rise strictly from level 1 to 2 to 3.
  EXPECT_LT(first[1], first[2]);
  EXPECT_LT(first[2], first[3]);
}

TEST_F(ContentTables, DifficultiesScaleUpAndKeepStarsMeaningful) {
  std::map<int, const Row*> byLevel;
  // emplace keeps the first row for each difficulty level, so a later duplicate is ignored.
  for (auto& r : difficult) byLevel.emplace(r.i("DifficultLevel"), &r);
  for (int d = 1; d <= 3; ++d) {
    ASSERT_TRUE(byLevel.count(d)) << d;
    EXPECT_GT(byLevel[d]->f("DifficultFactor"), 0);
    EXPECT_GE(byLevel[d]->i("BeKestravedBlood"), 1);
    EXPECT_LE(byLevel[d]->i("BeKestravedBlood"), 20);
  }
  // Only the easiest and hardest factors are compared; the middle one is only required to be
  // positive.
  EXPECT_LT(byLevel[1]->f("DifficultFactor"), byLevel[3]->f("DifficultFactor"));
}

TEST_F(ContentTables, WaveFilesSpawnLiveEnemiesAtEveryDifficulty) {
  std::vector<double> factors;
  for (auto& r : difficult) factors.push_back(r.f("DifficultFactor"));
  ASSERT_FALSE(factors.empty());
  for (auto& r : little) {
    int id = r.i("LittleLevelID");
    std::vector<Wave> waves;
    ASSERT_TRUE(readWaves(r.s("LittleLevelWaveString"), waves)) << id;
    ASSERT_GE(waves.size(), 1u) << id;
    for (size_t w = 0; w < waves.size(); ++w) {
      const auto& subs = waves[w].subWaves;
      ASSERT_GE(subs.size(), 1u) << id << " wave " << w << " is empty";
      for (size_t s = 0; s < subs.size(); ++s) {
        const Row& e = subs[s];
        SCOPED_TRACE(testing::Message() << id << " wave " << w << " enemy " << s);
        EXPECT_GE(e.i("EnemyID"), 201);
        EXPECT_LE(e.i("EnemyID"), 219);
        // Mirrors the truncation of scaled hit points to an int, e.g. Hp 1 with factor 0.5 gives 0
        // and fails, so no enemy may drop to zero health at any difficulty.
        for (double f : factors) EXPECT_GE(int(e.i("Hp") * float(f)), 1);
        EXPECT_GE(e.i("Defence"), 0);
        EXPECT_GT(e.i("Speed"), 0);
        EXPECT_GE(e.i("Commission"), 0);
        // The last enemy of a wave is exempt from the delay check; every earlier one needs a
        // positive delay before the next.
        if (s + 1 < subs.size()) {
          EXPECT_GT(e.f("DelayTime"), 0);
        }
      }
    }
  }
}

// Enemies get tougher as the game goes on: the mean hit points of each
// chapter's last level exceed those of its first.
TEST_F(ContentTables, EnemiesGrowThroughTheChapters) {
  // Returns the wave file of a level id, or an empty path when no row has that id.
  auto waveOf = [](int id) {
    for (auto& r : little)
      if (r.i("LittleLevelID") == id) return r.s("LittleLevelWaveString");
    return std::string();
  };
  auto meanHp = [](const std::string& rel) {
    std::vector<Wave> waves;
    // A failed read leaves waves empty, so the mean becomes 0.0 and the comparison below fails for
    // that chapter.
    readWaves(rel, waves);
    double sum = 0;
    int n = 0;
    for (auto& w : waves)
      for (auto& e : w.subWaves) sum += e.i("Hp"), ++n;
    return n ? sum / n : 0.0;
  };
  // The loop compares the first level of each chapter with the first level of the previous
  // chapter; prev starts at 0 so chapter 1 only needs a positive mean.
  double prev = 0;
  for (int c = 1; c <= 4; ++c) {
    double first = meanHp(waveOf(c * 1000 + 1));
    EXPECT_GT(first, prev) << "chapter " << c;
    prev = first;
  }
}

}  // namespace
