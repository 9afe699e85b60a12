// Tower 110 and its pulse: the unscaled delay, the circle of the range at the shot, the
// hurt of everything inside at the burst's event, the stun roll and its durations.
#include "BulletEffectDizzy.h"
#include "BulletYueYaChan.h"
#include "GeometryTestSupport.h"
#include "TowerYueYaChan.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

namespace {
// lo 18, hi 26, luck 1, r 0.5: (int)(18 + 0.6f x 8) = 22.
const int kPulseHit = 22;

// Returns the first armature child of node with that name, or null. The tests use it to detect the
// burst and the hit effects.
CCArmature* childArmature(CCNode* node, const char* name) {
    CCObject* obj = NULL;
    CCARRAY_FOREACH(node->getChildren(), obj) {
        CCArmature* a = dynamic_cast<CCArmature*>(obj);
        if (a && a->getName() == name)
            return a;
    }
    return nullptr;
}

// Counts the stun effects held by the enemy.
int stunsOf(Enemy* enemy) {
    return effectsOfClass<BulletEffectDizzy>(enemy->getEffects());
}
} // namespace

class PulseTowerTest : public GeometryTowersTest {
  protected:
    void SetUp() override {
        GeometryTowersTest::SetUp();
        tower = dynamic_cast<TowerYueYaChan*>(buildAt(110, 1101, CCPoint(500, 500)));
        ASSERT_NE(nullptr, tower);
        tower->getTowerSprite()->setRotation(90);
    }
    // Fires once, then pushes the timer far back so no second pulse enters the case. Returns the
    // first pulse, or null.
    BulletYueYaChan* fireOnce() {
        shotFrame = stepUntilBullet(10);
        EXPECT_GT(shotFrame, 0);
        std::vector<BulletYueYaChan*> pulses = bulletsOf<BulletYueYaChan>();
        // One pulse is enough for each case.
        tower->setAttackTimer(-1.0e6f);
        return pulses.empty() ? nullptr : pulses[0];
    }
    TowerYueYaChan* tower = nullptr;
    int shotFrame = -1;
};

TEST_F(PulseTowerTest, ThePulseSitsOnTheTowerAndBurstsOnFrameEightAtBothSpeeds) {
    EXPECT_NE(nullptr, dynamic_cast<TowerYueYaChan*>(TowerFactory::sharedTowerFactory()->createTower(110)));
    EXPECT_EQ("AnimTElector1", static_cast<CCArmature*>(tower->getSecondSprite())->getName());
    // The same shot runs at normal and then double game speed; the burst must appear on shotFrame
    // + 8 both times.
    for (int speed = 1; speed <= 2; ++speed) {
        if (speed == 2)
            scene->setGameSpeed(1.0f, 2.0f);
        TestEnemy* target = addEnemy(CCPoint(600, 500), 10);
        tower->clearTarget();
        tower->setAttackTimer(100);
        SimpleAudioEngine::startRecording();
        BulletYueYaChan* pulse = fireOnce();
        ASSERT_NE(nullptr, pulse);
        EXPECT_EQ(1101, pulse->getBulletType());
        // The radius is the tower's range of 240; 0.25 is the level 1 stun chance.
        EXPECT_EQ(240, pulse->getRadius());
        EXPECT_FLOAT_EQ(0.25f, pulse->getStunChance());
        EXPECT_EQ(target, pulse->getTarget());
        // The pulse sits on the tower's own position, not on the target at (600, 500).
        EXPECT_EQ(CCPoint(500, 500), pulse->getPosition());
        EXPECT_EQ(scene->getTopBulletLayer(), pulse->getParent());
        EXPECT_EQ(1, SimpleAudioEngine::countCalls("playEffect", soundPath("music/tower/bolanggu.mp3")));
        int burst = -1;
        // Steps for up to 20 frames until the burst armature appears on the pulse, recording that
        // frame.
        for (int i = 0; i < 20 && burst < 0; ++i) {
            step();
            if (childArmature(pulse, "AnimEElector"))
                burst = towersFrame();
        }
        EXPECT_EQ(shotFrame + 8, burst) << "speed " << speed;
        // When the burst appears, the pulse's own node is hidden and nothing has been hurt yet;
        // the hurt comes later, before the bullet ends.
        EXPECT_FALSE(pulse->getBulletNode()->isVisible());
        EXPECT_EQ(0, hurtOf(target));
        ASSERT_GT(stepUntilNoBullet(60), 0);
        EXPECT_EQ(kPulseHit, hurtOf(target));
        scene->removeEnemy(target);
    }
}

TEST_F(PulseTowerTest, EverythingInTheShotsCircleAtTheEventIsHurtTreasuresWithoutStun) {
    // Attack, defence and stun draws of the two enemies hit (stun roll 0: a stun), then the
    // treasure's attack.
    ScriptedRolls::use({kHalfRoll, kHalfRoll, 0, kHalfRoll, kHalfRoll, 0, kHalfRoll});
    TestEnemy* target = addEnemy(CCPoint(600, 500), 10);
    TestEnemy* leaving = addEnemy(CCPoint(500, 650), 50);
    // The box spans x 745 to 785. Its nearest point to (500, 500) is (745, 500), 245 away, past
    // the radius of 240.
    TestEnemy* outside = addEnemyWithBox(CCRect(745, 400, 40, 40), 60); // 5 beyond the circle
    CountingTreasure* treasure = addTreasure(CCPoint(400, 400));
    CountingTreasure* destroyed = addTreasure(CCPoint(400, 600));
    destroyed->setHp(0);
    BulletYueYaChan* pulse = fireOnce();
    ASSERT_NE(nullptr, pulse);
    // The range at the shot counts, and where the targets stand at the event.
    tower->setAttackRadius(1000);
    leaving->setPosition(CCPoint(1500, 1000));
    TestEnemy* comer = addEnemy(CCPoint(380, 500), 70);
    ASSERT_GT(stepUntilNoBullet(60), 0);
    EXPECT_EQ(kPulseHit, hurtOf(target));
    EXPECT_EQ(kPulseHit, hurtOf(comer));
    EXPECT_EQ(0, hurtOf(leaving));
    EXPECT_EQ(0, hurtOf(outside));
    ASSERT_EQ(1u, treasure->hurts.size());
    EXPECT_EQ(kPulseHit, treasure->hurts[0]);
    // The treasure gets no stun and no hit effect; it uses only the seventh draw, for its attack.
    EXPECT_EQ(0, treasure->statusEffects);
    EXPECT_EQ(0, treasure->hitEffects);
    EXPECT_TRUE(destroyed->hurts.empty());
    // Electricity on each enemy hit, and the stun.
    EXPECT_NE(nullptr, childArmature(target, "AnimTDrumTXElectricity"));
    ASSERT_NE(nullptr, target->getStatusEffect());
    EXPECT_EQ("AnimTDrumTXDizzy", target->getStatusEffect()->getName());
    // The stun draw of 0 stuns both enemies that were hit.
    EXPECT_EQ(1, stunsOf(target));
    EXPECT_EQ(1, stunsOf(comer));
}

TEST_F(PulseTowerTest, StunBoundaryDurationsAndRollOrderPerLevel) {
    struct Case {
        int level;
        int roll; // the third draw
        bool stun;
        float duration;
    };
    // Each level is tried at its chance and at one step above it; the first of each pair stuns and
    // the second does not.
    const Case cases[] = {
        {1, 536870912, true, 0.5f},   // 0.25 x 2^31: 25 <= 25
        {1, 558345748, false, 0.5f},  // 0.26 x 2^31: 26
        {2, 858993459, true, 0.7f},   // 40 <= 40
        {2, 880468295, false, 0.7f},  // 41
        {3, 1073741824, true, 0.8f},  // 50 <= 50
        {3, 1095216660, false, 0.8f}, // 51
    };
    for (const Case& c : cases) {
        // Upgrades carry over from case to case; the loop only raises the level.
        while (tower->getLevel() < c.level)
            tower->showUpgrade();
        TestEnemy* enemy = addEnemy(CCPoint(600, 500), 10);
        tower->clearTarget();
        tower->setAttackTimer(100);
        BulletYueYaChan* pulse = fireOnce();
        ASSERT_NE(nullptr, pulse);
        EXPECT_FLOAT_EQ(BulletYueYaChan::stunChanceForLevel(c.level), pulse->getStunChance());
        // The rolls are scripted after the shot because only the hit draws them: attack, defence,
        // then stun. The fourth value stays unused, as draws() == 3 checks.
        ScriptedRolls::use({kHalfRoll, kHalfRoll, c.roll, kHalfRoll});
        ASSERT_GT(stepUntilNoBullet(60), 0);
        EXPECT_EQ(3, ScriptedRolls::draws()) << c.level << " " << c.roll;
        ASSERT_EQ(c.stun ? 1 : 0, stunsOf(enemy)) << c.level << " " << c.roll;
        if (c.stun) {
            BulletEffectDizzy* stun = static_cast<BulletEffectDizzy*>(enemy->getEffects()->objectAtIndex(0));
            EXPECT_EQ(3, stun->getEffectType());
            EXPECT_EQ(enemy, stun->getTarget());
            // Stepped once by the enemy's tick at most.
            EXPECT_NEAR(c.duration, stun->getDuration(), 0.05f) << c.level;
            EXPECT_LE(stun->getDuration(), c.duration);
        } else {
            // A failed stun roll leaves no status effect.
            EXPECT_EQ(nullptr, enemy->getStatusEffect());
        }
        scene->removeEnemy(enemy);
    }
}

TEST_F(PulseTowerTest, ASecondStunMergesIntoTheHeldOne) {
    ScriptedRolls::use({kHalfRoll, kHalfRoll, 0});
    TestEnemy* enemy = addEnemy(CCPoint(600, 500), 10);
    ASSERT_NE(nullptr, fireOnce());
    ASSERT_GT(stepUntilNoBullet(60), 0);
    ASSERT_EQ(1, stunsOf(enemy));
    tower->clearTarget();
    tower->setAttackTimer(100);
    ASSERT_NE(nullptr, fireOnce());
    ASSERT_GT(stepUntilNoBullet(60), 0);
    // The second pulse does not add a second stun effect; the enemy still holds one.
    EXPECT_EQ(1, stunsOf(enemy));
}

TEST_F(PulseTowerTest, ABurstThatStopsWithoutItsEventStillHitsOnce) {
    TestEnemy* target = addEnemy(CCPoint(600, 500), 10);
    ScriptedRolls::use({kHalfRoll, kHalfRoll, 2147483647}); // no stun
    BulletYueYaChan* pulse = fireOnce();
    ASSERT_NE(nullptr, pulse);
    CCArmature* burst = nullptr;
    for (int i = 0; i < 20 && !burst; ++i) {
        step();
        burst = childArmature(pulse, "AnimEElector");
    }
    ASSERT_NE(nullptr, burst);
    // Stopping the burst before its frame event leads to the fallback: within two frames it logs,
    // hurts once and ends the pulse.
    burst->getAnimation()->stop();
    cc::TestHooks::startCapturingLog();
    step(2);
    EXPECT_TRUE(cc::TestHooks::logContains("stopped without its frame event"));
    EXPECT_EQ(kPulseHit, hurtOf(target));
    EXPECT_EQ(0u, scene->getBullets()->count());
    // Thirty more frames bring no second hit.
    step(30);
    EXPECT_EQ(kPulseHit, hurtOf(target));
}
