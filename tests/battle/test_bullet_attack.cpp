// The attack formula over a small bullet table: the row is chosen by level only, the
// share by the roll and the luck, then the limits and the tower's factor.
#include <gtest/gtest.h>

#include <string>

#include "BattleRandom.h"
#include "Bullet.h"
#include "BulletLevel.h"
#include "BulletLevelManager.h"
#include "TestSupport.h"

namespace {

int s_roll = 0;
int fixedRoll() {
    return s_roll;
}

void addRow(int id, int level, float attack) {
    BulletLevel* row = BulletLevel::create();
    row->setBulletID(id);
    row->setBulletLV(level);
    row->setBulletAttack(attack);
    BulletLevelManager::sharedBulletLevelManager()->addBulletLevel(row);
}

class BulletAttackTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        static bool loaded = false;
        if (!loaded) {
            loaded = true;
            // Level 1 appears twice (the first row counts) and level 3 not at all.
            addRow(1011, 1, 1.5f);
            addRow(1021, 1, 5.0f);
            addRow(1011, 2, 3.0f);
        }
        BattleRandom::setRollFunction(fixedRoll);
    }
    void TearDown() override {
        BattleRandom::setRollFunction(nullptr);
        EngineTest::TearDown();
    }
    Bullet* bullet(int type, int level, int lower, int upper, int luck, float factor) {
        Bullet* b = new Bullet();
        b->init();
        b->autorelease();
        b->setBulletType(type);
        b->setLevel(level);
        b->setAttackLowerLimit(lower);
        b->setAttackTopLimit(upper);
        b->setAttackLuck(luck);
        b->setAttackFactor(factor);
        return b;
    }
};

const int kHalfRoll = 1073741824; // 2^30 / (2^31 - 1) is 0.5 in single precision

struct AttackCase {
    const char* name;
    int type, level, lower, upper, luck;
    float factor;
    int roll;
    int expected;
};

} // namespace

TEST_F(BulletAttackTest, FormulaTable) {
    const AttackCase cases[] = {
        // lo = 15, hi = 30; r = 0.5: v = 22, x 1.2 = 26.4 -> 26.
        {"example", 1021, 1, 10, 20, 0, 1.2f, kHalfRoll, 26},
        // The bullet id is not compared: type 1021 at level 1 takes the first level-1 row (1.5).
        {"first row of the level", 1011, 1, 10, 20, 0, 1.0f, 0, 15},
        {"roll at the top", 1021, 1, 10, 20, 0, 1.0f, BattleRandom::kRollMax, 30},
        // Luck 10 always gives the upper value.
        {"luck 10, low roll", 1021, 1, 10, 20, 10, 1.0f, 0, 30},
        // Luck 5 never gives a share below 0.5.
        {"luck 5, low roll", 1021, 1, 10, 20, 5, 1.0f, 0, 22},
        // lower = upper: (int)((int)(lower x BA) x factor), whatever the roll.
        {"equal limits, low roll", 1021, 1, 10, 10, 0, 1.2f, 0, 18},
        {"equal limits, high roll", 1021, 1, 10, 10, 3, 1.2f, BattleRandom::kRollMax, 18},
        {"level 2 row", 1011, 2, 10, 20, 0, 1.0f, 0, 30},
        // No level-3 row: the last row of the table (3.0).
        {"missing level, low roll", 1011, 3, 10, 20, 0, 1.0f, 0, 30},
        {"missing level, high roll", 1011, 3, 10, 20, 0, 1.0f, BattleRandom::kRollMax, 60},
        {"zero limits", 1011, 1, 0, 0, 0, 1.0f, kHalfRoll, 0},
    };
    for (const AttackCase& c : cases) {
        s_roll = c.roll;
        Bullet* b = bullet(c.type, c.level, c.lower, c.upper, c.luck, c.factor);
        EXPECT_EQ(c.expected, b->calculateAttack()) << c.name;
    }
}

TEST_F(BulletAttackTest, EachHitTakesOneRoll) {
    static int calls = 0;
    calls = 0;
    BattleRandom::setRollFunction([]() {
        ++calls;
        return 0;
    });
    Bullet* b = bullet(1011, 1, 10, 20, 0, 1.0f);
    b->calculateAttack();
    b->calculateAttack();
    EXPECT_EQ(2, calls);
}

TEST_F(BulletAttackTest, DefaultUpdateEndsTheBulletAtOnce) {
    Bullet* b = bullet(1011, 1, 10, 20, 0, 1.0f);
    cc::CCNode* parent = cc::CCNode::create();
    runScene(parent);
    parent->addChild(b);
    b->retain();
    b->scheduleUpdate();
    cc::TestHooks::step(1.0f / 64, 1);
    EXPECT_TRUE(b->isFinished());
    EXPECT_EQ(nullptr, b->getParent());
    b->release();
}

// ---------------------------------------------------------------------------------------
// The safety net of bullets whose damage waits for a frame event

namespace {

class WatchingBullet : public Bullet {
  public:
    CREATE_FUNC(WatchingBullet);
    void start(const char* folder, const char* name) {
        std::string base = std::string(folder) + "/" + name;
        cc::CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
            (base + "0.png").c_str(), (base + "0.plist").c_str(), (base + ".ExportJson").c_str());
        cc::CCArmature* armature = cc::CCArmature::create(name);
        addChild(armature);
        armature->getAnimation()->setFrameEventCallFunc(this, frameEvent_selector(WatchingBullet::onEvent));
        armature->getAnimation()->playByIndex(0);
        watchArmature(armature);
    }
    void onEvent(cc::CCBone*, const char*, int, int) {
        ++events;
        stopWatchingArmature();
        endBullet();
    }
    void update(float) override { checkWatchedArmature(); }
    void onMissedFrameEvent() override {
        ++missed;
        endBullet();
    }
    int events = 0;
    int missed = 0;
};

} // namespace

TEST_F(BulletAttackTest, ABulletWhoseArmatureStopsWithoutItsEventHitsOnceAndEnds) {
    cc::CCNode* parent = cc::CCNode::create();
    runScene(parent);
    cc::TestHooks::startCapturingLog();
    WatchingBullet* broken = WatchingBullet::create();
    parent->addChild(broken);
    broken->start("texture/Effect", "NoSuchAnimation"); // an empty armature: never plays
    broken->scheduleUpdate();
    broken->retain();
    cc::TestHooks::step(1.0f / 64, 5);
    EXPECT_EQ(1, broken->missed);
    EXPECT_TRUE(broken->isFinished());
    EXPECT_EQ(nullptr, broken->getParent());
    bool logged = false;
    for (const std::string& line : cc::TestHooks::capturedLog()) {
        if (line.find("without its frame event") != std::string::npos)
            logged = true;
    }
    EXPECT_TRUE(logged);
    broken->release();
}

TEST_F(BulletAttackTest, ABulletWhoseArmatureDeliversItsEventIsLeftToIt) {
    cc::CCNode* parent = cc::CCNode::create();
    runScene(parent);
    WatchingBullet* good = WatchingBullet::create();
    parent->addChild(good);
    good->start("texture/Effect", "YanWu");
    good->scheduleUpdate();
    good->retain();
    cc::TestHooks::step(1.0f / 64, 60);
    EXPECT_EQ(1, good->events);
    EXPECT_EQ(0, good->missed);
    EXPECT_TRUE(good->isFinished());
    good->release();
}
