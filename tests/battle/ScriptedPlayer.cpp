#include "ScriptedPlayer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "AnalysisDifficultXML.h"
#include "AnalysisLittleLevelWaveXML.h"
#include "BattleRandom.h"
#include "BulletLevel.h"
#include "BulletLevelManager.h"
#include "CCTestHooks.h"
#include "Difficult.h"
#include "GameManager.h"
#include "GameScene.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "PTMap.h"
#include "PTMapTileObject.h"
#include "SubWave.h"
#include "TangSeng.h"
#include "Tower.h"
#include "TowerEnhanceLevel.h"
#include "TowerFactory.h"
#include "TowerLevel.h"
#include "TowerLevelManager.h"
#include "TowerSelectorItemLayer.h"
#include "TowerSelectorLayer.h"
#include "TowerUpgradeItem.h"
#include "TowerUpgradeItemLayer.h"
#include "TowerUpgradeLayer.h"
#include "Wave.h"
#include "ThreadBase.h"

USING_NS_CC;

namespace {

// As many towers as the tower choice lets a player take into a battle.
const int kMaxChosenTowers = 5;

PTLittleLevel* findLevel(int levelId) {
    PTLevelManager* levels = PTLevelManager::sharedPTLevelManager();
    for (int i = 0; i < levels->getBigLevelCount(); ++i) {
        PTBigLevel* big = levels->getBigLevel(i);
        if (PTLittleLevel* little = big ? big->findLittleLevel(levelId) : NULL) return little;
    }
    return NULL;
}

int towerId(int towerKey) { return towerKey * 10 + 1; }

TowerLevel* priceRow(int id, int level) {
    return TowerLevelManager::sharedTowerLevelManager()->findTowerLevel(id, level);
}

// Allowed tower keys of the level that can be built (a price row and a registered type),
// worthiest first; ties keep the level record's order.
std::vector<int> buildableTowerKeys(int levelId, float defence) {
    std::vector<int> keys;
    PTLittleLevel* level = findLevel(levelId);
    if (!level) return keys;
    for (int i = 0; i < level->getTowerCanUseCount(); ++i) {
        int key = level->getTowerCanUse(i);
        if (key <= 0 || !priceRow(towerId(key), 1) || !TowerFactory::sharedTowerFactory()->hasCreator(key)) continue;
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    std::stable_sort(keys.begin(), keys.end(), [defence](int a, int b) {
        return ScriptedPlayer::towerWorth(a, 1, defence) > ScriptedPlayer::towerWorth(b, 1, defence);
    });
    if (keys.size() > (size_t)kMaxChosenTowers) keys.resize(kMaxChosenTowers);
    return keys;
}

// The bullet factor of the tower id at the level (1 without a row).
float bulletFactor(int id, int level) {
    BulletLevelManager* bullets = BulletLevelManager::sharedBulletLevelManager();
    for (int i = 0; i < bullets->getBulletLevelCount(); ++i) {
        BulletLevel* row = bullets->getBulletLevel(i);
        if (row && row->getBulletID() == id && row->getBulletLV() == level) return row->getBulletAttack();
    }
    return 1.0f;
}

// Distance from a point to a rectangle (0 inside).
float distanceToRect(const CCPoint& p, const CCRect& r) {
    float dx = std::max(std::max(r.getMinX() - p.x, 0.0f), p.x - r.getMaxX());
    float dy = std::max(std::max(r.getMinY() - p.y, 0.0f), p.y - r.getMaxY());
    return std::sqrt(dx * dx + dy * dy);
}

// A small fixed generator for the seeded cell order (independent of the battle's own).
unsigned nextOrder(unsigned& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// A scripted battle uploads no points: thread starts fail while it runs, so a victory's
// upload is skipped (with its log line) and nothing reaches a server.
int refuseThread(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; }

struct NoUploads {
    NoUploads() { ThreadBase::setCreateFunctionForTesting(refuseThread); }
    ~NoUploads() { ThreadBase::setCreateFunctionForTesting(NULL); }
};

}  // namespace

float ScriptedPlayer::towerWorth(int towerKey, int level, float defence) {
    int id = towerId(towerKey);
    TowerEnhanceLevel* row = TowerLevelManager::sharedTowerLevelManager()->findTowerEnhanceLevel(id, 1);
    if (!row || row->getTowerAttackInterval() <= 0) return 0.0f;
    float interval = row->getTowerAttackInterval();
    for (int l = 2; l <= level; ++l) {
        TowerLevel* step = priceRow(id, l);
        if (step) interval *= step->getTowerAttackInterval();
    }
    float reach = row->getTowerAttackRadius();
    for (int l = 2; l <= level; ++l) {
        TowerLevel* step = priceRow(id, l);
        if (step) reach *= step->getTowerAttackRadius();
    }
    float attack = (row->getTowerAttackLowerLimit() + row->getTowerAttackTopLimit()) / 2 * bulletFactor(id, level);
    if (attack <= 0 || interval <= 0) return 0.0f;
    return attack * attack / (attack + std::max(0.0f, defence)) / interval * reach;
}

float ScriptedPlayer::meanDefence(int levelId, float difficultyFactor) {
    PTLittleLevel* level = findLevel(levelId);
    if (!level) return 0.0f;
    if (level->getWaveCount() <= 0 && level->getLittleLevelWaveString())
        AnalysisLittleLevelWaveXML::create(level->getLittleLevelWaveString()->getCString(), levelId);
    double sum = 0;
    int count = 0;
    for (int w = 0; w < level->getWaveCount(); ++w) {
        Wave* wave = level->getWave(w);
        for (int i = 0; wave && i < wave->getSubWaveCount(); ++i) {
            if (SubWave* sub = wave->getSubWave(i)) {
                sum += sub->getDefence();
                ++count;
            }
        }
    }
    return count ? (float)(sum / count) * difficultyFactor : 0.0f;
}

void ScriptedPlayer::chooseTowers(int levelId, float difficultyFactor) {
    PTLittleLevel* level = findLevel(levelId);
    if (!level) return;
    std::vector<int> keys = buildableTowerKeys(levelId, meanDefence(levelId, difficultyFactor));
    level->removeAllChosenTowers();
    for (int key : keys) level->addChosenTower(key);
}

ScriptedPlayer::ScriptedPlayer(GameScene* scene, unsigned seed)
    : m_scene(scene), m_seed(seed), m_defence(0), m_builds(0), m_upgrades(0) {
    if (!m_scene) return;
    Difficult* difficult = m_scene->getDifficult();
    m_defence = meanDefence(m_scene->getLevelId(), difficult ? difficult->getDifficultFactor() : 1.0f);
    m_towerKeys = buildableTowerKeys(m_scene->getLevelId(), m_defence);
    collectCells();
}

float ScriptedPlayer::distanceToRoute(const CCPoint& point) const {
    float best = 1e9f;
    for (const CCRect& r : m_route) best = std::min(best, distanceToRect(point, r));
    return best;
}

void ScriptedPlayer::collectCells() {
    m_cells.clear();
    m_route.clear();
    PTMap* map = m_scene->getMap();
    if (!map) return;
    // Enemies walk through the centres of the path cells: the line of centres of each path
    // object (its rectangle shrunk by half a cell).
    CCObject* obj = NULL;
    CCARRAY_FOREACH(map->getRouteObjects(), obj) {
        CCRect r = static_cast<PTMapTileObject*>(obj)->getRect();
        float insetX = std::min(80.0f, r.size.width / 2), insetY = std::min(80.0f, r.size.height / 2);
        m_route.push_back(CCRect(r.origin.x + insetX, r.origin.y + insetY, r.size.width - 2 * insetX,
                                 r.size.height - 2 * insetY));
    }
    unsigned state = m_seed;
    CCARRAY_FOREACH(map->getBuildableTiles(), obj) {
        CCRect r = static_cast<PTMapTileObject*>(obj)->getRect();
        Cell cell;
        cell.centre = ccp(r.getMidX(), r.getMidY());
        cell.routeDistance = distanceToRoute(cell.centre);
        cell.order = nextOrder(state);
        m_cells.push_back(cell);
    }
    std::sort(m_cells.begin(), m_cells.end(), [](const Cell& a, const Cell& b) {
        if (a.routeDistance != b.routeDistance) return a.routeDistance < b.routeDistance;
        return a.order < b.order;
    });
}

void ScriptedPlayer::act() {
    if (!m_scene || m_scene->isBattleEnded() || m_scene->isGuideMode()) return;
    float buildValue = 0, upgradeValue = 0;
    CCPoint cell;
    int key = bestBuild(&buildValue, &cell);
    Tower* tower = bestUpgrade(&upgradeValue);
    if (key && (!tower || buildValue >= upgradeValue)) {
        if (build(key, cell)) ++m_builds;
    } else if (tower) {
        if (upgrade(tower)) ++m_upgrades;
    }
}

int ScriptedPlayer::bestBuild(float* worthPerGold, CCPoint* cellOut) const {
    PTMap* map = m_scene->getMap();
    if (!map) return 0;
    int best = 0;
    for (int key : m_towerKeys) {
        int id = towerId(key);
        TowerLevel* row = priceRow(id, 1);
        TowerEnhanceLevel* enhance = TowerLevelManager::sharedTowerLevelManager()->findTowerEnhanceLevel(id, 1);
        if (!row || row->getTowerCommission() <= 0 || !m_scene->isGoldEnough(row->getTowerCommission())) continue;
        float value = towerWorth(key, 1, m_defence) / row->getTowerCommission();
        if (best && value <= *worthPerGold) continue;
        float reach = enhance ? enhance->getTowerAttackRadius() : 0.0f;
        for (const Cell& cell : m_cells) {
            if (cell.routeDistance > reach) break;
            if (!map->isTileFree(cell.centre)) continue;
            best = key;
            *worthPerGold = value;
            *cellOut = cell.centre;
            break;
        }
    }
    return best;
}

Tower* ScriptedPlayer::bestUpgrade(float* worthPerGold) const {
    Tower* best = NULL;
    float bestDistance = 0;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_scene->getTowers(), obj) {
        Tower* tower = static_cast<Tower*>(obj);
        if (tower->isLeaving() || !tower->canUpgrade()) continue;
        TowerLevel* next = priceRow(tower->getTowerType(), tower->getLevel() + 1);
        if (!next || next->getTowerCommission() <= 0 || !m_scene->isGoldEnough(next->getTowerCommission())) continue;
        int key = tower->getTowerType() / 10;
        float gain = towerWorth(key, tower->getLevel() + 1, m_defence) - towerWorth(key, tower->getLevel(), m_defence);
        float value = gain / next->getTowerCommission();
        float distance = distanceToRoute(tower->getPosition());
        if (!best || value > *worthPerGold || (value == *worthPerGold && distance < bestDistance)) {
            best = tower;
            *worthPerGold = value;
            bestDistance = distance;
        }
    }
    return best;
}

bool ScriptedPlayer::build(int key, const CCPoint& cell) {
    int id = towerId(key);
    TowerLevel* row = priceRow(id, 1);
    if (!row) return false;
    // The player's touch on the free cell selects it and opens the build buttons.
    CCTouch* touch = new CCTouch();
    touch->setTouchInfo(0, cell, cell);
    m_scene->ccTouchBegan(touch, NULL);
    touch->release();
    if (!m_scene->getSelectedTile().equals(cell)) return false;
    // What the build button does.
    int price = row->getTowerCommission();
    m_scene->addGold(-price);
    bool built = m_scene->buildTowerAtSelectedTile(row->getTowerType(), id) != -1;
    if (!built) m_scene->addGold(price);
    if (TowerSelectorItemLayer* items = m_scene->getTowerSelectorItemLayer()) {
        items->hide();
        items->hideFrame();
    }
    if (!built) {
        // Never offered again: the player would only pay and get the gold back.
        m_towerKeys.erase(std::find(m_towerKeys.begin(), m_towerKeys.end(), key));
    }
    return built;
}

bool ScriptedPlayer::upgrade(Tower* tower) {
    // The player's touch on the tower opens its upgrade buttons; then the upgrade button.
    TowerUpgradeItemLayer* items = m_scene->getTowerUpgradeItemLayer();
    if (!items) return false;
    if (m_scene->getTowerUpgradeLayer()) m_scene->getTowerUpgradeLayer()->hide();
    items->hide();
    CCTouch* touch = new CCTouch();
    touch->setTouchInfo(0, tower->getPosition(), tower->getPosition());
    tower->ccTouchBegan(touch, NULL);
    touch->release();
    TowerUpgradeItem* item = items->getUpgradeItem();
    if (!item || item->getTower() != tower) return false;
    int levelBefore = tower->getLevel();
    item->onUpgradePressed(NULL);
    if (m_scene->getTowerUpgradeLayer()) m_scene->getTowerUpgradeLayer()->hide();
    items->hide();
    return tower->getLevel() != levelBefore;
}

GameScene* runningBattle() {
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (!scene || !scene->getChildren() || scene->getChildren()->count() == 0) return NULL;
    return dynamic_cast<GameScene*>(static_cast<CCNode*>(scene->getChildren()->objectAtIndex(0)));
}

ScriptedBattleResult playScriptedBattle(int levelId, int difficulty, unsigned seed, int maxFrames, int stopAtFrame) {
    const float dt = 1.0f / 64;
    ScriptedBattleResult result;
    result.levelId = levelId;
    result.difficulty = difficulty;

    NoUploads noUploads;
    GameManager* gm = GameManager::sharedGameManager();
    if (!gm->getDifficultByLevel(difficulty)) AnalysisDifficultXML::create("conf/Difficult.xml");
    Difficult* row = gm->getDifficultByLevel(difficulty);
    if (!row) return result;
    gm->setDifficulty(difficulty);
    CCUserDefault::sharedUserDefault()->setBoolForKey("ISFIRSTOPENGAMESCENE", false);

    srand(seed);
    ccRandomSeed(seed);
    BattleRandom::seed(seed);
    ScriptedPlayer::chooseTowers(levelId, row->getDifficultFactor());
    CCScene* scene = GameScene::scene(levelId, row);
    if (!scene) return result;
    CCDirector::sharedDirector()->runWithScene(scene);
    GameScene* battle = static_cast<GameScene*>(scene->getChildren()->objectAtIndex(0));
    result.setUp = true;

    ScriptedPlayer player(battle, seed);
    for (int frame = 1; frame <= maxFrames; ++frame) {
        player.act();
        TestHooks::step(dt, 1);
        result.frames = frame;
        int onField = (int)battle->getEnemies()->count();
        if (onField > result.peakEnemies) {
            result.peakEnemies = onField;
            result.peakFrame = frame;
            result.peakWave = battle->getWaveNumber();
        }
        if (battle->isBattleEnded()) {
            result.ended = true;
            break;
        }
        if (frame == stopAtFrame) break;
    }
    result.gameTime = result.frames * dt;
    result.wave = battle->getWaveNumber();
    result.waveCount = battle->getLittleLevel() ? battle->getLittleLevel()->getWaveCount() : 0;
    result.goldLeft = battle->getGold();
    CCObject* obj = NULL;
    CCARRAY_FOREACH(battle->getTowers(), obj) {
        Tower* tower = static_cast<Tower*>(obj);
        char item[32];
        snprintf(item, sizeof(item), "%s%d:%d", result.towers.empty() ? "" : " ", tower->getTowerType() / 10,
                 tower->getLevel());
        result.towers += item;
    }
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
    return result;
}

std::string sweepTableHeader() {
    return "| level | difficulty | won | stars | hp left | game time (s) |\n"
           "|---|---|---|---|---|---|\n";
}

std::string sweepTableRow(const ScriptedBattleResult& r) {
    char line[160];
    const char* won = !r.setUp ? "not set up" : !r.ended ? "no end" : r.won ? "yes" : "no";
    snprintf(line, sizeof(line), "| %d | %d | %s | %d | %d/%d | %.1f |\n", r.levelId, r.difficulty, won, r.stars, r.hp,
             r.maxHp, r.gameTime);
    return line;
}
