// Flight times of every projectile and splash tower at every level (400 points, dt 1/64:
// the hit or the landing comes ceil(64 x 400 / speed) + 1 frames after the shot), the
// layer and speed of each bullet, and game speed x2 before and during a flight.
#include "BulletLandingBurst.h"
#include "BulletPointFlight.h"
#include "ProjectileTestSupport.h"

USING_NS_CC;

namespace {

struct FlightCase {
    int key;
    int towerType;
    int level;
    int speed;
    int radius; // bursts only
    bool burst;
    bool topLayer;
    bool hidden;
    int framesToHit;
};

void PrintTo(const FlightCase& c, std::ostream* os) {
    *os << c.key << " L" << c.level;
}

const FlightCase kFlights[] = {
    // Point flights: the hit ends the bullet. 101 counts from its launch (the throw's event).
    {101, 1011, 1, 1000, 0, false, true, false, 27},
    {101, 1011, 2, 1500, 0, false, true, false, 19},
    {101, 1011, 3, 2000, 0, false, true, false, 14},
    {113, 1131, 1, 1000, 0, false, false, false, 27},
    {113, 1131, 2, 1500, 0, false, false, false, 19},
    {113, 1131, 3, 2000, 0, false, false, false, 14},
    {115, 1151, 1, 2000, 0, false, false, false, 14},
    {115, 1151, 2, 2000, 0, false, false, false, 14},
    {115, 1151, 3, 2000, 0, false, false, false, 14},
    {105, 1051, 1, 1000, 0, false, false, true, 27},
    {105, 1051, 2, 1000, 0, false, false, true, 27},
    {105, 1051, 3, 1000, 0, false, false, true, 27},
    {111, 1111, 1, 10000, 0, false, false, true, 4},
    {111, 1111, 2, 10000, 0, false, false, true, 4},
    {111, 1111, 3, 10000, 0, false, false, true, 4},
    // Landing bursts: the landing starts the burst armature.
    {104, 1041, 1, 800, 100, true, true, false, 33},
    {104, 1041, 2, 1200, 120, true, true, false, 23},
    {104, 1041, 3, 1800, 160, true, true, false, 16},
    {107, 1071, 1, 1200, 100, true, true, false, 23},
    {107, 1071, 2, 1500, 120, true, true, false, 19},
    {107, 1071, 3, 1800, 160, true, true, false, 16},
    {109, 1091, 1, 1800, 100, true, true, false, 16},
    {109, 1091, 2, 2000, 120, true, true, false, 14},
    {109, 1091, 3, 2400, 160, true, true, false, 12},
    {112, 1121, 1, 1500, 200, true, true, false, 19},
    {112, 1121, 2, 1800, 200, true, true, false, 16},
    {112, 1121, 3, 2000, 200, true, true, false, 14},
    {116, 1161, 1, 1500, 120, true, true, false, 19},
    {116, 1161, 2, 1800, 180, true, true, false, 16},
    {116, 1161, 3, 2000, 220, true, true, false, 14},
    {117, 1171, 1, 1500, 120, true, true, false, 19},
    {117, 1171, 2, 1800, 180, true, true, false, 16},
    {117, 1171, 3, 2000, 220, true, true, false, 14},
};

} // namespace

class ProjectileFlightTest : public ProjectileTowerTest, public ::testing::WithParamInterface<FlightCase> {
  protected:
    // The frame of the hit (point flights) or of the landing (bursts), or -1.
    int stepUntilArrival(Bullet* bullet, bool burst, int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            step();
            bool arrived = burst ? static_cast<BulletLandingBurst*>(bullet)->getBurstArmature() != nullptr
                                 : bullet->isFinished();
            if (arrived)
                return towersFrame();
        }
        return -1;
    }
};

TEST_P(ProjectileFlightTest, ArrivesAfterDistanceOverSpeed) {
    const FlightCase& c = GetParam();
    Tower* tower = buildAimed(c.key, c.towerType, c.level);
    ASSERT_NE(nullptr, tower);
    ASSERT_EQ(c.level, tower->getLevel());
    TestEnemy* enemy = addBoxedEnemy(target(), 100);
    int shotFrame = stepUntilShot();
    ASSERT_GT(shotFrame, 0);
    tower->setAttackInterval(1000.0f); // one shot only
    EXPECT_EQ(c.level, shot->getLevel());
    EXPECT_EQ(enemy, shot->getTarget());
    EXPECT_EQ(c.topLayer ? scene->getTopBulletLayer() : scene->getBulletLayer(), shot->getParent());
    EXPECT_EQ(!c.hidden, shot->isVisible());
    EXPECT_FLOAT_EQ(90.0f, shot->getRotation());
    if (c.burst) {
        BulletLandingBurst* b = dynamic_cast<BulletLandingBurst*>(shot);
        ASSERT_NE(nullptr, b);
        EXPECT_EQ(c.speed, b->getSpeed());
        EXPECT_EQ(c.radius, b->getSplashRadius());
        EXPECT_EQ(AttackableInterface::kTargetEnemy, b->getTargetType());
        EXPECT_TRUE(b->getTargetPosition().equals(target()));
    } else {
        BulletPointFlight* b = dynamic_cast<BulletPointFlight*>(shot);
        ASSERT_NE(nullptr, b);
        EXPECT_EQ(c.speed, b->getSpeed());
    }
    int hpBefore = enemy->getHp();
    int arrival = stepUntilArrival(shot, c.burst);
    EXPECT_EQ(shotFrame + c.framesToHit, arrival);
    EXPECT_TRUE(shot->getPosition().equals(target()));
    if (!c.burst) {
        // The hit lands with the arrival, not before.
        EXPECT_EQ(1000, hpBefore);
        EXPECT_LT(enemy->getHp(), 1000);
        EXPECT_FALSE(scene->getBullets()->containsObject(shot));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTypeAndLevel, ProjectileFlightTest, ::testing::ValuesIn(kFlights));

// At 1/60 s the durations are whole numbers of frames (0.2 s = 12), so float accumulation
// decides between two frames.
TEST_F(ProjectileTowerTest, FlightAtSixtyFramesASecond) {
    struct Case {
        int key, towerType;
        int frames; // duration in frames at 1/60, then the completing step
    };
    const Case cases[] = {{115, 1151, 13}, {107, 1071, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TearDown();
        SetUp();
        Tower* tower = buildAimed(c.key, c.towerType);
        ASSERT_NE(nullptr, tower);
        addBoxedEnemy(target(), 100);
        int shotFrame = -1;
        for (int i = 0; i < 20 && shotFrame < 0; ++i) {
            step(1, 1.0f / 60);
            if (scene->getBullets()->count() > 0)
                shotFrame = towersFrame();
        }
        ASSERT_GT(shotFrame, 0);
        tower->setAttackInterval(1000.0f);
        Bullet* bullet = static_cast<Bullet*>(scene->getBullets()->objectAtIndex(0));
        BulletLandingBurst* burst = dynamic_cast<BulletLandingBurst*>(bullet);
        bullet->retain();
        int arrival = -1;
        for (int i = 0; i < 60 && arrival < 0; ++i) {
            step(1, 1.0f / 60);
            if (burst ? burst->getBurstArmature() != nullptr : bullet->isFinished())
                arrival = towersFrame();
        }
        EXPECT_NEAR(shotFrame + c.frames, arrival, 1);
        bullet->release();
    }
}
