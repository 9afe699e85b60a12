// Every enemy and tower type that registers itself in the sources must be reachable from a
// program that links the game code the way the game program does (the creators are static
// objects that a static library link would drop).
#include <dirent.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "Enemy.h"
#include "EnemyFactory.h"
#include "TestSupport.h"
#include "TowerFactory.h"

namespace {
// The keys registered by the .cpp files of one source folder, found with `pattern` (its first
// group is the key).
std::set<int> registeredKeys(const std::string& folder, const std::regex& pattern) {
    std::set<int> keys;
    std::string dir = std::string(TS_SOURCE_ROOT) + "/" + folder;
    DIR* d = opendir(dir.c_str());
    if (!d) return keys;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".cpp") != 0) continue;
        std::ifstream in(dir + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), pattern), end; it != end; ++it) {
            keys.insert(std::stoi((*it)[1].str()));
        }
    }
    closedir(d);
    return keys;
}
}  // namespace

class RegistryTest : public EngineTest {};

TEST_F(RegistryTest, EveryEnemyTypeInTheSourcesResolves) {
    std::set<int> keys = registeredKeys("src/battle/enemies", std::regex(R"(registerCreator\(\s*(\d+)\s*,)"));
    for (int key : keys) {
        EXPECT_GE(key, 201);
        EXPECT_LE(key, 219);
        Enemy* enemy = EnemyFactory::sharedEnemyFactory()->createEnemy(key);
        ASSERT_NE(enemy, nullptr) << "enemy key " << key;
        EXPECT_EQ(enemy->getEnemyKey(), key);
    }
    RecordProperty("enemyKeys", (int)keys.size());
}

TEST_F(RegistryTest, EveryTowerTypeInTheSourcesResolves) {
    std::set<int> keys =
        registeredKeys("src/battle/towers", std::regex(R"(TS_REGISTER_TOWER\(\s*\w+\s*,\s*\w+\s*,\s*(\d+)\s*\))"));
    for (int key : keys) {
        EXPECT_GE(key, 101);
        EXPECT_LE(key, 118);
        EXPECT_TRUE(TowerFactory::sharedTowerFactory()->hasCreator(key)) << "tower key " << key;
    }
    RecordProperty("towerKeys", (int)keys.size());
}
