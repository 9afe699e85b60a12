/*
 * Plays a battle headlessly with a fixed greedy rule and reports the outcome. The static
 * chooseTowers must run before the battle is made, because it rewrites the level record's chosen
 * towers. Once the battle exists, the constructor works out the level's mean enemy defence, ranks
 * the buildable tower keys by worth, and lists the buildable cells nearest the route first,
 * breaking ties with a seeded order. Each act() compares the best affordable build with the best
 * affordable upgrade by worth per gold and performs at most one of them through touch helpers.
 * playScriptedBattle calls act() before every frame step and gathers the peak, end and tower
 * summary that the sweep table prints.
 */
#include "ScriptedPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "AnalysisLittleLevelWaveXML.h"
#include "CCTestHooks.h"
#include "Difficult.h"
#include "GameManager.h"
#include "GameScene.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "PTMap.h"
#include "PTMapTileObject.h"
#include "ScriptedBattleSupport.h"
#include "SubWave.h"
#include "Tower.h"
#include "TowerEnhanceLevel.h"
#include "TowerFactory.h"
#include "TowerLevel.h"
#include "TowerLevelManager.h"
#include "TowerSelectorLayer.h"
#include "Wave.h"

USING_NS_CC;
using namespace scripted;

namespace {

// Allowed tower keys of the level that can be built (a price row and a registered type),
// worthiest first; ties keep the level record's order.
std::vector<int> buildableTowerKeys(int levelId, float defence) {
    std::vector<int> keys = allowedTowerKeys(levelId);
    std::stable_sort(keys.begin(), keys.end(), [defence](int a, int b) {
        return ScriptedPlayer::towerWorth(a, 1, defence) > ScriptedPlayer::towerWorth(b, 1, defence);
    });
    // After the sort, only the first kMaxChosenTowers keys are kept, so the least worthy keys are
    // the ones dropped.
    if (keys.size() > (size_t)kMaxChosenTowers) keys.resize(kMaxChosenTowers);
    return keys;
}

// Distance from a point to a rectangle (0 inside).
float distanceToRect(const CCPoint& p, const CCRect& r) {
    // Each axis term is positive only outside the rectangle on that side. For x in [100,200],
    // p.x=50 gives dx=50, and p.x=150 gives max(max(-50,0),-50)=0.
    float dx = std::max(std::max(r.getMinX() - p.x, 0.0f), p.x - r.getMaxX());
    float dy = std::max(std::max(r.getMinY() - p.y, 0.0f), p.y - r.getMaxY());
    return std::sqrt(dx * dx + dy * dy);
}

// A small fixed generator for the seeded cell order (independent of the battle's own).
unsigned nextOrder(unsigned& state) {
    // This is a linear congruential step modulo 2^32, using unsigned wraparound; the shift drops
    // the lowest bits, which repeat with short periods in such a generator.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

}  // namespace

// Reach starts at the level-1 enhance radius, and each higher level's price row multiplies it as a
// factor. For example, radius 200 and a level-2 factor of 1.2 give 240 at level 2. A missing price
// row leaves reach unchanged, while a missing enhance row makes the worth 0.
float ScriptedPlayer::towerWorth(int towerKey, int level, float defence) {
    TowerEnhanceLevel* row = TowerLevelManager::sharedTowerLevelManager()->findTowerEnhanceLevel(towerId(towerKey), 1);
    if (!row) return 0.0f;
    float reach = row->getTowerAttackRadius();
    for (int l = 2; l <= level; ++l) {
        TowerLevel* step = priceRow(towerId(towerKey), l);
        if (step) reach *= step->getTowerAttackRadius();
    }
    return damagePerSecond(towerKey, level, defence) * reach;
}

float ScriptedPlayer::meanDefence(int levelId, float difficultyFactor) {
    PTLittleLevel* level = findLevel(levelId);
    if (!level) return 0.0f;
    // If the level's waves have not been parsed yet, they are parsed here from its wave string, so
    // the mean covers them.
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
    // This is the plain mean over every sub-wave of every wave, then scaled. Defences 10 and 20
    // with factor 1.5 give 22.5, and a level with no sub-waves gives 0.
    return count ? (float)(sum / count) * difficultyFactor : 0.0f;
}

void ScriptedPlayer::chooseTowers(int levelId, float difficultyFactor) {
    PTLittleLevel* level = findLevel(levelId);
    if (!level) return;
    std::vector<int> keys = buildableTowerKeys(levelId, meanDefence(levelId, difficultyFactor));
    // The old choice is cleared first, so the level ends up holding exactly the ranked keys.
    level->removeAllChosenTowers();
    for (int key : keys) level->addChosenTower(key);
}

ScriptedPlayer::ScriptedPlayer(GameScene* scene, unsigned seed)
    : m_scene(scene), m_seed(seed), m_defence(0), m_builds(0), m_upgrades(0) {
    // Without a scene, the defence stays 0 and the keys and cells stay empty; act() returns at
    // once.
    if (!m_scene) return;
    Difficult* difficult = m_scene->getDifficult();
    m_defence = meanDefence(m_scene->getLevelId(), difficult ? difficult->getDifficultFactor() : 1.0f);
    m_towerKeys = buildableTowerKeys(m_scene->getLevelId(), m_defence);
    collectCells();
}

float ScriptedPlayer::distanceToRoute(const CCPoint& point) const {
    // With no route rectangles every cell gets 1e9, so all distances tie and the seeded order
    // alone ranks the cells.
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
        // The inset is at most half the size on each axis. A 160 by 160 cell shrinks to its centre
        // point, and a 480 by 160 strip shrinks to a 320-long line through its centre.
        float insetX = std::min(80.0f, r.size.width / 2), insetY = std::min(80.0f, r.size.height / 2);
        m_route.push_back(CCRect(r.origin.x + insetX, r.origin.y + insetY, r.size.width - 2 * insetX,
                                 r.size.height - 2 * insetY));
    }
    // The state is seeded from m_seed, so the same seed always gives the same tie order.
    unsigned state = m_seed;
    CCARRAY_FOREACH(map->getBuildableTiles(), obj) {
        CCRect r = static_cast<PTMapTileObject*>(obj)->getRect();
        Cell cell;
        cell.centre = ccp(r.getMidX(), r.getMidY());
        cell.routeDistance = distanceToRoute(cell.centre);
        cell.order = nextOrder(state);
        m_cells.push_back(cell);
    }
    // bestBuild depends on this ascending distance order to stop at the first cell beyond a
    // tower's reach.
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
    // A build wins ties; an upgrade is done only when no build is found or the upgrade is strictly
    // worth more per gold.
    if (key && (!tower || buildValue >= upgradeValue)) {
        if (build(key, cell)) ++m_builds;
    } else if (tower) {
        if (upgrade(tower)) ++m_upgrades;
    }
}

// Keys are tried in worth order. A key counts only if its first price is positive and affordable,
// its worth per gold beats the best so far, and some free cell lies within its level-1 radius of
// the route. *worthPerGold is read only after a key has been accepted.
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
        // Because the comparison is strict, a later key with equal value never replaces an
        // earlier, worthier key.
        if (best && value <= *worthPerGold) continue;
        float reach = enhance ? enhance->getTowerAttackRadius() : 0.0f;
        for (const Cell& cell : m_cells) {
            // The cells are sorted by distance, so once one is past reach, every later cell is
            // too.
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
        // The key is the tower type divided by ten, using integer division.
        int key = tower->getTowerType() / 10;
        // This is the marginal gain of the next level, so an upgrade competes on the worth it adds
        // rather than its total worth.
        float gain = towerWorth(key, tower->getLevel() + 1, m_defence) - towerWorth(key, tower->getLevel(), m_defence);
        float value = gain / next->getTowerCommission();
        float distance = distanceToRoute(tower->getPosition());
        // When two upgrades are worth the same per gold, the tower nearer the route wins.
        if (!best || value > *worthPerGold || (value == *worthPerGold && distance < bestDistance)) {
            best = tower;
            *worthPerGold = value;
            bestDistance = distance;
        }
    }
    return best;
}

bool ScriptedPlayer::build(int key, const CCPoint& cell) {
    BuildTouch done = buildByTouch(m_scene, key, cell);
    if (done == BuildTouch::Refused) {
        // Never offered again: the player would only pay and get the gold back.
        m_towerKeys.erase(std::find(m_towerKeys.begin(), m_towerKeys.end(), key));
    }
    // A failed build that was not refused keeps its key, so it may be tried again on a later
    // frame.
    return done == BuildTouch::Built;
}

bool ScriptedPlayer::upgrade(Tower* tower) { return upgradeByTouch(m_scene, tower); }

GameScene* runningBattle() {
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (!scene || !scene->getChildren() || scene->getChildren()->count() == 0) return NULL;
    // The battle layer is taken to be the scene's first child; any other node there yields null
    // through the dynamic_cast.
    return dynamic_cast<GameScene*>(static_cast<CCNode*>(scene->getChildren()->objectAtIndex(0)));
}

ScriptedBattleResult playScriptedBattle(int levelId, int difficulty, unsigned seed, int maxFrames, int stopAtFrame) {
    // The step is fixed at 64 frames per game second.
    const float dt = 1.0f / 64;
    ScriptedBattleResult result;
    result.levelId = levelId;
    result.difficulty = difficulty;

    NoUploads noUploads;
    Difficult* row = prepareBattle(difficulty, seed);
    if (!row) return result;
    // This must come before runBattle, because the battle reads its chosen towers from the level
    // record.
    ScriptedPlayer::chooseTowers(levelId, row->getDifficultFactor());
    GameScene* battle = runBattle(levelId, row);
    if (!battle) return result;
    result.setUp = true;

    ScriptedPlayer player(battle, seed);
    for (int frame = 1; frame <= maxFrames; ++frame) {
        player.act();
        TestHooks::step(dt, 1);
        result.frames = frame;
        int onField = (int)battle->getEnemies()->count();
        // The strict comparison keeps the first frame that reached the peak.
        if (onField > result.peakEnemies) {
            result.peakEnemies = onField;
            result.peakFrame = frame;
            result.peakWave = battle->getWaveNumber();
        }
        if (battle->isBattleEnded()) {
            result.ended = true;
            break;
        }
        // The default stopAtFrame of 0 never matches, since frames count from 1.
        if (frame == stopAtFrame) break;
    }
    // For example, 640 frames give 10 seconds.
    result.gameTime = result.frames * dt;
    recordEnd(battle, player, result);
    result.goldLeft = battle->getGold();
    CCObject* obj = NULL;
    CCARRAY_FOREACH(battle->getTowers(), obj) {
        Tower* tower = static_cast<Tower*>(obj);
        char item[32];
        // A space goes before every item except the first, giving for instance "10:2 11:1".
        snprintf(item, sizeof(item), "%s%d:%d", result.towers.empty() ? "" : " ", tower->getTowerType() / 10,
                 tower->getLevel());
        result.towers += item;
    }
    return result;
}

std::string sweepTableHeader() {
    return "| level | difficulty | won | stars | hp left | game time (s) |\n"
           "|---|---|---|---|---|---|\n";
}

std::string sweepTableRow(const ScriptedBattleResult& r) {
    char line[160];
    // The cases are checked in order, so "not set up" hides the end state, and "no end" hides the
    // win flag.
    const char* won = !r.setUp ? "not set up" : !r.ended ? "no end" : r.won ? "yes" : "no";
    snprintf(line, sizeof(line), "| %d | %d | %s | %d | %d/%d | %.1f |\n", r.levelId, r.difficulty, won, r.stars, r.hp,
             r.maxHp, r.gameTime);
    return line;
}
