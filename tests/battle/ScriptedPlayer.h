// A scripted player for whole battles, and a headless run of one battle with it.
//
// The rule is simple and fixed. A tower's worth is its damage per second against the
// level's mean enemy defence (the damage rule A^2 / (A + D) with A the mean of its attack
// limits times its level's bullet factor, over its interval at that level). Every frame
// the player takes, among what it can afford, the action adding the most worth per gold:
//  - a build of an allowed tower on the free cell nearest the route (within the tower's
//    reach of the route; cells at the same distance in a seeded order), or
//  - an upgrade of a standing tower (ties: the one nearest the route).
// The level's chosen towers are its allowed towers, worthiest first, as many as the tower
// choice allows. It acts only through what a player's touches reach: a touch on the free
// cell and then the build button's steps (pay, build, refund on failure), or a touch on the
// tower and then its upgrade button.
#pragma once

#include <string>
#include <vector>

#include "engine.h"

class GameScene;
class Tower;

class ScriptedPlayer {
public:
    ScriptedPlayer(GameScene* scene, unsigned seed);
    // Before the battle is made: the level's chosen towers set as the rule picks them,
    // against the difficulty's enemy factor.
    static void chooseTowers(int levelId, float difficultyFactor);
    // One decision: at most one build or one upgrade.
    void act();

    int getBuilds() const { return m_builds; }
    int getUpgrades() const { return m_upgrades; }
    // Allowed tower keys, worthiest first.
    const std::vector<int>& getTowerKeys() const { return m_towerKeys; }
    // Damage per second of the tower key at the level against the defence (0 without rows).
    static float towerWorth(int towerKey, int level, float defence);
    // Mean enemy defence of the level's waves times the factor.
    static float meanDefence(int levelId, float difficultyFactor);

private:
    struct Cell {
        cc::CCPoint centre;
        float routeDistance;
        unsigned order;
    };
    void collectCells();
    float distanceToRoute(const cc::CCPoint& point) const;
    // The build of the best worth per gold (key 0: none) and its cell.
    int bestBuild(float* worthPerGold, cc::CCPoint* cell) const;
    // The upgrade of the best worth per gold, or null.
    Tower* bestUpgrade(float* worthPerGold) const;
    bool build(int towerKey, const cc::CCPoint& cell);
    bool upgrade(Tower* tower);

    GameScene* m_scene;
    unsigned m_seed;
    float m_defence;
    std::vector<int> m_towerKeys;
    std::vector<Cell> m_cells;  // buildable cells, nearest the route first
    std::vector<cc::CCRect> m_route;
    int m_builds;
    int m_upgrades;
};

// The outcome of one scripted battle.
struct ScriptedBattleResult {
    int levelId = 0;
    int difficulty = 0;
    bool setUp = false;   // the battle could be made
    bool ended = false;   // it ended before the frame limit
    bool won = false;
    int stars = 0;
    int hp = 0;
    int maxHp = 0;
    int frames = 0;       // frames stepped until the end
    float gameTime = 0;   // seconds of game time (frames x dt)
    int builds = 0;
    int upgrades = 0;
    int peakEnemies = 0;  // most enemies on the field at once
    int peakFrame = 0;    // the first frame with that many
    int peakWave = 0;     // the wave number then
    int wave = 0;         // wave number at the end, of waveCount
    int waveCount = 0;
    int goldLeft = 0;
    std::string towers;   // the towers standing at the end: key:level ...
};

// Plays the level on the difficulty (a row of the loaded difficulty table) at dt 1/64 until
// the battle ends or the frame limit passes. Expects the game data loaded and the engine
// fresh; leaves the battle's scene running (the caller resets the engine).
// With `stopAtFrame` > 0 it stops after that frame, leaving the battle running.
ScriptedBattleResult playScriptedBattle(int levelId, int difficulty, unsigned seed, int maxFrames,
                                        int stopAtFrame = 0);
// The battle layer of the running scene (after playScriptedBattle), or null.
GameScene* runningBattle();

// One line of the sweep table (Markdown), and its header.
std::string sweepTableHeader();
std::string sweepTableRow(const ScriptedBattleResult& result);
