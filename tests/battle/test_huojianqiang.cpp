// Tower 101: the stone is armed at the start of a throw and launched at the throw's frame
// event, where the timer is reset; no throw while the throw plays; a target dead or gone
// before the event gets nothing; a sale or an upgrade during a throw leaks no stone.
#include "BulletHuoJianQiang.h"
#include "ProjectileTestSupport.h"
#include "TowerHuoJianQiang.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

class HuoJianQiangTest : public ProjectileTowerTest {
  protected:
    void SetUp() override {
        ProjectileTowerTest::SetUp();
        tower = dynamic_cast<TowerHuoJianQiang*>(buildAimed(101, 1011));
        ASSERT_NE(nullptr, tower);
    }
    // Steps until a throw has started (a stone is armed); its frame, or -1.
    int stepUntilThrow(int limit = 20) {
        for (int i = 0; i < limit; ++i) {
            step();
            if (tower->getPendingBullet())
                return towersFrame();
        }
        return -1;
    }
    CCArmature* firing() { return dynamic_cast<CCArmature*>(tower->getSecondSprite()); }

    TowerHuoJianQiang* tower = nullptr;
};

TEST_F(HuoJianQiangTest, DisplayOfLevelOne) {
    CCNode* body = tower->getTowerSprite();
    EXPECT_FLOAT_EQ(1.8f, body->getScale());
    EXPECT_FLOAT_EQ(0.4f, body->getAnchorPoint().x);
    ASSERT_NE(nullptr, firing());
    EXPECT_EQ("AnimTTrebu1", firing()->getName());
    EXPECT_FALSE(firing()->isVisible());
    EXPECT_FLOAT_EQ(0.4f, firing()->getAnchorPoint().x);
    EXPECT_FLOAT_EQ(90.0f, tower->getRotation());
    EXPECT_EQ(nullptr, tower->getBaseSprite());
}

TEST_F(HuoJianQiangTest, TheStoneLeavesOnlyAtTheThrowsFrameEventWhereTheTimerIsReset) {
    TestEnemy* enemy = addBoxedEnemy(target(), 100);
    SimpleAudioEngine::startRecording();
    ASSERT_GT(stepUntilThrow(), 0);
    BulletHuoJianQiang* stone = tower->getPendingBullet();
    EXPECT_EQ(1, soundCount("music/tower/toushi.mp3")); // at the arming
    EXPECT_EQ(1011, stone->getBulletType());
    EXPECT_EQ(1000, stone->getSpeed());
    EXPECT_EQ(enemy, stone->getTarget());
    EXPECT_TRUE(firing()->getAnimation()->isPlaying());
    EXPECT_FALSE(tower->getTowerSprite()->isVisible());
    // Not launched and the timer still running until the event.
    EXPECT_EQ(0u, scene->getBullets()->count());
    EXPECT_GT(tower->getAttackTimer(), tower->getAttackInterval());

    // No second throw while the first plays, whatever the timer says.
    int frames = 0;
    while (scene->getBullets()->count() == 0 && frames < 60) {
        EXPECT_EQ(stone, tower->getPendingBullet());
        step();
        ++frames;
    }
    ASSERT_EQ(1u, scene->getBullets()->count());
    EXPECT_EQ(stone, scene->getBullets()->objectAtIndex(0));
    EXPECT_EQ(nullptr, tower->getPendingBullet());
    EXPECT_EQ(scene->getTopBulletLayer(), stone->getParent());
    EXPECT_LE(tower->getAttackTimer(), kDt); // reset at the event
    EXPECT_TRUE(tower->getTowerSprite()->isVisible());
    EXPECT_FALSE(firing()->isVisible());
    EXPECT_EQ(1, soundCount("music/tower/toushi.mp3"));

    tower->setAttackInterval(1000.0f); // one throw only
    step(40);
    EXPECT_EQ(1000 - shippedTopLimit(1011), enemy->getHp());
    EXPECT_EQ(1, armaturesNamed(enemy, "AnimTTrebuFire"));
    EXPECT_EQ(0u, scene->getBullets()->count());
}

TEST_F(HuoJianQiangTest, ATargetDeadBeforeTheEventGetsNoStoneAndTheIntervalStartsAgain) {
    TestEnemy* enemy = addBoxedEnemy(target(), 100);
    ASSERT_GT(stepUntilThrow(), 0);
    BulletHuoJianQiang* stone = tower->getPendingBullet();
    stone->retain();
    enemy->setHp(0);
    int frames = 0;
    while (tower->getPendingBullet() && frames < 60) {
        step();
        ++frames;
    }
    EXPECT_EQ(nullptr, tower->getPendingBullet());
    EXPECT_EQ(0u, scene->getBullets()->count());
    EXPECT_EQ(nullptr, stone->getParent());
    EXPECT_EQ(1u, stone->retainCount()); // only this test holds it
    EXPECT_LT(tower->getAttackTimer(), tower->getAttackInterval());
    stone->release();
}

TEST_F(HuoJianQiangTest, ATargetRemovedBeforeTheEventIsForgottenByTheArmedStone) {
    TestEnemy* enemy = addBoxedEnemy(target(), 100);
    ASSERT_GT(stepUntilThrow(), 0);
    BulletHuoJianQiang* stone = tower->getPendingBullet();
    removeFromBattle(enemy); // freed with the next pool drain
    EXPECT_EQ(nullptr, stone->getTarget());
    EXPECT_EQ(nullptr, tower->getTarget());
    step(60);
    EXPECT_EQ(nullptr, tower->getPendingBullet());
    EXPECT_EQ(0u, scene->getBullets()->count());
}

TEST_F(HuoJianQiangTest, AnUpgradeDuringAThrowLeaksNoStone) {
    addBoxedEnemy(target(), 100);
    unsigned int before = CCObject::liveObjectCountOf<BulletHuoJianQiang>();
    ASSERT_GT(stepUntilThrow(), 0);
    BulletHuoJianQiang* first = tower->getPendingBullet();
    first->retain();
    // The new level's armature replaces the playing one: that throw's event never comes.
    tower->showUpgrade();
    tower->setAttackRadius(500);
    EXPECT_EQ(first, tower->getPendingBullet());
    tower->setAttackTimer(100);
    step();
    // The next throw drops the stone that was never launched.
    ASSERT_NE(nullptr, tower->getPendingBullet());
    EXPECT_NE(first, tower->getPendingBullet());
    EXPECT_EQ(2, tower->getPendingBullet()->getLevel());
    EXPECT_EQ(1u, first->retainCount());
    first->release();
    step(80);
    EXPECT_EQ(before, CCObject::liveObjectCountOf<BulletHuoJianQiang>());
}

TEST_F(HuoJianQiangTest, ASaleDuringAThrowLeaksNoStoneAndThrowsNothing) {
    addBoxedEnemy(target(), 100);
    unsigned int before = CCObject::liveObjectCountOf<BulletHuoJianQiang>();
    ASSERT_GT(stepUntilThrow(), 0);
    tower->showRemoveEffect();
    step(120); // the smoke's event removes the tower
    EXPECT_EQ(0u, scene->getTowers()->count());
    EXPECT_EQ(0u, scene->getBullets()->count());
    EXPECT_EQ(before, CCObject::liveObjectCountOf<BulletHuoJianQiang>());
    EXPECT_EQ(0u, CCObject::liveObjectCountOf<TowerHuoJianQiang>());
}

TEST_F(HuoJianQiangTest, ThrowsAtEveryLevelWithTheLevelsArt) {
    for (int level = 2; level <= 3; ++level) {
        tower->showUpgrade();
        EXPECT_EQ(std::string("AnimTTrebu") + std::to_string(level), firing()->getName()) << level;
    }
    tower->setAttackRadius(500);
    addBoxedEnemy(target(), 100);
    ASSERT_GT(stepUntilThrow(), 0);
    EXPECT_EQ(2000, tower->getPendingBullet()->getSpeed());
    EXPECT_EQ(3, tower->getPendingBullet()->getLevel());
}
