// Enemy rules that need no battle: the registry, route keeping, distance to the goal,
// direction codes, the damage rule, effect stacking and the effect step.
#include <set>
#include <string>
#include <typeinfo>

#include "BattleRandom.h"
#include "BattleTestSupport.h"
#include "BulletEffectDizzy.h"
#include "BulletEffectLoseBlood.h"
#include "BulletEffectLoseSpeed.h"
#include "EnemyCreator.h"
#include "MilkEnmey.h"
#include "BaoZiJingEnemy.h"
#include "WuWeiShuEnemy.h"

USING_NS_CC;

// Tile coordinates as (column, row), turned into a route by tileRoute and read back by tileCentre.
typedef std::vector<std::pair<int, int> > Tiles;

class EnemyUnitTest : public EngineTest {
protected:
    // Damage tests install fixed roll functions; resetting here keeps them from reaching later
    // tests.
    void TearDown() override {
        BattleRandom::setRollFunction(nullptr);
        EngineTest::TearDown();
    }
};

// ---- Registry ----

TEST_F(EnemyUnitTest, EveryEnemyKeyResolvesAndOnlyThose) {
    // Indexed by key - 201. typeid names are implementation-defined, and the test relies on each
    // one containing its class name.
    const char* classes[] = {"BaoZiJingEnemy", "BaoYaBaoEnemy",  "ZhengLongGuaiEnemy", "FeiTianBaoEnemy",
                             "YeZhuEnemy",     "ZhuYaoEnemy",    "HuoYanZhuEnemy",     "ShuYaoEnemy",
                             "DuMuShuEnemy",   "WuWeiShuEnemy",  "RiceEnmey",          "CapsuleEnmey",
                             "MilkEnmey",      "InsecticideEnmey", "CottonEnmey",      "LipstickEnemy",
                             "TeakettleEnemy", "CookeraEnmey",   "CookerEnmey"};
    // Keys 201 to 219 match the 19 names in order.
    for (int key = 201; key <= 219; ++key) {
        Enemy* enemy = EnemyFactory::sharedEnemyFactory()->createEnemy(key);
        ASSERT_NE(enemy, nullptr) << key;
        EXPECT_EQ(enemy->getEnemyKey(), key);
        EXPECT_NE(std::string(typeid(*enemy).name()).find(classes[key - 201]), std::string::npos) << key;
        EXPECT_EQ(enemy->getState(), Enemy::kStateReady);
        EXPECT_EQ(enemy->getArmorType(), 4);
    }
    // The keys just outside the range create nothing.
    EXPECT_EQ(EnemyFactory::sharedEnemyFactory()->createEnemy(200), nullptr);
    EXPECT_EQ(EnemyFactory::sharedEnemyFactory()->createEnemy(220), nullptr);
}

TEST_F(EnemyUnitTest, TheFirstRegistrationOfAKeyWins) {
    class OtherCreator : public EnemyCreator {
    public:
        Enemy* create() const override { return MilkEnmey::create(); }
    };
    // Static, so the pointer handed to the factory stays valid after the test body returns.
    static OtherCreator other;
    // 201 is already registered, so the call fails and 201 still creates the original class.
    EXPECT_FALSE(EnemyFactory::sharedEnemyFactory()->registerCreator(201, &other));
    Enemy* enemy = EnemyFactory::sharedEnemyFactory()->createEnemy(201);
    ASSERT_NE(enemy, nullptr);
    EXPECT_NE(dynamic_cast<BaoZiJingEnemy*>(enemy), nullptr);

    Enemy* milk = EnemyFactory::sharedEnemyFactory()->createEnemy(213);
    ASSERT_NE(dynamic_cast<MilkEnmey*>(milk), nullptr);
    EXPECT_EQ(milk->getEnemyKey(), 213);
    // Display and stats come later, from the scene.
    EXPECT_EQ(milk->getBodyArmature(), nullptr);
    EXPECT_EQ(milk->getMaxHp(), 0);
}

TEST_F(EnemyUnitTest, HealthBarHeightAndBodyArtByType) {
    struct Case {
        int key;
        float barY;
        const char* armature;
        float scale;
    };
    const Case cases[] = {
        {201, 150, "AnimGRice", 1.8f},
        {210, 250, "AnimGBoss", 2.3f},
        {213, 200, "AnimGMilk", 2.2f},
        {218, 150, "AnimGGCookera", 2.0f},
    };
    for (const Case& c : cases) {
        Enemy* enemy = makeEnemy(c.key, 10, 100);
        ASSERT_NE(enemy, nullptr);
        EXPECT_TRUE(enemy->getBloodBarPosition().equals(ccp(0, c.barY))) << c.key;
        ASSERT_NE(enemy->getBodyArmature(), nullptr);
        EXPECT_EQ(enemy->getBodyArmature()->getName(), c.armature);
        EXPECT_FLOAT_EQ(enemy->getBodyArmature()->getScaleX(), c.scale);
        EXPECT_NE(enemy->getBodySprite(), nullptr);
    }
}

// ---- Route, distance, direction ----

TEST_F(EnemyUnitTest, RouteKeepsTheTurnsAndTheLastStraightRun) {
    struct Case {
        Tiles tiles;
        Tiles kept;
    };
    // Only the first tile and the last straight run are kept in full; inner tiles of earlier
    // straight runs are dropped. In the first case (1,0) goes, while (2,1), (2,2) and (2,3) all
    // stay.
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {2, 3}}, {{0, 0}, {2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}}, {{0, 0}, {3, 0}, {3, 1}}},
        {{{5, 5}}, {{5, 5}}},
        {{{0, 0}, {0, 1}}, {{0, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        Enemy* enemy = makeEnemy(201, 10, 100);
        enemy->initRoute(tileRoute(c.tiles));
        EXPECT_EQ(keptTiles(enemy), c.kept);
        EXPECT_TRUE(enemy->getStartPosition().equals(tileCentre(c.tiles.front().first, c.tiles.front().second)));
        EXPECT_TRUE(enemy->getEndPosition().equals(tileCentre(c.tiles.back().first, c.tiles.back().second)));
        // The enemy is placed on its start position.
        EXPECT_TRUE(enemy->getPosition().equals(enemy->getStartPosition()));
    }
}

TEST_F(EnemyUnitTest, DistanceToTheGoalCountsATileSidePerKeptTile) {
    struct Case {
        int routeIndex;
        CCPoint position;
        float distance;
    };
    // Five kept tiles along x.
    const Case cases[] = {
        {1, ccp(240 + 40, 80), 440},  // 40 past tile 1's centre towards tile 2
        {1, ccp(240, 80), 480},       // on tile 1's centre
        {3, ccp(560 + 100, 80), 60},  // last leg, 100 past its start
        {0, ccp(80, 80), 640},
        {4, ccp(720, 80), 0},
    };
    for (const Case& c : cases) {
        Enemy* enemy = makeEnemy(201, 10, 100);
        // Tile centres sit at 80, 240, 400, 560 and 720, so each kept tile ahead adds 160: from
        // tile 1's centre, 3 x 160 = 480.
        enemy->initRoute(tileRoute({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
        enemy->setRouteIndex(c.routeIndex);
        enemy->setPosition(c.position);
        EXPECT_FLOAT_EQ(enemy->getDistanceToEnd(), c.distance) << c.routeIndex;
    }

    // A route handed over directly is held by the enemy.
    Enemy* handed = makeEnemy(201, 10, 100);
    CCArray* route = tileRoute({{0, 0}, {1, 0}});
    handed->setRoute(route);
    handed->setPosition(tileCentre(0, 0));
    // The enemy retains the route it is handed: one reference from the caller, one from the enemy.
    EXPECT_EQ(route->retainCount(), 2u);
    // One tile side from (0, 0) to (1, 0).
    EXPECT_FLOAT_EQ(handed->getDistanceToEnd(), 160.0f);

    Enemy* unrouted = makeEnemy(201, 10, 100);
    // With no route the distance is the fixed 100000.
    EXPECT_FLOAT_EQ(unrouted->getDistanceToEnd(), 100000.0f);

    Enemy* single = makeEnemy(201, 10, 100);
    single->initRoute(tileRoute({{3, 3}}));
    EXPECT_FLOAT_EQ(single->getDistanceToEnd(), 0.0f);
    single->setPosition(tileCentre(3, 3) + ccp(30, 40));
    // On a one-tile route the distance is straight to the end: a 30, 40 offset gives 50.
    EXPECT_FLOAT_EQ(single->getDistanceToEnd(), 50.0f);
}

TEST_F(EnemyUnitTest, DirectionCodes) {
    struct Case {
        float fx, fy, tx, ty;
        int code;
    };
    // Straight up gives 4, down 2, left 3 and up-right 1; equal points give 5; a down-left
    // diagonal gives 3, the same as straight left.
    const Case cases[] = {
        {100, 100, 100, 260, 4}, {260, 100, 100, 100, 3}, {100, 100, 260, 260, 1},
        {100, 260, 100, 100, 2}, {100, 100, 100, 100, 5}, {260, 260, 100, 100, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Enemy::getDirection(c.fx, c.fy, c.tx, c.ty), c.code) << c.fx << "," << c.fy << "->" << c.tx << "," << c.ty;
    }
}

// ---- Damage ----

namespace {
int rollZero() { return 0; }
int rollMax() { return BattleRandom::kRollMax; }
}  // namespace

TEST_F(EnemyUnitTest, DamageAgainstDefenceVariesBetween47And52) {
    std::set<int> seen;
    int fortySeven = 0;
    // Each seed creates a fresh 201 with 1000 HP and defence 100 and takes one type-4 hit of 100.
    for (unsigned int seed = 1; seed <= 10000; ++seed) {
        BattleRandom::seed(seed);
        Enemy* enemy = EnemyFactory::sharedEnemyFactory()->createEnemy(201);
        enemy->setHp(1000);
        enemy->setDefence(100);
        enemy->hurt(100, 4);
        int damage = 1000 - enemy->getHp();
        ASSERT_GE(damage, 47) << seed;
        ASSERT_LE(damage, 52) << seed;
        seen.insert(damage);
        if (damage == 47) ++fortySeven;
        // Draining the pool releases each iteration's enemy, so 10000 of them do not pile up.
        CCPoolManager::sharedPoolManager()->drain();
    }
    // All six values from 47 to 52 must occur.
    EXPECT_EQ(seen, (std::set<int>{47, 48, 49, 50, 51, 52}));
    // 47 needs D = 109 or more: about one roll in twenty.
    EXPECT_GT(fortySeven, 300);
    EXPECT_LT(fortySeven, 700);
}

TEST_F(EnemyUnitTest, DamageRuleTable) {
    struct Case {
        int (*roll)();
        int attack;
        int defence;
        int attackType;
        int damage;
    };
    // At zero defence type 1 loses one point (99), type 3 gains one (101), and types 2, 4 and 6
    // take the attack as it is; an attack of 0 does nothing.
    const Case cases[] = {
        {rollZero, 100, 100, 4, 52},  // D = 90
        {rollMax, 100, 100, 4, 47},   // D = 110
        {rollZero, 100, 0, 4, 100},  {rollZero, 100, 0, 1, 99},  {rollZero, 100, 0, 3, 101},
        {rollZero, 100, 0, 6, 100},  {rollZero, 100, 0, 2, 100}, {rollZero, 0, 0, 4, 0},
    };
    for (const Case& c : cases) {
        BattleRandom::setRollFunction(c.roll);
        Enemy* enemy = makeEnemy(201, 1000, 100, c.defence);
        enemy->hurt(c.attack, c.attackType);
        EXPECT_EQ(1000 - enemy->getHp(), c.damage) << c.attack << " vs " << c.defence << " type " << c.attackType;
    }
}

TEST_F(EnemyUnitTest, ALethalHitHidesTheBarOnceAndLaterHitsOnlyLowerHp) {
    BattleRandom::setRollFunction(rollZero);
    // Roll 0 with this enemy makes a hit of 10 take exactly 10, so 30 HP drops to 20 and the bar
    // reads 20 / 30.
    Enemy* enemy = makeEnemy(205, 30, 100);
    enemy->setHp(30);
    enemy->hurt(10, 4);
    EXPECT_FLOAT_EQ(enemy->getBloodBar()->getPercentage(), 100.0f * 20 / 30);
    enemy->showLockMark(true);
    // The lethal hit of 40 takes 20 HP to -20; the bar back and the lock mark go.
    enemy->hurt(40, 4);
    EXPECT_EQ(enemy->getHp(), -20);
    EXPECT_FALSE(enemy->getBloodBarBack()->isVisible());
    EXPECT_EQ(enemy->getLockMark(), nullptr);
    EXPECT_FALSE(enemy->isAlive());
    // The bar keeps its last positive fill; the smoke took the body's place.
    EXPECT_FLOAT_EQ(enemy->getBloodBar()->getPercentage(), 100.0f * 20 / 30);
    ASSERT_NE(enemy->getBodyArmature(), nullptr);
    EXPECT_EQ(enemy->getBodyArmature()->getName(), "AnimTXMapSmoke");
    CCArmature* gold = enemy->getDeathArmature();
    ASSERT_NE(gold, nullptr);
    // Two more hits keep lowering the HP to -100, while the death armature stays the same object.
    enemy->hurt(40, 4);
    enemy->hurt(40, 4);
    EXPECT_EQ(enemy->getHp(), -100);
    EXPECT_EQ(enemy->getDeathArmature(), gold);
}

TEST_F(EnemyUnitTest, LockMarkAndDefenceOperations) {
    Enemy* enemy = makeEnemy(201, 10, 100, 10);
    enemy->showLockMark(true);
    // Showing twice leaves a single mark armature, and hiding twice leaves none.
    enemy->showLockMark(true);
    int marks = 0;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(enemy->getChildren(), obj) {
        CCArmature* armature = dynamic_cast<CCArmature*>(obj);
        if (armature && armature->getName() == "AnimMapGMark") ++marks;
    }
    EXPECT_EQ(marks, 1);
    enemy->showLockMark(false);
    enemy->showLockMark(false);
    EXPECT_EQ(enemy->getLockMark(), nullptr);

    // The hit rect is 160 x 160, centred on the enemy.
    EXPECT_TRUE(enemy->getHitRect().equals(CCRectMake(-80, -80, 160, 160)));
    enemy->setBaseDefence(15);
    enemy->setDefence(15);
    // 15 x 0.5 = 7.5 truncates to 7.
    enemy->scaleDefence(0.5f);
    EXPECT_EQ(enemy->getDefence(), 7);
    enemy->scaleDefence(0.8f);  // 12 is not below 7: unchanged
    EXPECT_EQ(enemy->getDefence(), 7);
    // The reset returns defence to the base value of 15.
    enemy->resetDefence();
    EXPECT_EQ(enemy->getDefence(), 15);
}

// ---- Effects ----

namespace {

// The type picks the class; with typedBeforeHandOver false the effect type is never set, so the
// enemy does not see it as the same kind as the effect it holds.
BulletEffect* makeEffect(int type, float value, float duration, bool typedBeforeHandOver = true) {
    BulletEffect* effect = NULL;
    switch (type) {
        case BulletEffect::kLoseBlood: effect = BulletEffectLoseBlood::create(); break;
        case BulletEffect::kLoseSpeed: effect = BulletEffectLoseSpeed::create(); break;
        default: effect = BulletEffectDizzy::create(); break;
    }
    if (typedBeforeHandOver) effect->setEffectType(type);
    effect->setValue(value);
    effect->setDuration(duration);
    return effect;
}

}  // namespace

TEST_F(EnemyUnitTest, EffectsStackByKind) {
    struct Case {
        const char* name;
        int heldType;
        float heldValue;
        float heldDuration;
        int newType;
        float newValue;
        float newDuration;
        bool newTyped;
        unsigned int count;
        float value;     // of the first effect afterwards
        float duration;  // of the first effect afterwards
    };
    // Poison keeps the larger value, and an equal value renews it too; stun keeps the longer one;
    // a second slow always renews and sets the value to 0.5; a different kind, or an untyped one,
    // is appended.
    const Case cases[] = {
        {"stronger dot renews", 1, 5, 2, 1, 7, 3, true, 1, 7, 3},
        {"equal dot renews", 1, 5, 2, 1, 5, 1, true, 1, 5, 1},
        {"weaker dot dropped", 1, 5, 2, 1, 4, 9, true, 1, 5, 2},
        {"longer stun renews", 3, 2, 2, 3, 3, 3, true, 1, 3, 3},
        {"shorter stun dropped", 3, 2, 2, 3, 1, 1, true, 1, 2, 2},
        {"second slow always renews", 2, 0.8f, 2, 2, 0.4f, 5, true, 1, 0.5f, 5},
        {"other kind side by side", 1, 5, 2, 3, 1, 1, true, 2, 5, 2},
        {"typed after hand-over appended", 3, 2, 2, 3, 9, 9, false, 2, 2, 2},
    };
    for (const Case& c : cases) {
        Enemy* enemy = makeEnemy(201, 10, 100);
        BulletEffect* held = makeEffect(c.heldType, c.heldValue, c.heldDuration);
        enemy->addEffect(held);
        BulletEffect* incoming = makeEffect(c.newType, c.newValue, c.newDuration, c.newTyped);
        enemy->addEffect(incoming);
        ASSERT_EQ(enemy->getEffects()->count(), c.count) << c.name;
        BulletEffect* first = static_cast<BulletEffect*>(enemy->getEffects()->objectAtIndex(0));
        // The held effect stays first and is updated in place, not replaced by the new one.
        EXPECT_EQ(first, held) << c.name;
        EXPECT_FLOAT_EQ(first->getValue(), c.value) << c.name;
        EXPECT_FLOAT_EQ(first->getDuration(), c.duration) << c.name;
    }
    // A second slow takes the new factor value 0.5 into its factor.
    Enemy* enemy = makeEnemy(201, 10, 100);
    BulletEffectLoseSpeed* slow = static_cast<BulletEffectLoseSpeed*>(makeEffect(2, 0.8f, 2));
    enemy->addEffect(slow);
    enemy->addEffect(makeEffect(2, 0.4f, 5));
    EXPECT_FLOAT_EQ(slow->getSpeedFactor(), 0.5f);
}

TEST_F(EnemyUnitTest, AnEffectAppliesUntilDtExceedsTheTimeLeftThenFinishes) {
    CountingTarget* target = CountingTarget::create();
    BulletEffectLoseBlood* dot = BulletEffectLoseBlood::create();
    dot->setEffectType(BulletEffect::kLoseBlood);
    dot->setDamage(3);
    dot->setTickInterval(0.04f);
    dot->setDuration(0.5f);
    dot->setTarget(target);
    const float dt = 1.0f / 64;
    int steps = 0;
    // The 1000-step cap ends the loop if the effect never finishes.
    while (!dot->isFinished() && steps < 1000) {
        dot->update(dt);
        ++steps;
    }
    // 32 applying steps use up 0.5 s exactly; the 33rd finishes without applying.
    EXPECT_EQ(steps, 33);
    // The tick timer must pass 0.04 s: a hit every third step of 1/64 s.
    EXPECT_EQ(target->hits.size(), 10u);
    for (size_t i = 0; i < target->hits.size(); ++i) EXPECT_EQ(target->hits[i], std::make_pair(3, 6));
    // An update after the effect has finished adds no hit.
    dot->update(dt);
    EXPECT_EQ(target->hits.size(), 10u);
}
