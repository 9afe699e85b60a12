#include "ScriptedPlayer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "AnalysisDifficultXML.h"
#include "BattleRandom.h"
#include "CCTestHooks.h"
#include "Difficult.h"
#include "GameManager.h"
#include "GameScene.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "PTMap.h"
#include "PTMapTileObject.h"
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
// strongest first; ties keep the level record's order.
std::vector<int> buildableTowerKeys(int levelId) {
    std::vector<int> keys;
    PTLittleLevel* level = findLevel(levelId);
    if (!level) return keys;
    for (int i = 0; i < level->getTowerCanUseCount(); ++i) {
        int key = level->getTowerCanUse(i);
        if (key <= 0 || !priceRow(towerId(key), 1) || !TowerFactory::sharedTowerFactory()->hasCreator(key)) continue;
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](int a, int b) { return ScriptedPlayer::towerStrength(a) > ScriptedPlayer::towerStrength(b); });
    return keys;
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

float ScriptedPlayer::towerStrength(int towerKey) {
    TowerEnhanceLevel* row = TowerLevelManager::sharedTowerLevelManager()->findTowerEnhanceLevel(towerId(towerKey), 1);
    if (!row || row->getTowerAttackInterval() <= 0) return 0.0f;
    return (row->getTowerAttackLowerLimit() + row->getTowerAttackTopLimit()) / 2 / row->getTowerAttackInterval();
}

void ScriptedPlayer::chooseTowers(int levelId) {
    PTLittleLevel* level = findLevel(levelId);
    if (!level) return;
    std::vector<int> keys = buildableTowerKeys(levelId);
    level->removeAllChosenTowers();
    for (size_t i = 0; i < keys.size() && (int)i < kMaxChosenTowers; ++i) level->addChosenTower(keys[i]);
}

ScriptedPlayer::ScriptedPlayer(GameScene* scene, unsigned seed)
    : m_scene(scene), m_seed(seed), m_builds(0), m_upgrades(0) {
    if (!m_scene) return;
    std::vector<int> keys = buildableTowerKeys(m_scene->getLevelId());
    if (keys.size() > (size_t)kMaxChosenTowers) keys.resize(kMaxChosenTowers);
    m_towerKeys = keys;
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
    if (!tryBuild()) tryUpgrade();
}

bool ScriptedPlayer::tryBuild() {
    PTMap* map = m_scene->getMap();
    if (!map) return false;
    for (size_t k = 0; k < m_towerKeys.size(); ++k) {
        int key = m_towerKeys[k];
        int id = towerId(key);
        TowerLevel* row = priceRow(id, 1);
        TowerEnhanceLevel* enhance = TowerLevelManager::sharedTowerLevelManager()->findTowerEnhanceLevel(id, 1);
        if (!row || !m_scene->isGoldEnough(row->getTowerCommission())) continue;
        float reach = enhance ? enhance->getTowerAttackRadius() : 0.0f;
        for (const Cell& cell : m_cells) {
            if (cell.routeDistance > reach) break;
            if (!map->isTileFree(cell.centre)) continue;
            // The player's touch on the free cell selects it and opens the build buttons.
            CCTouch* touch = new CCTouch();
            touch->setTouchInfo(0, cell.centre, cell.centre);
            m_scene->ccTouchBegan(touch, NULL);
            touch->release();
            if (!m_scene->getSelectedTile().equals(cell.centre)) return false;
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
                m_towerKeys.erase(m_towerKeys.begin() + (long)k);
                return false;
            }
            ++m_builds;
            return true;
        }
    }
    return false;
}

bool ScriptedPlayer::tryUpgrade() {
    Tower* best = NULL;
    float bestStrength = 0, bestDistance = 0;
    int bestLevel = 0;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_scene->getTowers(), obj) {
        Tower* tower = static_cast<Tower*>(obj);
        if (tower->isLeaving() || !tower->canUpgrade()) continue;
        TowerLevel* next = priceRow(tower->getTowerType(), tower->getLevel() + 1);
        if (!next || !m_scene->isGoldEnough(next->getTowerCommission())) continue;
        float strength = towerStrength(tower->getTowerType() / 10);
        float distance = distanceToRoute(tower->getPosition());
        bool better = !best || strength > bestStrength ||
                      (strength == bestStrength &&
                       (tower->getLevel() < bestLevel || (tower->getLevel() == bestLevel && distance < bestDistance)));
        if (better) {
            best = tower;
            bestStrength = strength;
            bestDistance = distance;
            bestLevel = tower->getLevel();
        }
    }
    if (!best) return false;
    // The player's touch on the tower opens its upgrade buttons; then the upgrade button.
    TowerUpgradeItemLayer* items = m_scene->getTowerUpgradeItemLayer();
    if (!items) return false;
    if (m_scene->getTowerUpgradeLayer()) m_scene->getTowerUpgradeLayer()->hide();
    items->hide();
    CCTouch* touch = new CCTouch();
    touch->setTouchInfo(0, best->getPosition(), best->getPosition());
    best->ccTouchBegan(touch, NULL);
    touch->release();
    TowerUpgradeItem* upgrade = items->getUpgradeItem();
    if (!upgrade || upgrade->getTower() != best) return false;
    int levelBefore = best->getLevel();
    upgrade->onUpgradePressed(NULL);
    if (m_scene->getTowerUpgradeLayer()) m_scene->getTowerUpgradeLayer()->hide();
    items->hide();
    if (best->getLevel() == levelBefore) return false;
    ++m_upgrades;
    return true;
}

ScriptedBattleResult playScriptedBattle(int levelId, int difficulty, unsigned seed, int maxFrames) {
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
    ScriptedPlayer::chooseTowers(levelId);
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
        result.peakEnemies = std::max(result.peakEnemies, (int)battle->getEnemies()->count());
        if (battle->isBattleEnded()) {
            result.ended = true;
            break;
        }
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
