// Shared pieces of the projectile and splash tower tests: a battle on level 1001 (from
// TowersTestSupport.h) where every roll is the top one, so each hit is the enhance row's
// upper limit x BulletAttack and enemies without defence lose exactly that; a tower built
// on a free tile, aimed right, with a target 400 points away.
#pragma once

#include <string>
#include <vector>

#include "Bullet.h"
#include "TowersTestSupport.h"

inline int topRoll() {
    return BattleRandom::kRollMax;
}

// The upper attack limit of the shipped enhance row of a tower id (level 1 rows).
inline int shippedTopLimit(int towerType) {
    switch (towerType) {
    case 1011: return 32;
    case 1041: return 36;
    case 1051: return 12;
    case 1071: return 55;
    case 1091: return 48;
    case 1111: return 20;
    case 1121: return 34;
    case 1131: return 14;
    case 1151: return 44;
    case 1161: return 28;
    case 1171: return 40;
    default: return 0;
    }
}

class ProjectileTowerTest : public TowersBattleTest {
  protected:
    void SetUp() override {
        TowersBattleTest::SetUp();
        BattleRandom::setRollFunction(topRoll);
        tile = freeTiles()[0];
    }

    // The landing point of the tests' shots.
    cc::CCPoint target() { return tile + cc::CCPoint(400, 0); }

    // A tower of the type at `tile`, at the level, with range 500, aimed straight right.
    Tower* buildAimed(int key, int towerType, int level = 1) {
        Tower* tower = build(key, towerType, tile);
        if (!tower)
            return nullptr;
        for (int l = 1; l < level; ++l)
            tower->showUpgrade();
        tower->setAttackRadius(500);
        tower->getTowerSprite()->setRotation(90);
        return tower;
    }

    // An enemy with a 40 x 40 box around its position (or the given box).
    TestEnemy* addBoxedEnemy(const cc::CCPoint& position, float distanceToGoal,
                             const cc::CCRect& box = cc::CCRect(-20, -20, 40, 40), int hp = 1000) {
        TestEnemy* enemy = addEnemy(position, distanceToGoal, hp);
        enemy->setHitRect(box);
        return enemy;
    }

    // Steps until a bullet is in the scene's list (the shot); its frame, or -1. The bullet is
    // kept alive (released at TearDown) so a test can look at it after its end.
    int stepUntilShot(int limit = 80) {
        int frame = stepUntilBullet(limit);
        if (frame < 0)
            return -1;
        shot = static_cast<Bullet*>(scene->getBullets()->lastObject());
        shot->retain();
        kept.push_back(shot);
        return frame;
    }

    // Steps until the bullet has left the scene's list; that frame, or -1.
    int stepUntilGone(Bullet* bullet, int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            step();
            if (!scene->getBullets()->containsObject(bullet))
                return towersFrame();
        }
        return -1;
    }

    // Enemies and treasures that leave the scene: the scene's removal, then off the layer.
    void removeFromBattle(Enemy* enemy) {
        scene->removeEnemy(enemy);
        enemy->removeFromParent();
    }

    void TearDown() override {
        for (Bullet* b : kept)
            b->release();
        kept.clear();
        TowersBattleTest::TearDown();
    }

    // Counts the effects of a class held by an enemy.
    template <class E> int effectCount(Enemy* enemy) { return effectsOfClass<E>(enemy->getEffects()); }

    // The children of a node that are armatures of the export (hit armatures stay on the
    // target as children).
    static int armaturesNamed(cc::CCNode* node, const char* name) {
        int n = 0;
        cc::CCObject* obj = NULL;
        CCARRAY_FOREACH(node->getChildren(), obj) {
            cc::CCArmature* a = dynamic_cast<cc::CCArmature*>(obj);
            if (a && a->getName() == name)
                ++n;
        }
        return n;
    }

    int soundCount(const char* file) { return CocosDenshion::SimpleAudioEngine::countCalls("playEffect", soundPath(file)); }

    cc::CCPoint tile;
    Bullet* shot = nullptr;
    std::vector<Bullet*> kept;
};
