// Tower 118 and its pulse: no pulse without a target, the frame the pulse is sent and the
// frame its bonus lands, which towers it reaches, renewal and expiry, the bonus on a
// bullet's damage, a sale, and a pulse after a cache purge.
#include <algorithm>
#include <set>

#include "BulletEffectAddTowerAttack.h"
#include "BulletJinGuBang.h"
#include "BulletJiuChiDingPa.h"
#include "BulletLingLongBaoTa.h"
#include "BulletTaiYinBaJiaoShan.h"
#include "BulletYueYaChan.h"
#include "BulletZiQingBaoJian.h"
#include "GameManager.h"
#include "GeometryTestSupport.h"
#include "PTMapTileObject.h"
#include "TowerJinGuBang.h"
#include "TowerLingLongBaoTa.h"

USING_NS_CC;

// Key 190 is the plain test tower that the circle, renewal and sale tests build.
TS_REGISTER_TOWER(TestTowerCreatorForGeometry, TestTower, 190)

namespace {
// Counts the attack-bonus effects a tower holds.
int bonusCount(Tower* tower) {
    return effectsOfClass<BulletEffectAddTowerAttack>(tower->getEffects());
}
} // namespace

class SupportTowerTest : public GeometryTowersTest {
  protected:
    void SetUp() override {
        GeometryTowersTest::SetUp();
        tower = dynamic_cast<TowerLingLongBaoTa*>(buildAt(118, 1181, CCPoint(500, 500)));
        ASSERT_NE(nullptr, tower);
    }
    // Steps until the support tower has sent a pulse; the frame, or -1.
    int stepUntilPulse(int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            step();
            // A pulse counts as sent once a BulletLingLongBaoTa is on the field.
            if (!bulletsOf<BulletLingLongBaoTa>().empty())
                return towersFrame();
        }
        return -1;
    }
    // Steps until the tower's factor is the value; the frame, or -1.
    int stepUntilFactor(Tower* t, float factor, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            step();
            // An exact == compare, so it matches only when the stored factor equals this float
            // exactly.
            if (t->getAttackFactor() == factor)
                return towersFrame();
        }
        return -1;
    }
    TowerLingLongBaoTa* tower = nullptr;
};

TEST_F(SupportTowerTest, DisplayNoTurnAndUpgradesKeepThePicture) {
    EXPECT_NE(nullptr,
              dynamic_cast<TowerLingLongBaoTa*>(TowerFactory::sharedTowerFactory()->createTower(118)));
    CCNode* body = tower->getTowerSprite();
    ASSERT_NE(nullptr, body);
    // The 72 by 72 body is the box size the circle test below uses for a pagoda.
    EXPECT_FLOAT_EQ(72.0f, body->getContentSize().width);
    EXPECT_FLOAT_EQ(72.0f, body->getContentSize().height);
    EXPECT_FLOAT_EQ(0.0f, tower->getRotation());
    EXPECT_FALSE(tower->needTurn());
    // The tower needs no turn and counts as aimed at once, so turning never delays a pulse.
    EXPECT_TRUE(tower->isAimed());
    EXPECT_EQ(260, tower->getAttackRadius());
    tower->showUpgrade();
    EXPECT_EQ(2, tower->getLevel());
    EXPECT_EQ(299, tower->getAttackRadius()); // (int)(260 x 1.15)
    EXPECT_FLOAT_EQ(2.7f, tower->getAttackInterval());
    // Upgrading keeps the same body node.
    EXPECT_EQ(body, tower->getTowerSprite());
}

TEST_F(SupportTowerTest, NoTargetNoPulseThenOneTheFrameAfterTheEnemyIsFoundBonusOnFrameFourteen) {
    // With no enemy for 40 frames there is no pulse, and the timer keeps running past interval +
    // 0.5, so the tower is ready the moment a target appears.
    step(40);
    EXPECT_EQ(0u, scene->getBullets()->count());
    EXPECT_GT(tower->getAttackTimer(), tower->getAttackInterval() + 0.5f);
    addEnemy(CCPoint(600, 500), 10);
    step();
    int found = towersFrame();
    EXPECT_NE(nullptr, tower->getTarget());
    // Finding the target does not fire on the same frame.
    EXPECT_EQ(0u, scene->getBullets()->count());
    int pulse = stepUntilPulse(5);
    EXPECT_EQ(found + 1, pulse);
    std::vector<BulletLingLongBaoTa*> pulses = bulletsOf<BulletLingLongBaoTa>();
    ASSERT_EQ(1u, pulses.size());
    BulletLingLongBaoTa* b = pulses[0];
    EXPECT_EQ(260, b->getRadius());
    EXPECT_EQ(500, b->getSpeed());
    EXPECT_EQ(nullptr, b->getTarget());
    EXPECT_EQ(scene->getBulletLayer(), b->getParent());
    EXPECT_FLOAT_EQ(0.6f, b->getBulletNode()->getScale());
    // The pulse resets the timer to 0.
    EXPECT_FLOAT_EQ(0.0f, tower->getAttackTimer());
    // 0.2 s of scaling, from the frame after the shot.
    EXPECT_EQ(pulse + 14, stepUntilFactor(tower, 1.2f, 30));
    EXPECT_EQ(0u, scene->getBullets()->count());
    // The single bonus is held by the pagoda itself: the pulse buffs its own tower too.
    ASSERT_EQ(1, bonusCount(tower));
    BulletEffectAddTowerAttack* bonus =
        static_cast<BulletEffectAddTowerAttack*>(tower->getEffects()->objectAtIndex(0));
    EXPECT_EQ(5, bonus->getEffectType());
    EXPECT_EQ(3, bonus->getTargetKind());
    EXPECT_EQ(tower, bonus->getTargetTower());
    EXPECT_FLOAT_EQ(1.2f, bonus->getFactor());
}

TEST_F(SupportTowerTest, TowersWhoseBodyBoxMeetsTheCircleEdgeIncludedGetTheBonus) {
    // Test towers have an empty body: their box is the point where they stand.
    Tower* onCircle = buildAt(190, 1011, CCPoint(760, 500));
    // 500 - 239 = 261, one past the radius.
    Tower* justOut = buildAt(190, 1011, CCPoint(500, 239));
    // A second pagoda whose 72 x 72 box touches the circle with its edge, and one just past.
    Tower* touching = buildAt(118, 1181, CCPoint(500, 796));
    // 297 - 36 = 261, so this box stays out.
    Tower* past = buildAt(118, 1181, CCPoint(797, 500));
    const Tower* quiet[] = {onCircle, justOut, touching, past};
    for (const Tower* t : quiet)
        ASSERT_NE(nullptr, t);
    // All four are silenced so only the first pagoda pulses, and the extra pagodas add no bonuses
    // of their own.
    touching->setAttackTimer(-1.0e6f);
    past->setAttackTimer(-1.0e6f);
    onCircle->setAttackTimer(-1.0e6f);
    justOut->setAttackTimer(-1.0e6f);
    addEnemy(CCPoint(600, 500), 10);
    ASSERT_GT(stepUntilFactor(tower, 1.2f, 40), 0);
    EXPECT_FLOAT_EQ(1.2f, onCircle->getAttackFactor());
    EXPECT_FLOAT_EQ(1.2f, touching->getAttackFactor());
    EXPECT_FLOAT_EQ(1.0f, justOut->getAttackFactor());
    EXPECT_FLOAT_EQ(1.0f, past->getAttackFactor());
}

TEST_F(SupportTowerTest, PulsesRenewTheBonusItEndsFiveSecondsAfterTheLast) {
    TestTower* other = static_cast<TestTower*>(buildAt(190, 1011, CCPoint(640, 500)));
    other->setAttackTimer(-1.0e6f);
    TestEnemy* enemy = addEnemy(CCPoint(600, 500), 10);
    int first = stepUntilFactor(other, 1.2f, 40);
    ASSERT_GT(first, 0);
    // The next pulses come once the timer exceeds 3 s (193 frames) and renew the one held bonus.
    int second = stepUntilPulse(200);
    // first is the bonus frame, so first - 14 is the first pulse; the second pulse follows 193
    // frames after it.
    EXPECT_EQ(first - 14 + 193, second);
    step(14);
    // Renewal keeps a single effect and resets its duration to about 5 s.
    ASSERT_EQ(1, bonusCount(other));
    EXPECT_NEAR(5.0f, static_cast<BulletEffect*>(other->getEffects()->objectAtIndex(0))->getDuration(),
                0.05f);
    // Without an enemy the pagoda stops pulsing, so the last bonus came at this frame.
    scene->removeEnemy(enemy);
    int lastBonus = towersFrame();
    step(300);
    // After 300 frames, fewer than 320, both towers are still buffed.
    EXPECT_FLOAT_EQ(1.2f, other->getAttackFactor());
    EXPECT_FLOAT_EQ(1.2f, tower->getAttackFactor());
    int back = stepUntilFactor(other, 1.0f, 40);
    ASSERT_GT(back, 0);
    // 5 s = 320 frames.
    EXPECT_NEAR(lastBonus + 320, back, 2);
    EXPECT_FLOAT_EQ(1.0f, tower->getAttackFactor());
    // The factor drops back one frame before the expired effect leaves the list.
    step();
    EXPECT_EQ(0, bonusCount(other));
}

TEST_F(SupportTowerTest, BulletsOfABuffedTowerCarryTheFactorIntoTheirDamage) {
    TowerJinGuBang* beam = dynamic_cast<TowerJinGuBang*>(buildAt(103, 1031, CCPoint(500, 300)));
    ASSERT_NE(nullptr, beam);
    beam->getTowerSprite()->setRotation(90);
    // The beam is silenced while the bonus lands.
    beam->setAttackTimer(-1.0e6f);
    // In the pagoda's range, out of the beam tower's.
    TestEnemy* enemy = addEnemy(CCPoint(400, 750), 10);
    ASSERT_GT(stepUntilFactor(beam, 1.2f, 40), 0);
    // The beam has no target: the bonus reaches it without any enemy in its own range.
    EXPECT_EQ(nullptr, beam->getTarget());
    // On the beam's line, in its range; the pagoda's own pulses keep going.
    TestEnemy* onBeam = addEnemy(CCPoint(700, 300), 5);
    beam->setAttackTimer(100);
    int shot = -1;
    for (int i = 0; i < 10 && shot < 0; ++i) {
        step();
        if (!bulletsOf<BulletJinGuBang>().empty())
            shot = towersFrame();
    }
    ASSERT_GT(shot, 0);
    BulletJinGuBang* b = bulletsOf<BulletJinGuBang>()[0];
    // The bullet carries the factor of 1.2 that its tower had at the shot.
    EXPECT_FLOAT_EQ(1.2f, b->getAttackFactor());
    beam->setAttackTimer(-1.0e6f);
    for (int i = 0; i < 40 && hurtOf(onBeam) == 0; ++i)
        step();
    // lo 30, hi 40, luck 2, r 0.5: 36, then (int)(36 x 1.2) = 43; no defence.
    EXPECT_EQ(43, hurtOf(onBeam));
    // The enemy at (400, 750), off the beam's line, stays untouched.
    EXPECT_EQ(0, hurtOf(enemy));
}

TEST_F(SupportTowerTest, SellingABuffedTowerLeavesTheOthersBonus) {
    // Two test towers, 140 either side of the pagoda, both inside its 260.
    Tower* sold = buildAt(190, 1011, CCPoint(640, 500));
    Tower* kept = buildAt(190, 1011, CCPoint(360, 500));
    sold->setAttackTimer(-1.0e6f);
    kept->setAttackTimer(-1.0e6f);
    addEnemy(CCPoint(600, 500), 10);
    ASSERT_GT(stepUntilFactor(sold, 1.2f, 40), 0);
    sold->retain();
    // The sale runs over several frames; the retain keeps sold alive so it can still be looked up
    // after its removal.
    sold->showRemoveEffect();
    for (int i = 0; i < 200 && scene->getTowers()->containsObject(sold); ++i)
        step();
    EXPECT_FALSE(scene->getTowers()->containsObject(sold));
    sold->release();
    // The sale leaves the other towers' bonuses in place.
    EXPECT_FLOAT_EQ(1.2f, kept->getAttackFactor());
    EXPECT_FLOAT_EQ(1.2f, tower->getAttackFactor());
    // Later pulses reach the towers still standing.
    int pulse = stepUntilPulse(200);
    ASSERT_GT(pulse, 0);
    step(14);
    EXPECT_EQ(1, bonusCount(kept));
    EXPECT_NEAR(5.0f, static_cast<BulletEffect*>(kept->getEffects()->objectAtIndex(0))->getDuration(), 0.05f);
}

TEST_F(SupportTowerTest, APulseAfterACachePurgeStillShowsItsPictureAndWorks) {
    // The caches are purged before the first pulse. The pulse must still show its 160 by 160
    // picture and bring the bonus on the usual frame.
    GameManager::sharedGameManager()->purgeUnusedCaches();
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    addEnemy(CCPoint(600, 500), 10);
    int pulse = stepUntilPulse(5);
    ASSERT_GT(pulse, 0);
    BulletLingLongBaoTa* b = bulletsOf<BulletLingLongBaoTa>()[0];
    ASSERT_NE(nullptr, b->getBulletNode());
    EXPECT_FLOAT_EQ(160.0f, b->getBulletNode()->getContentSize().width);
    EXPECT_FLOAT_EQ(160.0f, b->getBulletNode()->getContentSize().height);
    EXPECT_EQ(pulse + 14, stepUntilFactor(tower, 1.2f, 30));
}

TEST_F(SupportTowerTest, DoubleGameSpeedScalesThePulse) {
    addEnemy(CCPoint(600, 500), 10);
    int pulse = stepUntilPulse(5);
    ASSERT_GT(pulse, 0);
    scene->setGameSpeed(1.0f, 2.0f);
    BulletLingLongBaoTa* b = bulletsOf<BulletLingLongBaoTa>()[0];
    // The CCSpeed tagged 1 wraps the pulse's scaling. Double game speed sets it to 2, so the bonus
    // lands in fewer than 14 frames.
    CCSpeed* speed = dynamic_cast<CCSpeed*>(b->getBulletNode()->getActionByTag(1));
    ASSERT_NE(nullptr, speed);
    EXPECT_FLOAT_EQ(2.0f, speed->getSpeed());
    int buff = stepUntilFactor(tower, 1.2f, 30);
    EXPECT_GT(buff, pulse);
    EXPECT_LT(buff, pulse + 14);
}

// ---------------------------------------------------------------------------------------
// With the waves of the level running (spawns purge the caches between waves)

class GeometryTowersInALiveBattleTest : public GeometryTowersTest {};

TEST_F(GeometryTowersInALiveBattleTest, EachTypeWorksOnTheWalkingEnemies) {
    // The free tile closest to the second tile of the route.
    CCArray* route = map->getRouteObjects();
    ASSERT_GT(route->count(), 2u);
    CCRect second = static_cast<PTMapTileObject*>(route->objectAtIndex(1))->getRect();
    // The tile's midpoint. Free tiles are sorted by their distance to it, and the six nearest take
    // the six kinds.
    CCPoint near(second.getMidX(), second.getMidY());
    std::vector<CCPoint> tiles = freeTiles();
    std::sort(tiles.begin(), tiles.end(),
              [&](const CCPoint& a, const CCPoint& b) { return a.getDistance(near) < b.getDistance(near); });
    ASSERT_GE(tiles.size(), 6u);
    struct Build {
        int key;
        int type;
    };
    // key is the tower kind and type is its row, as in the single-tower fixtures.
    const Build builds[] = {{103, 1031}, {106, 1061}, {108, 1081}, {110, 1101}, {114, 1141}, {118, 1181}};
    std::vector<Tower*> towers;
    for (int i = 0; i < 6; ++i) {
        Tower* t = build(builds[i].key, builds[i].type, tiles[(size_t)i]);
        ASSERT_NE(nullptr, t) << builds[i].key;
        towers.push_back(t);
    }
    // scheduleUpdate runs the scene's own update, so the level's waves spawn and walk.
    scene->scheduleUpdate();
    std::set<int> bulletKinds;
    int hurt = 0;
    bool buffed = false;
    // 64 x 14 = 896 frames, which is 14 s at 64 frames per second.
    for (int frame = 0; frame < 64 * 14; ++frame) {
        step();
        CCObject* obj = NULL;
        CCARRAY_FOREACH(scene->getBullets(), obj) {
            Bullet* b = static_cast<Bullet*>(obj);
            // Every bullet still in the list must be unfinished and attached to a parent.
            EXPECT_FALSE(b->isFinished());
            EXPECT_NE(nullptr, b->getParent());
            // The else keeps a bullet that casts to both types from also being counted as 103.
            if (dynamic_cast<BulletZiQingBaoJian*>(b))
                bulletKinds.insert(108);
            else if (dynamic_cast<BulletJinGuBang*>(b))
                bulletKinds.insert(103);
            if (dynamic_cast<BulletJiuChiDingPa*>(b))
                bulletKinds.insert(106);
            if (dynamic_cast<BulletYueYaChan*>(b))
                bulletKinds.insert(110);
            if (dynamic_cast<BulletTaiYinBaJiaoShan*>(b))
                bulletKinds.insert(114);
            if (dynamic_cast<BulletLingLongBaoTa*>(b))
                bulletKinds.insert(118);
        }
        CCARRAY_FOREACH(scene->getEnemies(), obj) {
            Enemy* enemy = static_cast<Enemy*>(obj);
            // hurt counts enemy-frames below full hp; the test only checks that it is above zero.
            if (enemy->getHp() < enemy->getMaxHp())
                ++hurt;
        }
        for (Tower* t : towers) {
            if (t->getAttackFactor() > 1.0f)
                buffed = true;
        }
    }
    EXPECT_GT(hurt, 0);
    EXPECT_TRUE(buffed);
    // Each of the six kinds must have had at least one bullet on the field.
    for (const Build& b : builds)
        EXPECT_EQ(1u, bulletKinds.count(b.key)) << b.key;
}
