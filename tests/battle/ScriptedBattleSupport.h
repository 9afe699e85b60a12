// What the scripted players (ScriptedPlayer here, StrongPlayer in tools/sweep) share: the
// level and price rows they read, a player's touches for a build and an upgrade, and the
// set-up and outcome of a headless battle.
#pragma once

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "AnalysisDifficultXML.h"
#include "BattleRandom.h"
#include "BulletLevel.h"
#include "BulletLevelManager.h"
#include "Difficult.h"
#include "GameManager.h"
#include "GameScene.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "TangSeng.h"
#include "ThreadBase.h"
#include "Tower.h"
#include "TowerEnhanceLevel.h"
#include "TowerFactory.h"
#include "TowerLevel.h"
#include "TowerLevelManager.h"
#include "TowerSelectorItemLayer.h"
#include "TowerUpgradeItem.h"
#include "TowerUpgradeItemLayer.h"
#include "TowerUpgradeLayer.h"
#include "engine.h"

namespace scripted {

// As many towers as the tower choice lets a player take into a battle.
const int kMaxChosenTowers = 5;

inline PTLittleLevel* findLevel(int levelId) {
    PTLevelManager* levels = PTLevelManager::sharedPTLevelManager();
    for (int i = 0; i < levels->getBigLevelCount(); ++i) {
        PTBigLevel* big = levels->getBigLevel(i);
        if (PTLittleLevel* little = big ? big->findLittleLevel(levelId) : NULL) return little;
    }
    return NULL;
}

inline int towerId(int towerKey) { return towerKey * 10 + 1; }

inline TowerLevel* priceRow(int id, int level) {
    return TowerLevelManager::sharedTowerLevelManager()->findTowerLevel(id, level);
}

// The bullet factor of the tower id at the level (1 without a row).
inline float bulletFactor(int id, int level) {
    BulletLevelManager* bullets = BulletLevelManager::sharedBulletLevelManager();
    for (int i = 0; i < bullets->getBulletLevelCount(); ++i) {
        BulletLevel* row = bullets->getBulletLevel(i);
        if (row && row->getBulletID() == id && row->getBulletLV() == level) return row->getBulletAttack();
    }
    return 1.0f;
}

// Damage per second of the tower key at the in-battle level against the defence: the damage
// rule A^2 / (A + D), A the mean of the attack limits times the level's bullet factor, over
// the interval at that level (0 without rows).
inline float damagePerSecond(int towerKey, int level, float defence) {
    int id = towerId(towerKey);
    TowerEnhanceLevel* row = TowerLevelManager::sharedTowerLevelManager()->findTowerEnhanceLevel(id, 1);
    if (!row || row->getTowerAttackInterval() <= 0) return 0.0f;
    float interval = row->getTowerAttackInterval();
    for (int l = 2; l <= level; ++l)
        if (TowerLevel* step = priceRow(id, l)) interval *= step->getTowerAttackInterval();
    float attack = (row->getTowerAttackLowerLimit() + row->getTowerAttackTopLimit()) / 2 * bulletFactor(id, level);
    if (attack <= 0 || interval <= 0) return 0.0f;
    return attack * attack / (attack + std::max(0.0f, defence)) / interval;
}

// The level's allowed tower keys that can be built (a price row and a registered type), each
// once, in the level record's order.
inline std::vector<int> allowedTowerKeys(int levelId) {
    std::vector<int> keys;
    PTLittleLevel* level = findLevel(levelId);
    if (!level) return keys;
    for (int i = 0; i < level->getTowerCanUseCount(); ++i) {
        int key = level->getTowerCanUse(i);
        if (key <= 0 || !priceRow(towerId(key), 1) || !TowerFactory::sharedTowerFactory()->hasCreator(key)) continue;
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    return keys;
}

// A scripted battle uploads no points: thread starts fail while it runs, so a victory's
// upload is skipped (with its log line) and nothing reaches a server.
inline int refuseThread(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; }

struct NoUploads {
    NoUploads() { ThreadBase::setCreateFunctionForTesting(refuseThread); }
    ~NoUploads() { ThreadBase::setCreateFunctionForTesting(NULL); }
    NoUploads(const NoUploads&) = delete;
    NoUploads& operator=(const NoUploads&) = delete;
};

enum class BuildTouch {
    NotOffered,  // no price row, or the touch did not select the cell
    Built,
    Refused,     // the build button was pressed and the build failed (the gold came back)
};

// The player's touch on a free cell, then what the build button does: pay, build, and the
// refund when the build fails.
inline BuildTouch buildByTouch(GameScene* scene, int towerKey, const cc::CCPoint& cell) {
    int id = towerId(towerKey);
    TowerLevel* row = priceRow(id, 1);
    if (!row) return BuildTouch::NotOffered;
    cc::CCTouch* touch = new cc::CCTouch();
    touch->setTouchInfo(0, cell, cell);
    scene->ccTouchBegan(touch, NULL);
    touch->release();
    if (!scene->getSelectedTile().equals(cell)) return BuildTouch::NotOffered;
    int price = row->getTowerCommission();
    scene->addGold(-price);
    bool built = scene->buildTowerAtSelectedTile(row->getTowerType(), id) != -1;
    if (!built) scene->addGold(price);
    if (TowerSelectorItemLayer* items = scene->getTowerSelectorItemLayer()) {
        items->hide();
        items->hideFrame();
    }
    return built ? BuildTouch::Built : BuildTouch::Refused;
}

// The player's touch on the tower opens its upgrade buttons; then the upgrade button. True
// when the tower's level changed.
inline bool upgradeByTouch(GameScene* scene, Tower* tower) {
    TowerUpgradeItemLayer* items = scene->getTowerUpgradeItemLayer();
    if (!items) return false;
    if (scene->getTowerUpgradeLayer()) scene->getTowerUpgradeLayer()->hide();
    items->hide();
    cc::CCTouch* touch = new cc::CCTouch();
    touch->setTouchInfo(0, tower->getPosition(), tower->getPosition());
    tower->ccTouchBegan(touch, NULL);
    touch->release();
    TowerUpgradeItem* item = items->getUpgradeItem();
    if (!item || item->getTower() != tower) return false;
    int levelBefore = tower->getLevel();
    item->onUpgradePressed(NULL);
    if (scene->getTowerUpgradeLayer()) scene->getTowerUpgradeLayer()->hide();
    items->hide();
    return tower->getLevel() != levelBefore;
}

// The difficulty's row (the table read when not loaded yet), or null.
inline Difficult* difficultyRow(int difficulty) {
    GameManager* gm = GameManager::sharedGameManager();
    if (!gm->getDifficultByLevel(difficulty)) AnalysisDifficultXML::create("conf/Difficult.xml");
    return gm->getDifficultByLevel(difficulty);
}

// Before a battle is made: the difficulty set, the opening guide skipped and the battle's
// random numbers (srand, the engine's, BattleRandom) seeded. The difficulty's row, or null.
inline Difficult* prepareBattle(int difficulty, unsigned seed) {
    Difficult* row = difficultyRow(difficulty);
    if (!row) return NULL;
    GameManager::sharedGameManager()->setDifficulty(difficulty);
    cc::CCUserDefault::sharedUserDefault()->setBoolForKey("ISFIRSTOPENGAMESCENE", false);
    srand(seed);
    cc::ccRandomSeed(seed);
    BattleRandom::seed(seed);
    return row;
}

// Makes the level's battle and runs its scene; its battle layer, or null.
inline GameScene* runBattle(int levelId, Difficult* row) {
    cc::CCScene* scene = GameScene::scene(levelId, row);
    if (!scene) return NULL;
    cc::CCDirector::sharedDirector()->runWithScene(scene);
    return static_cast<GameScene*>(scene->getChildren()->objectAtIndex(0));
}

// Where a battle stands at its end, into a result of either player: the wave reached, the
// player's builds and upgrades, the figure's hit points, and the stars of a victory (a battle
// that `ended` with hit points left is won).
template <class Result, class Player>
void recordEnd(GameScene* battle, const Player& player, Result& result) {
    result.wave = battle->getWaveNumber();
    result.waveCount = battle->getLittleLevel() ? battle->getLittleLevel()->getWaveCount() : 0;
    result.builds = player.getBuilds();
    result.upgrades = player.getUpgrades();
    if (TangSeng* figure = battle->getTangSeng()) {
        result.hp = figure->getHp();
        result.maxHp = figure->getMaxHp();
    }
    result.won = result.ended && result.hp > 0;
    if (result.won) {
        int points = 0;
        GameScene::rateVictory(result.hp, result.maxHp, true, &result.stars, &points);
    }
}

}  // namespace scripted
