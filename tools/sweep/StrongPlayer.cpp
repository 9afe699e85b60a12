/*
 * A scripted tower-defence player and the search that drives it. StrongPlayer reads the map once
 * at construction into road cells, each weighted by the share of enemies passing it, and into
 * buildable cells that each hold a cover value per strategy tower. Each act() then scores builds
 * and upgrades on one scale, worth times cover per gold, and performs the best one through
 * touches. playStrongBattle steps a battle at 1/64 s with a decision every 16 frames.
 * searchStrongBattle replays the same seed under several strategies and single-tower sets,
 * resetting the engine around each run and keeping the best result.
 */
#include "StrongPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "CCTestHooks.h"
#include "Difficult.h"
#include "GameManager.h"
#include "GameScene.h"
#include "PTLittleLevel.h"
#include "PTMap.h"
#include "PTMapTileObject.h"
#include "ScriptedBattleSupport.h"
#include "ScriptedPlayer.h"
#include "TangSeng.h"
#include "Tower.h"
#include "TowerEnhanceLevel.h"
#include "TowerFactory.h"
#include "TowerLevel.h"
#include "TowerLevelManager.h"
#include "Treasure.h"

USING_NS_CC;
using namespace scripted;

namespace {

// The player decides four times a second, as a quick player would.
const int kFramesPerDecision = 16;

// Enemies a shot of the tower reaches, as the player reckons it (blasts, beams, fans, arrows,
// pulses and poison clouds hit more than one; slows and stuns add time in reach).
float reachedEnemies(int towerKey) {
    // Keys not listed count as a single target, so their worth is the same with splash on or off.
    switch (towerKey) {
        case 103: case 108: case 114: return 2.0f;
        case 104: case 109: case 116: return 2.0f;
        case 107: case 110: case 112: case 117: return 2.5f;
        case 106: case 111: return 1.5f;
        case 102: case 105: return 1.3f;
        default: return 1.0f;
    }
}

float distance(const CCPoint& a, const CCPoint& b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

CCPoint centreOf(const CCRect& r) { return ccp(r.getMidX(), r.getMidY()); }

}  // namespace

// Starts from the level-1 enhance row's radius and multiplies it by each upgrade row's factor,
// truncating every time. For example, radius 150.7 gives 150, and a factor of 1.2 at levels 2 and
// 3 gives 180, then 216. A missing upgrade row leaves the reach unchanged, and a missing level-1
// row gives 0, which covers no road.
float StrongPlayer::towerReach(int towerKey, int level) {
    int id = towerId(towerKey);
    TowerEnhanceLevel* row = TowerLevelManager::sharedTowerLevelManager()->findTowerEnhanceLevel(id, 1);
    if (!row) return 0.0f;
    // The battle truncates the range to an int at the build and at each upgrade.
    int reach = (int)row->getTowerAttackRadius();
    for (int l = 2; l <= level; ++l)
        if (TowerLevel* step = priceRow(id, l)) reach = (int)(reach * step->getTowerAttackRadius());
    return (float)reach;
}

float StrongPlayer::towerWorth(int towerKey, int level, float defence, bool splash) {
    float dps = damagePerSecond(towerKey, level, defence);
    return splash ? dps * reachedEnemies(towerKey) : dps;
}

// Keeps the keys whose level-1 worth at zero defence is positive.
std::vector<int> StrongPlayer::buildableTowers(int levelId) {
    std::vector<int> keys = allowedTowerKeys(levelId);
    // The support tower alone does nothing.
    keys.erase(std::remove_if(keys.begin(), keys.end(), [](int key) { return towerWorth(key, 1, 0, false) <= 0; }),
               keys.end());
    return keys;
}

// Without a scene the road and cells stay empty and act() returns at once. The defence uses a
// difficulty factor of 1 when the scene has no difficulty row.
StrongPlayer::StrongPlayer(GameScene* scene, const StrongStrategy& strategy)
    : m_scene(scene), m_strategy(strategy), m_defence(0), m_builds(0), m_upgrades(0) {
    if (!m_scene) return;
    Difficult* difficult = m_scene->getDifficult();
    m_defence = ScriptedPlayer::meanDefence(m_scene->getLevelId(), difficult ? difficult->getDifficultFactor() : 1.0f);
    readMap();
}

// Links each route object to its successors through its nextXk/nextYk points, where each point
// links to the first other rectangle that contains it. It then spreads the enemy shares along
// those links, stores the road, and precomputes the level-1 cover of every buildable tile for each
// strategy tower.
void StrongPlayer::readMap() {
    PTMap* map = m_scene->getMap();
    if (!map) return;
    CCArray* objects = map->getRouteObjects();
    int n = (int)objects->count();
    std::vector<CCRect> rects((size_t)n);
    std::vector<std::vector<int>> next((size_t)n);
    std::vector<float> startShare((size_t)n, 0.0f);
    int starts = 0;
    for (int i = 0; i < n; ++i) {
        PTMapTileObject* o = static_cast<PTMapTileObject*>(objects->objectAtIndex((unsigned)i));
        rects[(size_t)i] = o->getRect();
        if (o->getName() && std::string(o->getName()->getCString()) == "startPosition") ++starts;
    }
    for (int i = 0; i < n; ++i) {
        PTMapTileObject* o = static_cast<PTMapTileObject*>(objects->objectAtIndex((unsigned)i));
        if (o->getName() && std::string(o->getName()->getCString()) == "startPosition")
            startShare[(size_t)i] = 1.0f / (float)std::max(1, starts);
        // The property count is halved because the properties are read in nextX/nextY pairs; four
        // properties give k = 1 and 2.
        int count = o->getPropertyCount() / 2;
        for (int k = 1; k <= count; ++k) {
            char kx[16], ky[16];
            snprintf(kx, sizeof(kx), "nextX%d", k);
            snprintf(ky, sizeof(ky), "nextY%d", k);
            CCPoint p = ccp((float)o->getProperty(kx)->intValue(), (float)o->getProperty(ky)->intValue());
            for (int j = 0; j < n; ++j)
                if (j != i && rects[(size_t)j].containsPoint(p)) {
                    next[(size_t)i].push_back(j);
                    break;
                }
        }
    }
    // Shares flow from the starts along the roads, split evenly at each fork (the graph has no
    // cycle, so as many passes as cells settle it).
    std::vector<float> share = startShare;
    // Each pass rebuilds the shares from the starts. For example, two starts at 0.5 each that both
    // feed C, which forks into D and E, settle at C = 1.0 and D = E = 0.5 once the passes span the
    // longest path.
    for (int pass = 0; pass < n; ++pass) {
        std::vector<float> updated = startShare;
        for (int i = 0; i < n; ++i)
            for (int j : next[(size_t)i]) updated[(size_t)j] += share[(size_t)i] / (float)next[(size_t)i].size();
        // The exact comparison works because every pass repeats the same sums in the same order,
        // so settled values recur bit for bit.
        if (updated == share) break;
        share = updated;
    }
    m_road.clear();
    for (int i = 0; i < n; ++i) m_road.push_back(RoadCell{centreOf(rects[(size_t)i]), share[(size_t)i]});

    m_cells.clear();
    CCObject* obj = NULL;
    CCARRAY_FOREACH(map->getBuildableTiles(), obj) {
        Cell cell;
        cell.centre = centreOf(static_cast<PTMapTileObject*>(obj)->getRect());
        // cover is indexed in step with m_strategy.towers, and build() keeps the two aligned when
        // it drops a key.
        for (int key : m_strategy.towers) cell.cover.push_back(coverAt(cell.centre, towerReach(key, 1)));
        m_cells.push_back(cell);
    }
}

// For example, with reach 200 and two road cells in reach of shares 1.0 and 0.5, the cover is 160
// × 1.5 = 240.
float StrongPlayer::coverAt(const CCPoint& point, float reach) const {
    // Each road cell is 160 long; it counts when its centre is within reach.
    float cover = 0;
    for (const RoadCell& r : m_road)
        if (distance(point, r.centre) <= reach) cover += 160.0f * r.share;
    return cover;
}

void StrongPlayer::act() {
    if (!m_scene || m_scene->isBattleEnded() || m_scene->isGuideMode()) return;
    if (m_strategy.treasures) touchTreasures();

    PTMap* map = m_scene->getMap();
    if (!map) return;
    float bestValue = 0;
    int bestKey = 0, bestPrice = 0;
    CCPoint bestCell;
    Tower* bestTower = NULL;
    for (size_t k = 0; k < m_strategy.towers.size(); ++k) {
        int key = m_strategy.towers[k];
        TowerLevel* row = priceRow(towerId(key), 1);
        // Keys without a positive level-1 price are never offered.
        if (!row || row->getTowerCommission() <= 0) continue;
        int price = row->getTowerCommission();
        // A greedy strategy skips what it cannot pay for now. A patient one still scores it, and
        // the gold check before acting then makes it wait.
        if (!m_strategy.patient && !m_scene->isGoldEnough(price)) continue;
        float perGold = towerWorth(key, 1, m_defence, m_strategy.splash) / (float)price;
        for (const Cell& cell : m_cells) {
            float value = perGold * cell.cover[k];
            // Only a strictly higher value replaces the best, so on a tie the earlier key and cell
            // stay chosen.
            if (value <= bestValue || !map->isTileFree(cell.centre)) continue;
            bestValue = value;
            bestKey = key;
            bestPrice = price;
            bestCell = cell.centre;
        }
    }
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_scene->getTowers(), obj) {
        Tower* tower = static_cast<Tower*>(obj);
        if (tower->isLeaving() || !tower->canUpgrade()) continue;
        // Only towers whose key, the type divided by 10, belongs to the strategy are upgraded.
        int key = tower->getTowerType() / 10;
        if (std::find(m_strategy.towers.begin(), m_strategy.towers.end(), key) == m_strategy.towers.end()) continue;
        TowerLevel* next = priceRow(tower->getTowerType(), tower->getLevel() + 1);
        if (!next || next->getTowerCommission() <= 0) continue;
        int price = next->getTowerCommission();
        if (!m_strategy.patient && !m_scene->isGoldEnough(price)) continue;
        float gain = towerWorth(key, tower->getLevel() + 1, m_defence, m_strategy.splash) -
                     towerWorth(key, tower->getLevel(), m_defence, m_strategy.splash);
        // The gain is weighted by the cover at the upgraded reach, so a reach increase counts too.
        // A bias of 1.6 lets an upgrade win over a build worth up to 1.6 times the upgrade's
        // unbiased value.
        float value = gain * coverAt(tower->getPosition(), towerReach(key, tower->getLevel() + 1)) *
                      m_strategy.upgradeBias / (float)price;
        if (value > bestValue) {
            bestValue = value;
            bestTower = tower;
            bestPrice = price;
        }
    }
    // Under a greedy strategy every candidate was already affordable, so this check only holds
    // back a patient player.
    if (bestValue <= 0 || !m_scene->isGoldEnough(bestPrice)) return;  // nothing, or saving for it
    // An upgrade candidate, when one beat every build, takes precedence because bestTower is set
    // only then. The counters grow only when the touch succeeds.
    if (bestTower) {
        if (upgrade(bestTower)) ++m_upgrades;
    } else if (bestKey) {
        if (build(bestKey, bestCell)) ++m_builds;
    }
}

// While enemies are on the field, only the locked treasure is touched again, which lets it go.
// With an empty field and no lock, it picks the live treasure that the most towers reach, keeping
// the first on a tie. A treasure no tower reaches is never chosen, because bestCount starts at 0.
void StrongPlayer::touchTreasures() {
    CCArray* treasures = m_scene->getTreasures();
    AttackableInterface* locked = m_scene->getLockedTarget();
    bool enemies = m_scene->getEnemies()->count() > 0;
    Treasure* lockedTreasure = NULL;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(treasures, obj) {
        // Both sides are compared as AttackableInterface pointers so the casts land on the same
        // subobject that getLockedTarget returns.
        if (static_cast<AttackableInterface*>(static_cast<Treasure*>(obj)) == locked) lockedTreasure = static_cast<Treasure*>(obj);
    }
    Treasure* touch = NULL;
    if (enemies) {
        touch = lockedTreasure;  // the wave comes first: let the treasure go
    } else if (!locked) {
        // The treasure most towers reach.
        int bestCount = 0;
        CCARRAY_FOREACH(treasures, obj) {
            Treasure* t = static_cast<Treasure*>(obj);
            if (t->isDying()) continue;
            int count = 0;
            CCObject* o = NULL;
            CCARRAY_FOREACH(m_scene->getTowers(), o) {
                Tower* tower = static_cast<Tower*>(o);
                if (distance(tower->getPosition(), t->getPosition()) <= (float)tower->getAttackRadius()) ++count;
            }
            if (count > bestCount) {
                bestCount = count;
                touch = t;
            }
        }
    }
    if (!touch) return;
    // The touch goes straight to ccTouchBegan at the treasure's position, with no event. The touch
    // is released once the call returns.
    CCTouch* t = new CCTouch();
    t->setTouchInfo(0, touch->getPosition(), touch->getPosition());
    touch->ccTouchBegan(t, NULL);
    t->release();
}

// On a refusal the key is removed from the strategy, and its column from every cell's cover at the
// same index, so the two stay aligned.
bool StrongPlayer::build(int key, const CCPoint& cell) {
    BuildTouch done = buildByTouch(m_scene, key, cell);
    if (done == BuildTouch::Refused) {
        // Never offered again: the player would only pay and get the gold back.
        size_t k = (size_t)(std::find(m_strategy.towers.begin(), m_strategy.towers.end(), key) - m_strategy.towers.begin());
        m_strategy.towers.erase(m_strategy.towers.begin() + (long)k);
        for (Cell& c : m_cells) c.cover.erase(c.cover.begin() + (long)k);
    }
    return done == BuildTouch::Built;
}

bool StrongPlayer::upgrade(Tower* tower) { return upgradeByTouch(m_scene, tower); }

// The level's chosen towers are reset to the strategy's first kMaxChosenTowers keys. The player's
// copy is cut to the same list, so it never scores a tower the battle lacks.
StrongBattleResult playStrongBattle(int levelId, int difficulty, unsigned seed, const StrongStrategy& strategy,
                                    int maxFrames, int stopAtHp) {
    const float dt = 1.0f / 64;
    StrongBattleResult result;
    NoUploads noUploads;
    PTLittleLevel* level = findLevel(levelId);
    Difficult* row = level ? prepareBattle(difficulty, seed) : NULL;
    if (!row) return result;
    level->removeAllChosenTowers();
    for (size_t i = 0; i < strategy.towers.size() && (int)i < kMaxChosenTowers; ++i)
        level->addChosenTower(strategy.towers[i]);
    GameScene* battle = runBattle(levelId, row);
    if (!battle) return result;
    result.setUp = true;

    StrongStrategy chosen = strategy;
    if (chosen.towers.size() > (size_t)kMaxChosenTowers) chosen.towers.resize(kMaxChosenTowers);
    StrongPlayer player(battle, chosen);
    TangSeng* figure = battle->getTangSeng();
    int frames = 0;
    for (int frame = 1; frame <= maxFrames; ++frame) {
        // Decisions fall on frames 1, 17, 33 and so on, the first one before any step.
        if (frame % kFramesPerDecision == 1) player.act();
        TestHooks::step(dt, 1);
        frames = frame;
        if (battle->isBattleEnded()) {
            result.ended = true;
            break;
        }
        if (stopAtHp >= 0 && figure && figure->getHp() <= stopAtHp) {
            result.aborted = true;
            break;
        }
    }
    // For example, 6400 stepped frames give 100 seconds.
    result.gameTime = frames * dt;
    recordEnd(battle, player, result);
    return result;
}

namespace {

// A win beats a loss; between equal outcomes, more hit points win. A tie is not better, so the
// earlier result stays.
bool better(const StrongBattleResult& a, const StrongBattleResult& b) {
    if (a.won != b.won) return a.won;
    return a.hp > b.hp;
}

}  // namespace

StrongSearchResult searchStrongBattle(int levelId, int difficulty, unsigned seed, int maxFrames, bool allSingles) {
    StrongSearchResult search;
    search.levelId = levelId;
    search.difficulty = difficulty;
    search.seed = seed;

    TestHooks::resetEngine();
    Difficult* row = difficultyRow(difficulty);
    float defence = ScriptedPlayer::meanDefence(levelId, row ? row->getDifficultFactor() : 1.0f);
    std::vector<int> keys = StrongPlayer::buildableTowers(levelId);
    // fullHp falls back to 1 when the difficulty has no row.
    int fullHp = row ? row->getBeKestravedBlood() : 1;

    // Tower sets: the five worthiest per gold with and without splash counted, and the five
    // of the most damage per second regardless of price.
    auto ranked = [&](bool splash, bool perGold) {
        std::vector<int> k = keys;
        std::stable_sort(k.begin(), k.end(), [&](int a, int b) {
            float wa = StrongPlayer::towerWorth(a, 1, defence, splash), wb = StrongPlayer::towerWorth(b, 1, defence, splash);
            if (perGold) {
                // The price divisor is the level-1 commission.
                wa /= (float)priceRow(towerId(a), 1)->getTowerCommission();
                wb /= (float)priceRow(towerId(b), 1)->getTowerCommission();
            }
            return wa > wb;
        });
        if (k.size() > (size_t)kMaxChosenTowers) k.resize(kMaxChosenTowers);
        return k;
    };
    std::vector<StrongStrategy> strategies;
    auto add = [&](const char* name, std::vector<int> towers, bool splash, bool patient, float bias) {
        StrongStrategy s;
        s.name = name;
        s.towers = towers;
        s.splash = splash;
        s.patient = patient;
        s.upgradeBias = bias;
        strategies.push_back(s);
    };
    add("splash/gold", ranked(true, true), true, false, 1.0f);
    add("splash/gold patient", ranked(true, true), true, true, 1.0f);
    add("dps/gold", ranked(false, true), false, false, 1.0f);
    add("splash/gold upgrades", ranked(true, true), true, true, 1.6f);
    add("splash", ranked(true, false), true, false, 1.0f);
    add("dps/gold upgrades", ranked(false, true), false, true, 1.6f);

    search.best.won = false;
    bool haveBest = false;
    auto consider = [&](const StrongBattleResult& r, const std::string& name) {
        if (!haveBest || better(r, search.best)) {
            search.best = r;
            search.bestStrategy = name;
            haveBest = true;
        }
    };
    for (const StrongStrategy& s : strategies) {
        // Nothing can beat a win at full hit points under better(), so the remaining strategies
        // are skipped.
        if (haveBest && search.best.won && search.best.hp == search.best.maxHp) break;
        // A run that falls to the best hit points so far cannot beat it.
        int stopAt = haveBest && search.best.won ? search.best.hp : -1;
        // Each run starts and ends on a fresh engine, which playStrongBattle expects, so every
        // strategy meets the same seeded battle.
        TestHooks::resetEngine();
        StrongBattleResult r = playStrongBattle(levelId, difficulty, seed, s, maxFrames, stopAt);
        TestHooks::resetEngine();
        ++search.tried;
        // Aborted runs are discarded, since at best they would tie.
        if (!r.aborted) consider(r, s.name);
    }

    // Each tower type alone (with splash counted, greedy, upgrades as they come), stopped at
    // its first lost hit point.
    std::vector<int> singles = ranked(true, true);
    for (int key : keys)
        if (std::find(singles.begin(), singles.end(), key) == singles.end()) singles.push_back(key);
    for (int key : singles) {
        // Without allSingles, the loop ends after the first solo win at full hit points.
        if (!allSingles && !search.soloFullHp.empty()) break;
        StrongStrategy s;
        s.name = "alone " + std::to_string(key);
        s.towers = {key};
        TestHooks::resetEngine();
        // fullHp - 1 stops a run at its first lost hit point; with 20 hit points it stops at 19.
        StrongBattleResult r = playStrongBattle(levelId, difficulty, seed, s, maxFrames, fullHp - 1);
        TestHooks::resetEngine();
        ++search.tried;
        // Only solo wins at full hit points are recorded and can become the best.
        if (r.won && r.hp == r.maxHp) {
            search.soloFullHp.push_back(key);
            consider(r, s.name);
        }
    }
    return search;
}
