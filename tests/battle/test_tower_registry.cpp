// The tower registry: keys, the first registration wins, and the creators survive linking.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "Tower.h"
#include "TowerFactory.h"
#include "TowerYuJingPing.h"

namespace {

// A tower of base behaviour for the keys whose real types are not written yet. Only this
// test program registers it.
class PlaceholderTower : public Tower {
  public:
    CREATE_FUNC(PlaceholderTower);
    void readyToAttack() override { setAttackTimer(getAttackInterval()); }
    AttackableInterface* findTarget() override { return findStandardTarget(); }
    void updateAttackTimer(float dt) override { updateStandardTimer(dt); }
    void attack(float) override {}
};

class PlaceholderCreator : public TowerCreator {
  public:
    explicit PlaceholderCreator(int key) { TowerFactory::sharedTowerFactory()->registerCreator(key, this); }
    Tower* create() const override { return PlaceholderTower::create(); }
};

// Keys still without their own type. Delete a key here when its type arrives.
PlaceholderCreator s_placeholders[] = {
    PlaceholderCreator(101), PlaceholderCreator(103), PlaceholderCreator(104), PlaceholderCreator(105),
    PlaceholderCreator(106), PlaceholderCreator(107), PlaceholderCreator(108), PlaceholderCreator(109),
    PlaceholderCreator(110), PlaceholderCreator(111), PlaceholderCreator(112), PlaceholderCreator(113),
    PlaceholderCreator(114), PlaceholderCreator(115), PlaceholderCreator(116), PlaceholderCreator(117),
    PlaceholderCreator(118),
};

class OtherCreator : public TowerCreator {
  public:
    Tower* create() const override { return PlaceholderTower::create(); }
};

} // namespace

class TowerRegistryTest : public EngineTest {};

TEST_F(TowerRegistryTest, UnknownKeysGiveNoTower) {
    EXPECT_EQ(nullptr, TowerFactory::sharedTowerFactory()->createTower(100));
    EXPECT_EQ(nullptr, TowerFactory::sharedTowerFactory()->createTower(119));
    EXPECT_EQ(nullptr, TowerFactory::sharedTowerFactory()->createTower(0));
}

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
    static OtherCreator other;
    EXPECT_FALSE(TowerFactory::sharedTowerFactory()->registerCreator(102, &other));
    Tower* tower = TowerFactory::sharedTowerFactory()->createTower(102);
    ASSERT_NE(nullptr, tower);
    EXPECT_NE(nullptr, dynamic_cast<TowerYuJingPing*>(tower));
    // A new key is taken.
    EXPECT_TRUE(TowerFactory::sharedTowerFactory()->registerCreator(150, &other));
    EXPECT_NE(nullptr, TowerFactory::sharedTowerFactory()->createTower(150));
}

TEST_F(TowerRegistryTest, EveryTowerKeyResolves) {
    for (int key = 101; key <= 118; ++key) {
        Tower* tower = TowerFactory::sharedTowerFactory()->createTower(key);
        ASSERT_NE(nullptr, tower) << "key " << key;
        EXPECT_EQ(key, tower->getTowerKey());
    }
}
