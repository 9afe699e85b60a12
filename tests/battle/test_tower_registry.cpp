// The tower registry: keys, the first registration wins, and the creators survive linking.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "TestSupport.h"
#include "Tower.h"
#include "TowerFactory.h"
#include "TowerFengHuoLun.h"
#include "TowerHuangJinSheng.h"
#include "TowerHuoJianQiang.h"
#include "TowerJinGangZhuo.h"
#include "TowerJinGuBang.h"
#include "TowerJinNao.h"
#include "TowerJiuChiDingPa.h"
#include "TowerJuBaoPen.h"
#include "TowerLeiGongChui.h"
#include "TowerLianDanLu.h"
#include "TowerLingLongBaoTa.h"
#include "TowerRiYueLun.h"
#include "TowerTaiYinBaJiaoShan.h"
#include "TowerYinYangErQiPing.h"
#include "TowerYuJingPing.h"
#include "TowerYueYaChan.h"
#include "TowerZhaoYaoJing.h"
#include "TowerZiQingBaoJian.h"

namespace {

// A tower of base behaviour, for a second creator of a key. Only this test program
// registers it.
class PlaceholderTower : public Tower {
  public:
    // CREATE_FUNC supplies the static create that the creator calls; attack does nothing, so this
    // tower never fires.
    CREATE_FUNC(PlaceholderTower);
    void attack(float) override {}
};

// Hands out a PlaceholderTower for whatever key it is registered under.
class OtherCreator : public TowerCreator {
  public:
    Tower* create() const override { return PlaceholderTower::create(); }
};

} // namespace

class TowerRegistryTest : public EngineTest {};

// 100 and 119 lie just outside the registered range 101 to 118, and 0 is not a key; createTower
// gives null for each.
TEST_F(TowerRegistryTest, UnknownKeysGiveNoTower) {
    EXPECT_EQ(nullptr, TowerFactory::sharedTowerFactory()->createTower(100));
    EXPECT_EQ(nullptr, TowerFactory::sharedTowerFactory()->createTower(119));
    EXPECT_EQ(nullptr, TowerFactory::sharedTowerFactory()->createTower(0));
}

// A factory-made tower carries its key but no type (-1) and level 0 until the scene's addTower
// sets it up; attack type 4 and factor 1.0 are its starting values.
TEST_F(TowerRegistryTest, GlueTowerComesFromTheGameLibraryWithItsKeyAndNoTypeYet) {
    Tower* tower = TowerFactory::sharedTowerFactory()->createTower(102);
    ASSERT_NE(nullptr, tower);
    EXPECT_NE(nullptr, dynamic_cast<TowerYuJingPing*>(tower));
    EXPECT_EQ(102, tower->getTowerKey());
    EXPECT_EQ(-1, tower->getTowerType());
    EXPECT_EQ(0, tower->getLevel());
    EXPECT_FLOAT_EQ(100000.0f, tower->getAttackInterval());
    EXPECT_FLOAT_EQ(1.0f, tower->getAttackFactor());
    EXPECT_EQ(4, tower->getAttackType());
}

TEST_F(TowerRegistryTest, SecondRegistrationOfAKeyIsIgnored) {
    // Static, so the pointer handed to the factory stays valid after this test returns; the
    // registration under 150 below keeps using it.
    static OtherCreator other;
    // registerCreator returns false for a taken key, and createTower still gives the original
    // class.
    EXPECT_FALSE(TowerFactory::sharedTowerFactory()->registerCreator(102, &other));
    Tower* tower = TowerFactory::sharedTowerFactory()->createTower(102);
    ASSERT_NE(nullptr, tower);
    EXPECT_NE(nullptr, dynamic_cast<TowerYuJingPing*>(tower));
    // A new key is taken.
    EXPECT_TRUE(TowerFactory::sharedTowerFactory()->registerCreator(150, &other));
    EXPECT_NE(nullptr, TowerFactory::sharedTowerFactory()->createTower(150));
}

TEST_F(TowerRegistryTest, EveryTowerKeyResolves) {
    // All eighteen keys from 101 to 118 inclusive.
    for (int key = 101; key <= 118; ++key) {
        Tower* tower = TowerFactory::sharedTowerFactory()->createTower(key);
        ASSERT_NE(nullptr, tower) << "key " << key;
        EXPECT_EQ(key, tower->getTowerKey());
    }
}

// Every key makes its own type's class (no test placeholder is registered any more).
TEST_F(TowerRegistryTest, EveryKeyMakesItsOwnClass) {
    // Each row pairs a key with a check of the tower's class; a lambda without captures converts
    // to this function pointer.
    typedef bool (*IsClass)(Tower*);
    struct Row {
        int key;
        IsClass isClass;
    };
// Expands to a lambda that is true when dynamic_cast to T succeeds.
#define TS_IS(T) [](Tower* t) { return dynamic_cast<T*>(t) != nullptr; }
    const Row rows[] = {
        {101, TS_IS(TowerHuoJianQiang)},   {102, TS_IS(TowerYuJingPing)},      {103, TS_IS(TowerJinGuBang)},
        {104, TS_IS(TowerJinGangZhuo)},    {105, TS_IS(TowerHuangJinSheng)},   {106, TS_IS(TowerJiuChiDingPa)},
        {107, TS_IS(TowerZhaoYaoJing)},    {108, TS_IS(TowerZiQingBaoJian)},   {109, TS_IS(TowerFengHuoLun)},
        {110, TS_IS(TowerYueYaChan)},      {111, TS_IS(TowerLianDanLu)},       {112, TS_IS(TowerJinNao)},
        {113, TS_IS(TowerLeiGongChui)},    {114, TS_IS(TowerTaiYinBaJiaoShan)}, {115, TS_IS(TowerJuBaoPen)},
        {116, TS_IS(TowerRiYueLun)},       {117, TS_IS(TowerYinYangErQiPing)}, {118, TS_IS(TowerLingLongBaoTa)},
    };
#undef TS_IS
    for (const Row& row : rows) {
        Tower* tower = TowerFactory::sharedTowerFactory()->createTower(row.key);
        ASSERT_NE(nullptr, tower) << "key " << row.key;
        EXPECT_TRUE(row.isClass(tower)) << "key " << row.key;
        // A type is set only by the scene's addTower.
        EXPECT_EQ(-1, tower->getTowerType()) << "key " << row.key;
    }
}

// Each key's creator bears its documented class name (106's with a lower-case first letter).
TEST_F(TowerRegistryTest, EveryCreatorBearsItsName) {
    const struct {
        int key;
        const char* name;
    } rows[] = {
        {101, "TowerCreatorHuoJianQiang"},  {102, "TowerCreatorYuJingPing"},       {103, "TowerCreatorJinGuBang"},
        {104, "TowerCreatorJinGangZhuo"},   {105, "TowerCreatorHuangJinSheng"},    {106, "towerCreatorJiuChiDingPa"},
        {107, "TowerCreatorZhaoYaoJing"},   {108, "TowerCreatorZiQingBaoJian"},    {109, "TowerCreatorFengHuoLun"},
        {110, "TowerCreatorYueYaChan"},     {111, "TowerCreatorLianDanLu"},        {112, "TowerCreatorJinNao"},
        {113, "TowerCreatorLeiGongChui"},   {114, "TowerCreatorTaiYinBaJiaoShan"}, {115, "TowerCreatorJuBaoPen"},
        {116, "TowerCreatorRiYueLun"},      {117, "TowerCreatorYinYangErQiPing"},  {118, "TowerCreatorLingLongBaoTa"},
    };
    for (const auto& row : rows) {
        const TowerCreator* creator = TowerFactory::sharedTowerFactory()->creatorFor(row.key);
        ASSERT_NE(nullptr, creator) << "key " << row.key;
        int status = 0;
        // typeid on the dereferenced pointer gives the creator's dynamic type, and __cxa_demangle
        // turns its mangled name into source form, with status 0 meaning success.
        char* demangled = abi::__cxa_demangle(typeid(*creator).name(), nullptr, nullptr, &status);
        ASSERT_EQ(0, status) << "key " << row.key;
        // The demangled buffer comes from malloc, hence std::free; a creator declared inside a
        // namespace would carry the namespace prefix and fail the comparison.
        std::string name(demangled);
        std::free(demangled);
        EXPECT_EQ(row.name, name) << "key " << row.key;
    }
    // No creator is registered for 119.
    EXPECT_EQ(nullptr, TowerFactory::sharedTowerFactory()->creatorFor(119));
}
