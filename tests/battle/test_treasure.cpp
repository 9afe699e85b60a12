// Treasures on their own: built from a map object, the damage rule, one death however
// many hits, the leave at the gold frame event (or without it), inert effects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "BattleRandom.h"
#include "BulletEffect.h"
#include "PTMapTileObject.h"
#include "TestSupport.h"
#include "Treasure.h"

USING_NS_CC;

namespace {

PTMapTileObject* mapObject(const CCRect& rect, const std::vector<std::pair<std::string, std::string>>& props) {
    PTMapTileObject* object = PTMapTileObject::create();
    object->setRect(rect);
    for (const auto& p : props) object->setProperty(CCString::create(p.second), p.first);
    return object;
}

int g_roll = 0;
int fixedRoll() { return g_roll; }

// Counts the children that are armatures of the export.
int armaturesNamed(CCNode* node, const char* name) {
    int n = 0;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(node->getChildren(), obj) {
        CCArmature* a = dynamic_cast<CCArmature*>(obj);
        if (a && a->getName() == name) ++n;
    }
    return n;
}

// An effect that only counts what is done with it.
class ProbeEffect : public BulletEffect {
public:
    CREATE_FUNC(ProbeEffect);
    void apply(float) override { ++applied; }
    void finish() override { ++finished; }
    float getValue() override { return value; }
    void setValue(float v) override { value = v; }
    int applied = 0;
    int finished = 0;
    float value = 0;
};

ProbeEffect* probe(int type, float value, float duration) {
    ProbeEffect* e = ProbeEffect::create();
    e->setEffectType(type);
    e->setValue(value);
    e->setDuration(duration);
    return e;
}

}  // namespace

class TreasureTest : public EngineTest {
protected:
    void TearDown() override {
        BattleRandom::setRollFunction(nullptr);
        EngineTest::TearDown();
    }
    // A treasure of the hit points and defence, standing in a running scene.
    Treasure* standing(int hp, int defence) {
        CCScene* scene = runScene();
        Treasure* t = Treasure::createFromMapObject(
            mapObject(CCRectMake(320, 160, 320, 160),
                      {{"ID", "7"}, {"HP", std::to_string(hp)}, {"Defence", std::to_string(defence)},
                       {"Commission", "30"}}),
            1001, nullptr);
        scene->addChild(t);
        return t;
    }
};

TEST_F(TreasureTest, MapObjectPropertiesBecomeTheTreasure) {
    struct Case {
        const char* matrix;
        std::vector<int> drops;
    } cases[] = {
        {"22", {5, 6, 7, 8}},  // 2 x 2 drop ids, indices 0 to 3
        {"10", {}},            // 0 x 1
        {"13", {5, 6, 7}},
        {nullptr, {}},  // no Matrix: none
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> props = {
            {"ID", "3"}, {"HP", "120"}, {"Defence", "7"}, {"Commission", "45"},
            {"DropID0", "5"}, {"DropID1", "6"}, {"DropID2", "7"}, {"DropID3", "8"}, {"DropID4", "9"}};
        if (c.matrix) props.push_back({"Matrix", c.matrix});
        Treasure* t = Treasure::createFromMapObject(mapObject(CCRectMake(320, 160, 320, 160), props), 2005, nullptr);
        ASSERT_NE(nullptr, t);
        SCOPED_TRACE(c.matrix ? c.matrix : "none");
        EXPECT_EQ(3, t->getTreasureID());
        EXPECT_EQ(120, t->getHp());
        EXPECT_EQ(120, t->getMaxHp());
        EXPECT_EQ(7, t->getDefence());
        EXPECT_EQ(7, t->getBaseDefence());
        EXPECT_EQ(45, t->getCommission());
        EXPECT_EQ(AttackableInterface::kTargetTreasure, t->getTargetType());
        EXPECT_EQ(ccp(480, 240), t->getPosition());  // the area's centre
        ASSERT_EQ(c.drops.size(), t->getDropIds()->count());
        for (size_t i = 0; i < c.drops.size(); ++i) {
            EXPECT_EQ(c.drops[i], static_cast<CCInteger*>(t->getDropIds()->objectAtIndex(i))->getValue());
        }
        // One of the four pictures, at scale 2, with the bar moved down to it.
        ASSERT_NE(nullptr, t->getDisplaySprite());
        EXPECT_FLOAT_EQ(2.0f, t->getDisplaySprite()->getScale());
        EXPECT_EQ(ccp(-10, 80), t->getBloodBarPosition());
    }
    // Missing properties read as 0.
    Treasure* bare = Treasure::createFromMapObject(mapObject(CCRectMake(0, 0, 160, 160), {}), 1001, nullptr);
    EXPECT_EQ(0, bare->getHp());
    EXPECT_EQ(0, bare->getCommission());
    EXPECT_FALSE(bare->isAlive());
}

TEST_F(TreasureTest, FreshTreasureDefaults) {
    Treasure* t = Treasure::create();
    EXPECT_EQ(500, t->getHp());
    EXPECT_EQ(500, t->getMaxHp());
    EXPECT_EQ(0, t->getCommission());
    EXPECT_EQ(0, t->getTreasureID());
    EXPECT_EQ(ccp(20, 150), t->getBloodBarPosition());
}

TEST_F(TreasureTest, DamageRuleWithFactorOneForEveryAttackType) {
    struct Case {
        int attack, defence, roll, attackType, damage;
    } cases[] = {
        {100, 0, 0, 4, 100},
        {100, 10, 0, 4, 91},                                  // d = 9
        {100, 10, BattleRandom::kRollMax / 2, 1, 90},         // d = 10
        {100, 10, BattleRandom::kRollMax, 3, 90},             // d = 11
        {100, 100, BattleRandom::kRollMax / 2, 6, 50},        // d = 100
        {0, 0, 0, 4, 0},
    };
    BattleRandom::setRollFunction(fixedRoll);
    for (const Case& c : cases) {
        Treasure* t = standing(1000, c.defence);
        g_roll = c.roll;
        t->hurt(c.attack, c.attackType);
        EXPECT_EQ(1000 - c.damage, t->getHp()) << c.attack << " vs " << c.defence;
        EXPECT_FALSE(t->isDying());
    }
}

// Two lethal hits in one frame and a splash before the gold frame event start one death:
// one smoke, one gold, the bar hidden; later hits only lower hp.
TEST_F(TreasureTest, DiesOnceHoweverManyHitsFollow) {
    Treasure* t = standing(100, 0);
    t->hurt(100, 4);
    t->hurt(100, 4);
    TestHooks::step(1.0f / 64, 3);
    ASSERT_NE(nullptr, t->getParent());
    t->hurt(40, 4);
    EXPECT_TRUE(t->isDying());
    EXPECT_EQ(-140, t->getHp());
    EXPECT_EQ(1, armaturesNamed(t, "AnimTXMapGold"));
    EXPECT_EQ(1, armaturesNamed(t, "AnimTXMapSmoke"));
    EXPECT_FALSE(t->getBloodBarBack()->isVisible());
    EXPECT_FALSE(t->getDisplaySprite()->isVisible());
    EXPECT_FALSE(t->isAlive());
}

TEST_F(TreasureTest, LeavesAtTheGoldFrameEvent) {
    Treasure* t = standing(100, 0);
    t->retain();
    t->hurt(100, 4);
    TestHooks::startCapturingLog();
    int frames = 0;
    while (t->getParent() && frames < 200) {
        TestHooks::step(1.0f / 64, 1);
        ++frames;
    }
    EXPECT_EQ(nullptr, t->getParent());
    // The shipped gold animation carries its event a little under half a second in.
    EXPECT_GT(frames, 5);
    EXPECT_LT(frames, 64);
    EXPECT_FALSE(TestHooks::logContains("without its frame event"));
    // Its touch is gone with it.
    EXPECT_FALSE(CCDirector::sharedDirector()->getTouchDispatcher()->isRegistered(t));
    t->release();
}

TEST_F(TreasureTest, GoldAnimationWithoutItsEventStillEndsTheTreasure) {
    Treasure* t = standing(100, 0);
    t->retain();
    // No export to be found (a resource root without one): the gold armature is empty
    // and never plays its event.
    CCArmatureDataManager::purge();
    TestHooks::startCapturingLog();
    {
        struct RootGuard {
            std::string saved = CCFileUtils::sharedFileUtils()->getResourceRoot();
            ~RootGuard() { CCFileUtils::sharedFileUtils()->setResourceRoot(saved); }
        } guard;
        CCFileUtils::sharedFileUtils()->setResourceRoot(std::string(TS_TEST_FIXTURES) + "/battle/no-such-root/");
        t->hurt(100, 4);
    }
    TestHooks::step(1.0f / 64, 2);
    EXPECT_EQ(nullptr, t->getParent());
    EXPECT_TRUE(TestHooks::logContains("without its frame event"));
    // Once only.
    int lines = 0;
    for (const std::string& line : TestHooks::capturedLog()) {
        if (line.find("without its frame event") != std::string::npos) ++lines;
    }
    EXPECT_EQ(1, lines);
    t->release();
    CCArmatureDataManager::purge();
}

TEST_F(TreasureTest, EffectsMergeByTypeAndNeverRun) {
    Treasure* t = standing(100, 0);
    ProbeEffect* poison = probe(BulletEffect::kLoseBlood, 5, 3);
    ProbeEffect* slow = probe(BulletEffect::kLoseSpeed, 0.5f, 3);
    t->addEffect(poison);
    t->addEffect(slow);
    // A stronger poison renews the held one; a weaker one is ignored.
    t->addEffect(probe(BulletEffect::kLoseBlood, 8, 6));
    t->addEffect(probe(BulletEffect::kLoseBlood, 2, 9));
    ASSERT_EQ(2u, t->getEffects()->count());
    EXPECT_FLOAT_EQ(8, poison->getValue());
    EXPECT_FLOAT_EQ(6, poison->getDuration());

    TestHooks::advance(10.0f);
    EXPECT_EQ(100, t->getHp());
    EXPECT_EQ(0, poison->applied);
    EXPECT_EQ(0, slow->applied);
    EXPECT_EQ(2u, t->getEffects()->count());

    // Stepped by hand they run, and finished ones are dropped.
    t->updateEffects(1.0f);
    EXPECT_EQ(1, poison->applied);
    slow->setFinished(true);
    t->updateEffects(1.0f);
    EXPECT_EQ(1u, t->getEffects()->count());
}
