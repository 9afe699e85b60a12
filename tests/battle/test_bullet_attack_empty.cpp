// The attack formula with an empty bullet table: BulletAttack 1.0, with one log line.
#include <gtest/gtest.h>

#include "BattleRandom.h"
#include "Bullet.h"
#include "BulletLevelManager.h"
#include "TestSupport.h"

namespace {
// Returns 2^30, the half roll, so the share is 0.5: with BulletAttack 1.0, limits 10 and 20 give
// 10 + 0.5 x 10 = 15.
int halfRoll() {
    return 1073741824;
}
} // namespace

class EmptyBulletTableTest : public EngineTest {};

TEST_F(EmptyBulletTableTest, LimitsAreTakenAsTheyStandAndTheGapIsLoggedOnce) {
    ASSERT_EQ(0, BulletLevelManager::sharedBulletLevelManager()->getBulletLevelCount());
    BattleRandom::setRollFunction(halfRoll);
    cc::TestHooks::startCapturingLog();
    Bullet* b = new Bullet();
    b->init();
    b->autorelease();
    b->setLevel(1);
    b->setAttackLowerLimit(10);
    b->setAttackTopLimit(20);
    EXPECT_EQ(15, b->calculateAttack());
    // Level 3 has no row either, so the value is still 15, and factor 2.0 doubles it to 30.
    b->setLevel(3);
    b->setAttackFactor(2.0f);
    EXPECT_EQ(30, b->calculateAttack());
    int lines = 0;
    for (const std::string& line : cc::TestHooks::capturedLog()) {
        if (line.find("bullet table is empty") != std::string::npos)
            ++lines;
    }
    // Two calculations over the empty table produce a single log line.
    EXPECT_EQ(1, lines);
    BattleRandom::setRollFunction(nullptr);
}
