// The battle at the densest moment of the shipped content: the scene's update step and the
// drawing of that frame, each timed per frame, headless.
//
// The moment: the scripted player of the level sweep (tests/battle/ScriptedPlayer.h) plays
// the level on the difficulty to the first frame with the most enemies on the field (the
// level and difficulty whose battle puts the most enemies on the field in the full sweep,
// docs/sweep.md); then every free buildable cell gets a tower, cycling through every
// registered tower type, and the tool bar's speed button sets x2.
//
//   BM_BattleUpdate: one frame of the director without drawing (scheduler tick: the
//     battle update, towers, bullets, enemies, effects and actions; autorelease drain).
//     The battle is set up again after every 256 frames (untimed), so every timed frame
//     lies within 8 s of game time (4 s at x2) after the densest moment.
//   BM_BattleDraw: the drawing of that frame on the headless software renderer at design
//     size (the engine's default draw path), the battle standing still.
//
// TS_BENCH_LEVEL and TS_BENCH_DIFFICULTY choose another battle; TS_RESOURCE_ROOT another
// content root.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "CCTestHooks.h"
#include "GameManager.h"
#include "GameScene.h"
#include "Enemy.h"
#include "Tower.h"
#include "PTMap.h"
#include "PTMapTileObject.h"
#include "ScriptedPlayer.h"
#include "ToolBar.h"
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

// Headless engine, game data from the source tree, settings in a scratch directory.
void prepareEngine() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* root = std::getenv("TS_RESOURCE_ROOT");
    CCFileUtils::sharedFileUtils()->setResourceRoot(root && *root ? root : TS_SOURCE_ROOT);
    static char scratch[] = "/tmp/battle-bench-XXXXXX";
    if (const char* dir = mkdtemp(scratch)) {
        CCFileUtils::sharedFileUtils()->setWritablePath(dir);
        std::atexit([] {
            std::string cmd = std::string("rm -rf '") + scratch + "'";
            if (system(cmd.c_str()) != 0) {
            }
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

// The battle at the densest frame with every free buildable cell holding a tower (types in
// turn) and the speed at x2; null when the battle cannot be set up.
GameScene* setUpDensestBattle(int* towers) {
    const Moment& moment = densestMoment();
    TestHooks::resetEngine();
    ScriptedBattleResult run = playScriptedBattle(moment.level, moment.difficulty, kSeed, kMaxFrames, moment.frame);
    GameScene* battle = runningBattle();
    if (!run.setUp || !battle || battle->isBattleEnded()) return NULL;
    std::vector<int> keys;
    for (int key = 101; key <= 118; ++key)
        if (TowerFactory::sharedTowerFactory()->hasCreator(key)) keys.push_back(key);
    PTMap* map = battle->getMap();
    size_t next = 0;
    CCObject* obj = NULL;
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
    if (TowerSelectorItemLayer* items = battle->getTowerSelectorItemLayer()) {
        items->hide();
        items->hideFrame();
    }
    if (battle->getGameSpeed() == 1.0f && battle->getToolBar()) battle->getToolBar()->onSpeedX1Tapped(NULL);
    *towers = (int)battle->getTowers()->count();
    if (std::getenv("TS_BENCH_DEBUG")) {
        for (int i = 0; i < 5; ++i) {
            long hp = 0;
            CCObject* o = NULL;
            CCARRAY_FOREACH(battle->getEnemies(), o) hp += ((Enemy*)o)->getHp();
            std::fprintf(stderr, "frame +%d enemies %d hp %ld bullets %d gold %d\n", i * 64,
                         (int)battle->getEnemies()->count(), hp, (int)battle->getBullets()->count(), battle->getGold());
            TestHooks::step(kDt, 64);
        }
        CCObject* o = NULL;
        CCARRAY_FOREACH(battle->getTowers(), o) {
            Tower* t = (Tower*)o;
            std::fprintf(stderr, "tower %d at %g,%g target %p radius %d\n", t->getTowerType(), t->getPositionX(), t->getPositionY(), (void*)t->getTarget(), t->getAttackRadius());
        }
        CCARRAY_FOREACH(battle->getEnemies(), o) {
            Enemy* e = (Enemy*)o;
            std::fprintf(stderr, "enemy at %g,%g hp %d\n", e->getPositionX(), e->getPositionY(), e->getHp());
        }
    }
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
    double enemies = 0, bullets = 0;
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
        TestHooks::step(kDt, 1);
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
