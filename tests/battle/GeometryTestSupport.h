// Shared pieces of the beam, arrow, fan, pulse and support tower tests: a battle with its
// spawning stopped (TowersBattleTest), towers built at fixed points, scripted rolls and a
// treasure-like target that also counts hit animations.
#pragma once

#include <vector>

#include "TowersTestSupport.h"

// Rolls handed out in order (then the last one again); counts every draw.
struct ScriptedRolls {
    static std::vector<int>& values() {
        static std::vector<int> v;
        return v;
    }
    static int& draws() {
        static int n = 0;
        return n;
    }
    static int next() {
        std::vector<int>& v = values();
        int i = draws()++;
        if (v.empty())
            return 1073741824;
        return v[(size_t)i < v.size() ? (size_t)i : v.size() - 1];
    }
    static void use(const std::vector<int>& rolls) {
        values() = rolls;
        draws() = 0;
        BattleRandom::setRollFunction(next);
    }
};

// r = 0.5 for every draw.
const int kHalfRoll = 1073741824;

// The last armature among the node's children (a bullet's beam or spin), or null.
inline cc::CCArmature* lastChildArmature(cc::CCNode* node) {
    cc::CCArmature* armature = nullptr;
    cc::CCObject* obj = NULL;
    CCARRAY_FOREACH(node->getChildren(), obj) {
        if (cc::CCArmature* a = dynamic_cast<cc::CCArmature*>(obj))
            armature = a;
    }
    return armature;
}

// A treasure double that also counts the hit animations handed to it.
class CountingTreasure : public TestTreasureTarget {
  public:
    CREATE_FUNC(CountingTreasure);
    void showHitEffect(cc::CCArmature*) override { ++hitEffects; }
    int hitEffects = 0;
};

class GeometryTowersTest : public TowersBattleTest {
  protected:
    void SetUp() override {
        TowersBattleTest::SetUp();
        ScriptedRolls::use({kHalfRoll});
    }

    CountingTreasure* addTreasure(const cc::CCPoint& position) {
        CountingTreasure* treasure = CountingTreasure::create();
        treasure->setPosition(position);
        scene->getTreasureLayer()->addChild(treasure);
        scene->getTreasures()->addObject(treasure);
        return treasure;
    }

    // An enemy whose hit box is `box` in battle coordinates (its position is the box's centre).
    TestEnemy* addEnemyWithBox(const cc::CCRect& box, float distanceToGoal = 5000.0f) {
        cc::CCPoint centre(box.getMidX(), box.getMidY());
        TestEnemy* enemy = addEnemy(centre, distanceToGoal);
        enemy->setHitRect(
            cc::CCRect(box.origin.x - centre.x, box.origin.y - centre.y, box.size.width, box.size.height));
        return enemy;
    }

    // Steps until the scene holds no bullet; the frame, or -1.
    int stepUntilNoBullet(int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            step();
            if (scene->getBullets()->count() == 0)
                return towersFrame();
        }
        return -1;
    }

    template <class T> std::vector<T*> bulletsOf() {
        std::vector<T*> result;
        cc::CCObject* obj = NULL;
        CCARRAY_FOREACH(scene->getBullets(), obj) {
            if (T* b = dynamic_cast<T*>(obj))
                result.push_back(b);
        }
        return result;
    }

    int hurtOf(AttackableInterface* t) { return t->getMaxHp() - t->getHp(); }
};
