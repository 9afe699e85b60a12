// The battle at the densest moment of the shipped content: the scene's update step and the
// drawing of that frame, each timed per frame, headless.
//
// The moment: the scripted player of the level sweep (tests/battle/ScriptedPlayer.h) plays
// the level on the difficulty to the first frame with the most enemies on the field (the
// level and difficulty whose battle puts the most enemies on the field in the full sweep,
// docs/sweep.md); then the player's towers are taken away, every buildable cell gets a
// tower at level 3, cycling through every registered tower type, and the tool bar's speed
// button sets x2.
//
//   BM_BattleUpdate: one frame of the director without drawing (scheduler tick: the
//     battle update, towers, bullets, enemies, effects and actions; autorelease drain).
//     The battle is set up again after every 256 frames (untimed), so every timed frame
//     lies within 8 s of game time (4 s at x2) after the densest moment. worst_frame_ms is
//     the slowest single frame (wall clock).
//   BM_BattleDraw: the drawing of that frame on the headless software renderer at design
//     size (the engine's default draw path), the battle standing still.
//
// TS_BENCH_LEVEL and TS_BENCH_DIFFICULTY choose another battle; TS_RESOURCE_ROOT another
// content root.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CCTestHooks.h"
#include "GameManager.h"
#include "GameScene.h"
#include "PTMap.h"
#include "PTMapTileObject.h"
#include "ScriptedPlayer.h"
#include "ToolBar.h"
#include "Tower.h"
#include "ThreadBase.h"
#include "TowerFactory.h"
#include "TowerSelectorItemLayer.h"
#include "engine.h"

USING_NS_CC;

namespace {

// The densest battle of the shipped content in the full sweep (docs/sweep.md).
const int kDefaultLevel = 4019;
const int kDefaultDifficulty = 2;
const unsigned kSeed = 1;
const int kMaxFrames = 64 * 60 * 30;
const int kFramesPerSetUp = 256;
const float kDt = 1.0f / 64;

int envInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

struct Moment {
    int level = 0;
    int difficulty = 0;
    int frame = 0;  // the densest frame of the scripted battle
    int enemies = 0;
};

// No thread starts: a battle won while the bench steps it uploads nothing.
int refuseThread(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; }

// Headless engine, game data from the source tree, settings in a scratch directory under the
// system's temporary directory (TMPDIR when set), removed when the program ends.
std::string s_scratch;

void prepareEngine() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* root = std::getenv("TS_RESOURCE_ROOT");
    CCFileUtils::sharedFileUtils()->setResourceRoot(root && *root ? root : TS_SOURCE_ROOT);
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "battle-bench-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!ec && mkdtemp(name.data())) {
        s_scratch = name.data();
        CCFileUtils::sharedFileUtils()->setWritablePath(s_scratch);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(s_scratch, ignored);
        });
    }
    GameManager::sharedGameManager();
}

// Plays the scripted battle once to find its densest frame.
const Moment& densestMoment() {
    static Moment moment;
    if (moment.level) return moment;
    prepareEngine();
    moment.level = envInt("TS_BENCH_LEVEL", kDefaultLevel);
    moment.difficulty = envInt("TS_BENCH_DIFFICULTY", kDefaultDifficulty);
    TestHooks::resetEngine();
    ScriptedBattleResult run = playScriptedBattle(moment.level, moment.difficulty, kSeed, kMaxFrames);
    TestHooks::resetEngine();
    moment.frame = run.peakFrame;
    moment.enemies = run.peakEnemies;
    return moment;
}

// The battle at the densest frame with every buildable cell holding a tower (types in turn)
// and the speed at x2; null when the battle cannot be set up.
GameScene* setUpDensestBattle(int* towers) {
    const Moment& moment = densestMoment();
    TestHooks::resetEngine();
    ScriptedBattleResult run = playScriptedBattle(moment.level, moment.difficulty, kSeed, kMaxFrames, moment.frame);
    ThreadBase::setCreateFunctionForTesting(refuseThread);  // the scripted run restored the default
    GameScene* battle = runningBattle();
    if (!run.setUp || !battle || battle->isBattleEnded()) return NULL;
    std::vector<int> keys;
    for (int key = 101; key <= 118; ++key)
        if (TowerFactory::sharedTowerFactory()->hasCreator(key)) keys.push_back(key);
    PTMap* map = battle->getMap();
    // The player's towers make way (they hold only the types it chose).
    std::vector<Tower*> standing;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(battle->getTowers(), obj) standing.push_back(static_cast<Tower*>(obj));
    for (Tower* tower : standing) {
        map->releaseTile(tower->getPosition());
        battle->removeTower(tower);
    }
    size_t next = 0;
    CCARRAY_FOREACH(map->getBuildableTiles(), obj) {
        CCRect r = static_cast<PTMapTileObject*>(obj)->getRect();
        CCPoint centre(r.getMidX(), r.getMidY());
        if (keys.empty() || !map->isTileFree(centre)) continue;
        // Select the cell as a touch does, then build there.
        CCTouch* touch = new CCTouch();
        touch->setTouchInfo(0, centre, centre);
        battle->ccTouchBegan(touch, NULL);
        touch->release();
        int key = keys[next++ % keys.size()];
        battle->buildTowerAtSelectedTile(key, key * 10 + 1);
    }
    // At their top level: the most bullets and the widest reach.
    CCARRAY_FOREACH(battle->getTowers(), obj) {
        Tower* tower = static_cast<Tower*>(obj);
        while (tower->canUpgrade()) tower->showUpgrade();
    }
    if (TowerSelectorItemLayer* items = battle->getTowerSelectorItemLayer()) {
        items->hide();
        items->hideFrame();
    }
    if (battle->getGameSpeed() == 1.0f && battle->getToolBar()) battle->getToolBar()->onSpeedX1Tapped(NULL);
    *towers = (int)battle->getTowers()->count();
    return battle;
}

void BM_BattleUpdate(benchmark::State& state) {
    int towers = 0;
    GameScene* battle = setUpDensestBattle(&towers);
    if (!battle) {
        state.SkipWithError("the battle could not be set up");
        return;
    }
    int framesInSetUp = 0;
    double enemies = 0, bullets = 0, worstMs = 0;
    long frames = 0;
    for (auto _ : state) {
        if (framesInSetUp == kFramesPerSetUp) {
            state.PauseTiming();
            battle = setUpDensestBattle(&towers);
            framesInSetUp = 0;
            state.ResumeTiming();
            if (!battle) {
                state.SkipWithError("the battle could not be set up again");
                break;
            }
        }
        auto start = std::chrono::steady_clock::now();
        TestHooks::step(kDt, 1);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worstMs = std::max(worstMs, ms);
        ++framesInSetUp;
        enemies += battle->getEnemies()->count();
        bullets += battle->getBullets()->count();
        ++frames;
    }
    const Moment& moment = densestMoment();
    state.counters["level"] = moment.level;
    state.counters["difficulty"] = moment.difficulty;
    state.counters["enemies_at_start"] = moment.enemies;
    state.counters["enemies"] = frames ? enemies / frames : 0;
    state.counters["bullets"] = frames ? bullets / frames : 0;
    state.counters["towers"] = towers;
    state.counters["speed"] = battle ? battle->getGameSpeed() : 0;
    state.counters["worst_frame_ms"] = worstMs;
    TestHooks::resetEngine();
}
BENCHMARK(BM_BattleUpdate)->Unit(benchmark::kMillisecond)->Iterations(2560);

void BM_BattleDraw(benchmark::State& state) {
    int towers = 0;
    GameScene* battle = setUpDensestBattle(&towers);
    if (!battle) {
        state.SkipWithError("the battle could not be set up");
        return;
    }
    if (!CCRenderer::initHeadless(1.0f)) {
        state.SkipWithError("no headless renderer");
        TestHooks::resetEngine();
        return;
    }
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    CCRenderer* renderer = CCRenderer::current();
    renderer->drawScene(scene);  // loads and uploads the pictures once
    for (auto _ : state) renderer->drawScene(scene);
    state.counters["draw_calls"] = (double)renderer->getDrawCallCount();
    state.counters["enemies"] = battle->getEnemies()->count();
    state.counters["bullets"] = battle->getBullets()->count();
    state.counters["towers"] = towers;
    CCRenderer::shutdown();
    TestHooks::resetEngine();
}
BENCHMARK(BM_BattleDraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
