// Shared pieces of the tower tests: a battle on the shipped level 1001 with its spawning
// stopped, enemies and a treasure-like target that stand where a test puts them, and a
// test-only tower type (key 190) that records its shots.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AttackableInterface.h"
#include "BattleRandom.h"
#include "Bullet.h"
#include "Difficult.h"
#include "Enemy.h"
#include "GameManager.h"
#include "GameScene.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "PTMap.h"
#include "PTMapTileObject.h"
#include "TestSupport.h"
#include "Tower.h"
#include "TowerFactory.h"

// Frames stepped by TowersBattleTest::step since the test began.
inline int& towersFrame() {
    static int frame = 0;
    return frame;
}

// An enemy without art or waves. Its distance to the goal is the straight distance to the
// goal given (a one-tile route); without a goal it has no route (distance 100000).
class TestEnemy : public Enemy {
  public:
    CREATE_FUNC(TestEnemy);
    bool createDisplay() override { return true; }
    bool setupFromWave(int, int, int, float) override { return true; }

    void placeWithGoal(const cc::CCPoint& position, const cc::CCPoint& goal) {
        PTMapTileObject* tile = PTMapTileObject::create();
        tile->setRect(cc::CCRect(goal.x - 80, goal.y - 80, 160, 160));
        cc::CCArray* tiles = cc::CCArray::create();
        tiles->addObject(tile);
        initRoute(tiles);
        setPosition(position);
    }
};

// A target of kind 2 (a treasure) that records what reaches it.
class TestTreasureTarget : public AttackableInterface {
  public:
    CREATE_FUNC(TestTreasureTarget);
    bool init() override {
        if (!AttackableInterface::init())
            return false;
        setTargetType(kTargetTreasure);
        setMaxHp(1000);
        setHp(1000);
        return true;
    }
    void hurt(int attack, int attackType) override { hurts.push_back(attack); }
    void showStatusEffect(cc::CCArmature*) override { ++statusEffects; }
    std::vector<int> hurts;
    int statusEffects = 0;
};

// The effects of a class in an effect list (an enemy's or a tower's).
template <class E> int effectsOfClass(cc::CCArray* effects) {
    int n = 0;
    cc::CCObject* obj = NULL;
    CCARRAY_FOREACH(effects, obj) {
        if (dynamic_cast<E*>(obj))
            ++n;
    }
    return n;
}

// One shot of the test tower.
struct TestShot {
    int frame;
    float bodyRotation;
    AttackableInterface* target;
    float bulletFactor;
};

// A tower of the base behaviour with an empty body picture; it fires when the timer has
// passed the interval and records the shot and the factor its bullet carries.
class TestTower : public Tower {
  public:
    CREATE_FUNC(TestTower);
    void createDisplay() override {
        cc::CCSprite* body = cc::CCSprite::create();
        addChild(body);
        setTowerSprite(body);
    }
    void showUpgrade() override {
        levelUpStandard();
        Tower::showUpgrade();
    }
    void attack(float) override {
        if (!(m_attackTimer > m_attackInterval))
            return;
        Bullet* bullet = new Bullet();
        bullet->init();
        bullet->autorelease();
        armBullet(bullet);
        TestShot shot = {towersFrame(), m_towerSprite->getRotation(), m_target, bullet->getAttackFactor()};
        shots.push_back(shot);
        m_attackTimer = 0.0f;
    }
    std::vector<TestShot> shots;
};

class TowersBattleTest : public EngineTest {
  protected:
    static const int kTestTowerKey = 190;
    static constexpr float kDt = 1.0f / 64;

    void SetUp() override {
        EngineTest::SetUp();
        BattleRandom::seed(7);
        towersFrame() = 0;
        GameManager::sharedGameManager();
        cc::CCUserDefault::sharedUserDefault()->setBoolForKey("ISFIRSTOPENGAMESCENE", false);
        PTLittleLevel* little = PTLevelManager::sharedPTLevelManager()->getBigLevel(0)->getLittleLevel(0);
        little->removeAllChosenTowers();
        for (int key : chosenTowers())
            little->addChosenTower(key);
        Difficult* difficult = Difficult::create();
        difficult->setDifficultLevel(1);
        difficult->setDifficultFactor(1.0f);
        difficult->setBeKestravedBlood(10);
        scene = GameScene::create(1001, difficult);
        ASSERT_NE(nullptr, scene);
        runScene(scene);
        cc::TestHooks::step(kDt, 1);
        // No waves: the tests place their own enemies.
        scene->unscheduleUpdate();
        map = scene->getMap();
        ASSERT_NE(nullptr, map);
        map->reset();
    }
    void TearDown() override {
        BattleRandom::setRollFunction(nullptr);
        CocosDenshion::SimpleAudioEngine::stopRecording();
        EngineTest::TearDown();
    }

    virtual std::vector<int> chosenTowers() { return {102}; }

    void step(int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i) {
            ++towersFrame();
            cc::TestHooks::step(dt, 1);
        }
    }

    // Centres of the free tiles, row by row from the bottom left.
    std::vector<cc::CCPoint> freeTiles() {
        std::vector<cc::CCPoint> tiles;
        for (int j = 0; j < 8; ++j) {
            for (int i = 0; i < 12; ++i) {
                cc::CCPoint p(80.0f + 160 * i, 80.0f + 160 * j);
                if (map->isTileFree(p))
                    tiles.push_back(p);
            }
        }
        return tiles;
    }

    // A tile that is not free (path, barrier or tool bar).
    cc::CCPoint blockedTile() {
        for (int j = 0; j < 8; ++j) {
            for (int i = 0; i < 12; ++i) {
                cc::CCPoint p(80.0f + 160 * i, 80.0f + 160 * j);
                if (!map->isTileFree(p))
                    return p;
            }
        }
        return cc::CCPoint(-1, -1);
    }

    TestEnemy* addEnemy(const cc::CCPoint& position, float distanceToGoal, int hp = 1000) {
        TestEnemy* enemy = TestEnemy::create();
        if (distanceToGoal < 100000.0f) {
            enemy->placeWithGoal(position, position + cc::CCPoint(0, distanceToGoal));
        } else {
            enemy->setPosition(position);
        }
        enemy->setMaxHp(hp);
        enemy->setHp(hp);
        enemy->setGameScene(scene);
        scene->getEnemies()->addObject(enemy);
        scene->getEnemyLayer()->addChild(enemy);
        return enemy;
    }

    // Builds a tower through the scene on the given tile (as if that tile had been touched).
    Tower* build(int key, int towerType, const cc::CCPoint& tile) {
        selectTile(tile);
        return buildAt(key, towerType, tile);
    }

    // A tower built through the scene at a fixed point.
    Tower* buildAt(int key, int towerType, const cc::CCPoint& position) {
        int before = (int)scene->getTowers()->count();
        if (scene->addTower(key, towerType, position) != 0)
            return nullptr;
        EXPECT_EQ(before + 1, (int)scene->getTowers()->count());
        return static_cast<Tower*>(scene->getTowers()->lastObject());
    }

    // Steps until a bullet is in the scene's list; the frame, or -1.
    int stepUntilBullet(int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            step();
            if (scene->getBullets()->count() > 0)
                return towersFrame();
        }
        return -1;
    }

    // The full path of a sound file, as the bullets play it.
    std::string soundPath(const char* name) {
        return cc::CCFileUtils::sharedFileUtils()->fullPathForFilename(name);
    }

    TestTower* buildTestTower(const cc::CCPoint& tile) {
        return dynamic_cast<TestTower*>(build(kTestTowerKey, 1011, tile));
    }

    // Remembers the tile as the scene does on a touch of a free tile, then closes the menus.
    void selectTile(const cc::CCPoint& tile) {
        cc::TestHooks::tap(tile.x, tile.y);
        tapAway();
    }

    // A touch on a tile that is not free: every menu closes.
    void tapAway() {
        cc::CCPoint p = blockedTile();
        cc::TestHooks::tap(p.x, p.y);
    }

    GameScene* scene = nullptr;
    PTMap* map = nullptr;
};
