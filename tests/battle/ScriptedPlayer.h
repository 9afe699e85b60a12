// A scripted player for whole battles, and a headless run of one battle with it.
//
// The rule is simple and fixed. Every frame the player:
//  1. builds the strongest allowed tower it can afford on the free cell nearest the route,
//     when that cell lies within the tower's reach of the route;
//  2. otherwise upgrades, among the towers it can afford to upgrade, the one of the
//     strongest type and lowest level, nearest the route.
// "Strongest" is the mean attack per second of the tower's first enhance row. The level's
// chosen towers are its allowed towers, strongest first, as many as the tower choice
// allows. Cells at the same distance from the route are taken in a seeded order.
// It acts only through what a player's touches reach: a touch on the free cell, then the
// build button's steps (pay, build, refund on failure), or the upgrade button's steps.
#pragma once

#include <string>
#include <vector>

#include "engine.h"

class GameScene;
class Tower;

class ScriptedPlayer {
public:
    // Chooses the level's towers (the level record of the scene's level).
    ScriptedPlayer(GameScene* scene, unsigned seed);
    // Before the battle is made: the level's chosen towers set as the rule picks them.
    static void chooseTowers(int levelId);
    // One decision: at most one build or one upgrade.
    void act();

    int getBuilds() const { return m_builds; }
    int getUpgrades() const { return m_upgrades; }
    // Allowed tower keys, strongest first.
    const std::vector<int>& getTowerKeys() const { return m_towerKeys; }
    // Mean attack per second of the tower key's first enhance row (0 without a row).
    static float towerStrength(int towerKey);

private:
    struct Cell {
        cc::CCPoint centre;
        float routeDistance;
        unsigned order;
    };
    void collectCells();
    bool tryBuild();
    bool tryUpgrade();
    float distanceToRoute(const cc::CCPoint& point) const;

    GameScene* m_scene;
    unsigned m_seed;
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
    int wave = 0;         // wave number at the end, of waveCount
    int waveCount = 0;
    int goldLeft = 0;
    std::string towers;   // the towers standing at the end: key:level ...
};

// Plays the level on the difficulty (a row of the loaded difficulty table) at dt 1/64 until
// the battle ends or the frame limit passes. Expects the game data loaded and the engine
// fresh; leaves the battle's scene running (the caller resets the engine).
ScriptedBattleResult playScriptedBattle(int levelId, int difficulty, unsigned seed, int maxFrames);

// One line of the sweep table (Markdown), and its header.
std::string sweepTableHeader();
std::string sweepTableRow(const ScriptedBattleResult& result);
