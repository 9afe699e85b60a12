// The support tower's bonus in a bullet's damage, on a beam tower whose enhance row is
// lo = hi = 10 with no luck: 10 without the bonus, (int)(10 x 1.2) = 12 with it. The row is
// changed for this program only (the tables live once per process).
#include "BulletJinGuBang.h"
#include "GeometryTestSupport.h"
#include "TowerEnhanceLevel.h"
#include "TowerJinGuBang.h"
#include "TowerLevelManager.h"
#include "TowerLingLongBaoTa.h"

USING_NS_CC;

class SupportBonusDamageTest : public GeometryTowersTest {
  protected:
    void SetUp() override {
        GeometryTowersTest::SetUp();
        row = TowerLevelManager::sharedTowerLevelManager()->findTowerEnhanceLevel(1031, 1);
        ASSERT_NE(nullptr, row);
        saved = {row->getTowerAttackLowerLimit(), row->getTowerAttackTopLimit(),
                 (float)row->getTowerAttackLuck()};
        row->setTowerAttackLowerLimit(10);
        row->setTowerAttackTopLimit(10);
        row->setTowerAttackLuck(0);
    }
    void TearDown() override {
        if (row) {
            row->setTowerAttackLowerLimit(saved[0]);
            row->setTowerAttackTopLimit(saved[1]);
            row->setTowerAttackLuck((int)saved[2]);
        }
        GeometryTowersTest::TearDown();
    }
    TowerEnhanceLevel* row = nullptr;
    std::vector<float> saved;
};

TEST_F(SupportBonusDamageTest, TheBeamDealsTenThenTwelveUnderTheBonus) {
    Tower* pagoda = buildAt(118, 1181, CCPoint(500, 500));
    TowerJinGuBang* beam = dynamic_cast<TowerJinGuBang*>(buildAt(103, 1031, CCPoint(500, 300)));
    ASSERT_NE(nullptr, pagoda);
    ASSERT_NE(nullptr, beam);
    beam->getTowerSprite()->setRotation(90);
    // On the beam's line; the pagoda's range (260) does not reach its box.
    TestEnemy* onBeam = addEnemy(CCPoint(830, 300), 5);
    for (int i = 0; i < 40 && hurtOf(onBeam) == 0; ++i)
        step();
    EXPECT_EQ(10, hurtOf(onBeam));
    EXPECT_FLOAT_EQ(1.0f, beam->getAttackFactor());
    EXPECT_EQ(0u, bulletsOf<BulletJinGuBang>().size());

    // An enemy for the pagoda, out of the beam tower's range.
    addEnemy(CCPoint(400, 750), 10);
    for (int i = 0; i < 40 && beam->getAttackFactor() != 1.2f; ++i)
        step();
    ASSERT_FLOAT_EQ(1.2f, beam->getAttackFactor());
    beam->setAttackTimer(100);
    for (int i = 0; i < 40 && hurtOf(onBeam) == 10; ++i)
        step();
    EXPECT_EQ(10 + 12, hurtOf(onBeam));
}
