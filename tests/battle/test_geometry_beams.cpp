// Towers 103 and 108 and their beams: the beam's edges, what it reaches, the target gate,
// the five fixed sword directions and the missing-event safety net.
#include "BulletJinGuBang.h"
#include "BulletZiQingBaoJian.h"
#include "GeometryTestSupport.h"
#include "TowerJinGuBang.h"
#include "TowerZiQingBaoJian.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

namespace {
// lo 30, hi 40, luck 2, r 0.5: (int)(30 + 0.7f x 10) = 36 (0.7f is a little below 0.7).
const int kBeamHit = 36;
} // namespace

// Fixture for tower 103: SetUp builds it with bullet type 1031 at (500, 500) and aims its body
// along +x, and fireOnce steps the scene until a beam exists. Every beam test starts from that
// aim, so the edge and range numbers below assume a beam leaving (500, 500) toward increasing x.
class BeamTowerTest : public GeometryTowersTest {
  protected:
    void SetUp() override {
        GeometryTowersTest::SetUp();
        // The dynamic_cast gives null if the factory made another tower class, and the ASSERT then
        // fails SetUp, so gtest skips the test body instead of letting it dereference a null
        // tower.
        tower = dynamic_cast<TowerJinGuBang*>(buildAt(103, 1031, CCPoint(500, 500)));
        ASSERT_NE(nullptr, tower);
        // Aimed straight right before any target comes.
        tower->getTowerSprite()->setRotation(90);
    }
    // The target, inside the range (320) on the beam's line, nearest the goal.
    TestEnemy* addTarget() { return addEnemy(CCPoint(700, 500), 10); }
    // The default limit of 10 frames suits a tower that is already aimed; a test that needs a turn
    // first passes a larger one. EXPECT rather than ASSERT lets the method still return, and a
    // missing beam comes back as nullptr for the caller's ASSERT to catch.
    BulletJinGuBang* fireOnce(int limit = 10) {
        int shot = stepUntilBullet(limit);
        EXPECT_GT(shot, 0);
        // The frame of the shot is kept so later checks can count frames from it, as the
        // frame-event test does with shotFrame + 17.
        shotFrame = shot;
        std::vector<BulletJinGuBang*> beams = bulletsOf<BulletJinGuBang>();
        // Only the first beam is returned; each shot here is expected to make exactly one.
        return beams.empty() ? nullptr : beams[0];
    }
    TowerJinGuBang* tower = nullptr;
    // It stays -1 until fireOnce has run.
    int shotFrame = -1;
};

TEST_F(BeamTowerTest, DisplayAndRegistration) {
    EXPECT_NE(nullptr, dynamic_cast<TowerJinGuBang*>(TowerFactory::sharedTowerFactory()->createTower(103)));
    EXPECT_FLOAT_EQ(90.0f, tower->getRotation());
    EXPECT_FLOAT_EQ(2.5f, tower->getTowerSprite()->getScale());
    CCArmature* firing = dynamic_cast<CCArmature*>(tower->getSecondSprite());
    ASSERT_NE(nullptr, firing);
    EXPECT_EQ("AnimTLaserGun1", firing->getName());
    EXPECT_FALSE(firing->isVisible());
    EXPECT_EQ(320, tower->getAttackRadius());
    // The upgrade swaps the firing armature for the level-2 art but leaves the body aimed at 90
    // degrees.
    tower->showUpgrade();
    EXPECT_EQ("AnimTLaserGun2", static_cast<CCArmature*>(tower->getSecondSprite())->getName());
    EXPECT_FLOAT_EQ(90.0f, tower->getTowerSprite()->getRotation());
}

// At rotation 90 the beam runs along +x: 500 + 480 gives the far end at x 980, and the edges lie 5
// below and 5 above y 500. The tower's attack timer is back at zero once it fires.
TEST_F(BeamTowerTest, TheBeamLiesAlongTheAimWithEdgesFiveEitherSide) {
    addTarget();
    SimpleAudioEngine::startRecording();
    BulletJinGuBang* beam = fireOnce();
    ASSERT_NE(nullptr, beam);
    EXPECT_EQ(1031, beam->getBulletType());
    EXPECT_EQ(1, beam->getLevel());
    EXPECT_EQ(scene->getTopBulletLayer(), beam->getParent());
    EXPECT_FLOAT_EQ(90.0f, beam->getRotation());
    EXPECT_FLOAT_EQ(480.0f, beam->getBeamLength());
    EXPECT_EQ(1, SimpleAudioEngine::countCalls("playEffect", soundPath("music/tower/bolanggu.mp3")));
    EXPECT_FLOAT_EQ(0.0f, tower->getAttackTimer());
    CCPoint a, b, c, d;
    // The edges come out as the start and end of the lower edge, then the start and end of the
    // upper edge, in the order of want.
    beam->beamEdges(a, b, c, d);
    const CCPoint got[] = {a, b, c, d};
    const CCPoint want[] = {CCPoint(500, 495), CCPoint(980, 495), CCPoint(500, 505), CCPoint(980, 505)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(want[i].x, got[i].x, 1e-3) << i;
        EXPECT_NEAR(want[i].y, got[i].y, 1e-3) << i;
    }
}

TEST_F(BeamTowerTest, EverythingOnTheEdgesIsHurtOnceEachWithItsOwnRoll) {
    // Attack roll, defence roll, per hit: r = 0 then r = 1 for the two attacks.
    ScriptedRolls::use({0, 0, 2147483647, 0, kHalfRoll});
    TestEnemy* target = addTarget();
    // Beyond the range (its box starts 370 from the tower) but on the beam.
    TestEnemy* far = addEnemy(CCPoint(950, 500), 5000);
    // Wholly between the edges: touches neither.
    TestEnemy* inside = addEnemyWithBox(CCRect(600, 497, 100, 6));
    // Just past the beam's end, and starting right at it.
    TestEnemy* past = addEnemyWithBox(CCRect(980.01f, 490, 50, 20));
    BulletJinGuBang* beam = fireOnce();
    ASSERT_NE(nullptr, beam);
    int draws = ScriptedRolls::draws();
    int end = stepUntilNoBullet(60);
    ASSERT_GT(end, 0);
    // lo 30, hi 40, luck 2: r 0 gives 32, r 1 gives 40.
    EXPECT_EQ(32, hurtOf(target));
    EXPECT_EQ(40, hurtOf(far));
    EXPECT_EQ(0, hurtOf(inside));
    EXPECT_EQ(0, hurtOf(past));
    // Two enemies hurt at two draws each give four. The boxes that are missed draw nothing.
    EXPECT_EQ(draws + 4, ScriptedRolls::draws());
    // The hit animation goes to the enemies.
    EXPECT_NE(nullptr, target->getChildren());
    // A box that starts exactly at the beam's end is reached.
    scene->removeEnemy(far);
    TestEnemy* atEnd = addEnemyWithBox(CCRect(980, 490, 50, 20));
    ScriptedRolls::use({kHalfRoll});
    // A large attack timer makes the tower ready to fire again at once, without waiting out its
    // interval.
    tower->setAttackTimer(100);
    ASSERT_NE(nullptr, fireOnce());
    ASSERT_GT(stepUntilNoBullet(60), 0);
    EXPECT_EQ(kBeamHit, hurtOf(atEnd));
    EXPECT_EQ(0, hurtOf(past));
}

TEST_F(BeamTowerTest, TheDamageComesAtTheBeamArmaturesFrameEvent) {
    TestEnemy* target = addTarget();
    BulletJinGuBang* beam = fireOnce();
    ASSERT_NE(nullptr, beam);
    // The beam is retained so it can still be inspected after it takes itself out of the scene and
    // out of the bullet list.
    beam->retain();
    // Shown at the first action step: the display node hidden, the beam armature playing.
    step();
    CCArmature* armature = lastChildArmature(beam);
    ASSERT_NE(nullptr, armature);
    EXPECT_EQ("AnimTLaserGun", armature->getName());
    EXPECT_FALSE(beam->getBulletNode()->isVisible());
    EXPECT_EQ(0, hurtOf(target));
    int hit = -1;
    for (int i = 0; i < 60 && hit < 0; ++i) {
        step();
        if (hurtOf(target) > 0)
            hit = towersFrame();
    }
    // The event sits at frame 15 of a 60-per-second export: 0.25 s.
    EXPECT_EQ(shotFrame + 17, hit);
    EXPECT_EQ(kBeamHit, hurtOf(target));
    // By the time the damage lands, the beam has left the bullet list and is finished.
    EXPECT_EQ(0u, scene->getBullets()->count());
    EXPECT_TRUE(beam->isFinished());
    beam->release();
}

// Three treasures are placed: one on the beam's line, one on the line with hp 0, and one off the
// line at y 700. Only the first is hurt, once, at the beam's hit, and with no hit or status
// effect.
TEST_F(BeamTowerTest, TreasuresOnTheBeamAreHurtWithoutAnimationDestroyedOnesAreSkipped) {
    addTarget();
    CountingTreasure* treasure = addTreasure(CCPoint(900, 500));
    CountingTreasure* destroyed = addTreasure(CCPoint(850, 500));
    destroyed->setHp(0);
    CountingTreasure* aside = addTreasure(CCPoint(900, 700));
    ASSERT_NE(nullptr, fireOnce());
    ASSERT_GT(stepUntilNoBullet(60), 0);
    ASSERT_EQ(1u, treasure->hurts.size());
    EXPECT_EQ(kBeamHit, treasure->hurts[0]);
    EXPECT_EQ(0, treasure->hitEffects);
    EXPECT_EQ(0, treasure->statusEffects);
    EXPECT_TRUE(destroyed->hurts.empty());
    EXPECT_TRUE(aside->hurts.empty());
}

TEST_F(BeamTowerTest, ATargetDeadOrGoneAtTheEventLetsNobodyBeHurt) {
    // Variant 0 kills the target in place, and variant 1 removes it from the scene. In both the
    // beam still ends, finishes and leaves its parent, but it hurts no enemy or treasure on its
    // line.
    for (int variant = 0; variant < 2; ++variant) {
        TestEnemy* target = addTarget();
        TestEnemy* other = addEnemy(CCPoint(850, 500), 5000);
        CountingTreasure* treasure = addTreasure(CCPoint(900, 500));
        // Clearing the target and filling the timer make each variant pick its own new target and
        // fire on the spot.
        tower->clearTarget();
        tower->setAttackTimer(100);
        BulletJinGuBang* beam = fireOnce();
        ASSERT_NE(nullptr, beam) << variant;
        beam->retain();
        if (variant == 0) {
            target->setHp(0);
        } else {
            scene->removeEnemy(target);
            // Removing an enemy clears the beam's reference to it before the event comes.
            EXPECT_EQ(nullptr, beam->getTarget());
        }
        ASSERT_GT(stepUntilNoBullet(60), 0) << variant;
        EXPECT_EQ(0, hurtOf(other)) << variant;
        EXPECT_TRUE(treasure->hurts.empty()) << variant;
        EXPECT_TRUE(beam->isFinished()) << variant;
        EXPECT_EQ(nullptr, beam->getParent()) << variant;
        beam->release();
        // The scene is cleaned up so the next variant starts without the old enemy and treasure.
        // The treasure must leave both the scene's array and its parent node. In variant 1 the
        // target is already gone, so only variant 0 removes it.
        scene->removeEnemy(other);
        scene->getTreasures()->removeObject(treasure);
        treasure->removeFromParent();
        if (variant == 0)
            scene->removeEnemy(target);
    }
}

TEST_F(BeamTowerTest, ABeamWhoseArmatureStopsWithoutItsEventStillHitsOnce) {
    TestEnemy* target = addTarget();
    BulletJinGuBang* beam = fireOnce();
    ASSERT_NE(nullptr, beam);
    step();
    CCArmature* armature = lastChildArmature(beam);
    ASSERT_NE(nullptr, armature);
    // The animation is stopped before its frame event, which forces the fallback path.
    armature->getAnimation()->stop();
    cc::TestHooks::startCapturingLog();
    step(2);
    EXPECT_TRUE(cc::TestHooks::logContains("stopped without its frame event"));
    EXPECT_EQ(kBeamHit, hurtOf(target));
    EXPECT_EQ(0u, scene->getBullets()->count());
    // Thirty more steps leave the total unchanged, so the fallback hits only once.
    step(30);
    EXPECT_EQ(kBeamHit, hurtOf(target));
}

// The body starts at rotation 0, a 90-degree turn away from the target, so the shot has to wait
// for most of the turn.
TEST_F(BeamTowerTest, TheFirstShotMayComeMidTurnAndTheBeamFollowsTheBody) {
    tower->getTowerSprite()->setRotation(0);
    addTarget();
    // A 90-degree turn takes 90 / 220 s (27 frames).
    BulletJinGuBang* beam = fireOnce(40);
    ASSERT_NE(nullptr, beam);
    // A shot after frame 20 but before the turn's end shows the tower fired while still turning.
    EXPECT_GT(shotFrame, 20);
    // Fired within ten degrees of the bearing, along the body as it stood.
    EXPECT_FLOAT_EQ(tower->getTowerSprite()->getRotation(), beam->getRotation());
    EXPECT_GT(beam->getRotation(), 80.0f);
    EXPECT_LE(beam->getRotation(), 90.0f);
}

// ---------------------------------------------------------------------------------------

class SwordTowerTest : public GeometryTowersTest {
  protected:
    // Fixture for tower 108 with bullet type 1081 at (500, 500). Its fireOnce returns every sword
    // from the volley.
    void SetUp() override {
        GeometryTowersTest::SetUp();
        tower = dynamic_cast<TowerZiQingBaoJian*>(buildAt(108, 1081, CCPoint(500, 500)));
        ASSERT_NE(nullptr, tower);
    }
    std::vector<BulletZiQingBaoJian*> fireOnce() {
        shotFrame = stepUntilBullet(10);
        EXPECT_GT(shotFrame, 0);
        return bulletsOf<BulletZiQingBaoJian>();
    }
    TowerZiQingBaoJian* tower = nullptr;
    int shotFrame = -1;
};

// Three targets in three different directions all get the same volley: rotations 0, 72, 144, 216
// and 288 (360 / 5). The body stays at 0, and there is one playEffect per sword.
TEST_F(SwordTowerTest, FiveBeamsInFixedDirectionsWithoutTurning) {
    EXPECT_NE(nullptr,
              dynamic_cast<TowerZiQingBaoJian*>(TowerFactory::sharedTowerFactory()->createTower(108)));
    EXPECT_EQ(5, tower->getSwordCount());
    EXPECT_FALSE(tower->needTurn());
    EXPECT_TRUE(tower->isAimed());
    const CCPoint targets[] = {CCPoint(500, 700), CCPoint(300, 450), CCPoint(620, 380)};
    for (int i = 0; i < 3; ++i) {
        TestEnemy* enemy = addEnemy(targets[i], 10);
        tower->clearTarget();
        tower->setAttackTimer(100);
        SimpleAudioEngine::startRecording();
        // Found on the first frame, fired on the next, the body never turned.
        step();
        EXPECT_EQ(enemy, tower->getTarget()) << i;
        EXPECT_EQ(0u, scene->getBullets()->count()) << i;
        step();
        std::vector<BulletZiQingBaoJian*> swords = bulletsOf<BulletZiQingBaoJian>();
        ASSERT_EQ(5u, swords.size()) << i;
        for (int j = 0; j < 5; ++j) {
            EXPECT_FLOAT_EQ(72.0f * j, swords[j]->getRotation()) << i << " " << j;
            EXPECT_EQ(0, swords[j]->getBulletType());
            EXPECT_EQ(1, swords[j]->getLevel());
            EXPECT_EQ(enemy, swords[j]->getTarget());
            EXPECT_EQ(scene->getTopBulletLayer(), swords[j]->getParent());
        }
        EXPECT_FLOAT_EQ(0.0f, tower->getTowerSprite()->getRotation()) << i;
        EXPECT_FALSE(tower->isTurning());
        EXPECT_EQ(5, SimpleAudioEngine::countCalls("playEffect", soundPath("music/tower/jiaoshui.mp3")));
        // The loop waits for the swords to clear before the next target, so each pass counts only
        // its own volley.
        ASSERT_GT(stepUntilNoBullet(60), 0);
        scene->removeEnemy(enemy);
    }
}

// Worked totals: 33.6 is truncated to 33 per hit. The target, crossed by two sword beams, gets 66.
// The enemy on the tower itself is crossed by all five and gets 165.
TEST_F(SwordTowerTest, AnEnemyOnTwoBeamsIsHurtTwiceOneOverTheTowerFiveTimes) {
    TestEnemy* target = addEnemy(CCPoint(560, 620), 10);
    TestEnemy* over = addEnemy(CCPoint(500, 500), 5000);
    // Between the beams at 0 and 72: reached by none.
    TestEnemy* between = addEnemyWithBox(CCRect(600, 750, 20, 20), 6000);
    std::vector<BulletZiQingBaoJian*> swords = fireOnce();
    ASSERT_EQ(5u, swords.size());
    ASSERT_GT(stepUntilNoBullet(60), 0);
    // lo 28, hi 36, luck 2, r 0.5: 28 + 0.7 x 8 = 33.6.
    EXPECT_EQ(2 * 33, hurtOf(target));
    EXPECT_EQ(5 * 33, hurtOf(over));
    EXPECT_EQ(0, hurtOf(between));
}

TEST_F(SwordTowerTest, EachBeamNeedsTheCommonTargetAliveAtItsEvent) {
    TestEnemy* target = addEnemy(CCPoint(560, 620), 10);
    TestEnemy* over = addEnemy(CCPoint(500, 500), 5000);
    ASSERT_EQ(5u, fireOnce().size());
    // The common target is killed after the volley and before the events. Then no sword hurts
    // anyone, not even the enemy all five cross.
    target->setHp(0);
    ASSERT_GT(stepUntilNoBullet(60), 0);
    EXPECT_EQ(0, hurtOf(over));
}

// The first upgrade sets level 2 with range 315, interval 1.8 and art AnimTX2. The second leaves
// the count at five swords, while each sword fired takes the tower's new level, 3.
TEST_F(SwordTowerTest, UpgradesChangeRangeIntervalAndArtButNotTheSwords) {
    tower->showUpgrade();
    EXPECT_EQ(2, tower->getLevel());
    EXPECT_EQ(315, tower->getAttackRadius()); // (int)(300 x 1.05)
    EXPECT_FLOAT_EQ(1.8f, tower->getAttackInterval());
    EXPECT_EQ("AnimTX2", static_cast<CCArmature*>(tower->getSecondSprite())->getName());
    tower->showUpgrade();
    EXPECT_EQ(3, tower->getLevel());
    EXPECT_EQ(5, tower->getSwordCount());
    addEnemy(CCPoint(560, 620), 10);
    std::vector<BulletZiQingBaoJian*> swords = fireOnce();
    ASSERT_EQ(5u, swords.size());
    EXPECT_EQ(3, swords[0]->getLevel());
}
