// A stronger scripted player for the level sweep, beside the fixed rule of ScriptedPlayer
// (tests/battle/ScriptedPlayer.h), which stays the naive baseline.
//
// Like ScriptedPlayer it acts only through what a player's touches reach: a touch on a free
// cell and then the build button's steps, a touch on a tower and then its upgrade button, a
// touch on a treasure (lock, and a second touch to let it go). It never sells, never changes
// the speed and never pauses.
//
// What it adds is a reading of the map and a few strategies to choose from:
// - a cell's cover: the length of road within a tower's reach of the cell, each road cell
//   weighted by the share of enemies that walk it (starts drawn evenly, branches split
//   evenly), so a cell on the common stretch before the goal counts for every enemy;
// - a tower's worth: its damage per second against the level's mean defence (A^2 / (A + D)),
//   optionally times the number of enemies its shot reaches (splash, beams, arrows);
// - spending: the action of the best worth per gold among what it can afford now (greedy),
//   or among every action, saving up for it when it cannot pay yet (patient);
// - an upgrade bias (saving for upgrades: an upgrade counts more than a new tower);
// - treasures shot while no enemy is on the field (locked, let go when the next wave comes).
// A battle's search (playStrongBattles in the sweep) tries several strategies and tower sets,
// and also each tower type alone.
#pragma once

#include <string>
#include <vector>

#include "engine.h"

class GameScene;
class Tower;

struct StrongStrategy {
    std::string name;
    std::vector<int> towers;    // tower keys the player builds (they are the level's chosen towers)
    bool splash = true;         // worth counts the enemies a shot reaches
    bool patient = false;       // save for the best action instead of taking the best affordable one
    float upgradeBias = 1.0f;   // weight of an upgrade's worth against a new tower's
    bool treasures = true;      // shoot treasures while the field is empty
};

class StrongPlayer {
public:
    StrongPlayer(GameScene* scene, const StrongStrategy& strategy);
    // One decision: at most one build, upgrade or treasure touch.
    void act();

    int getBuilds() const { return m_builds; }
    int getUpgrades() const { return m_upgrades; }

    // Damage per second of the tower key at the in-battle level against the defence, times the
    // enemies a shot reaches when `splash` (0 for a tower that does no damage).
    static float towerWorth(int towerKey, int level, float defence, bool splash);
    // The tower's reach at the in-battle level.
    static float towerReach(int towerKey, int level);
    // The level's allowed tower keys that can be built (a price row and a registered type).
    static std::vector<int> buildableTowers(int levelId);

private:
    struct Cell {
        cc::CCPoint centre;
        std::vector<float> cover;  // per tower key of the strategy: weighted road in reach
    };
    struct RoadCell {
        cc::CCPoint centre;
        float share;  // share of the enemies that walk it
    };
    void readMap();
    float coverAt(const cc::CCPoint& point, float reach) const;
    bool build(int towerKey, const cc::CCPoint& cell);
    bool upgrade(Tower* tower);
    void touchTreasures();

    GameScene* m_scene;
    StrongStrategy m_strategy;
    float m_defence;
    std::vector<RoadCell> m_road;
    std::vector<Cell> m_cells;
    int m_builds;
    int m_upgrades;
};

// The outcome of one battle played by the stronger player.
struct StrongBattleResult {
    bool setUp = false;
    bool ended = false;
    bool won = false;
    bool aborted = false;  // stopped early once its hit points fell to the given bound
    int stars = 0;
    int hp = 0;
    int maxHp = 0;
    float gameTime = 0;
    int builds = 0;
    int upgrades = 0;
    int wave = 0;       // wave number at the end, of waveCount
    int waveCount = 0;
};

// Plays the level on the difficulty at dt 1/64 with one strategy until the battle ends, the
// frame limit passes, or (stopAtHp >= 0) its hit points fall to stopAtHp. Expects the game data
// loaded and the engine fresh; the caller resets the engine afterwards.
StrongBattleResult playStrongBattle(int levelId, int difficulty, unsigned seed, const StrongStrategy& strategy,
                                    int maxFrames, int stopAtHp = -1);

// The search over strategies for one battle.
struct StrongSearchResult {
    int levelId = 0;
    int difficulty = 0;
    unsigned seed = 0;
    StrongBattleResult best;
    std::string bestStrategy;
    int tried = 0;
    // Tower keys that alone win the battle at full hit points (all of them when `allSingles`,
    // else the first found).
    std::vector<int> soloFullHp;
};

// Tries the mixed strategies (stopping at a win at full hit points) and then the tower types
// alone, each stopped at its first lost hit point. `allSingles`: try every type alone, not
// only until one wins at full hit points.
StrongSearchResult searchStrongBattle(int levelId, int difficulty, unsigned seed, int maxFrames, bool allSingles);
