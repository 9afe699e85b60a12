// Soak: seeded battles on the fixture levels with random touches (tiles, towers, enemies,
// treasures, menu buttons), random ×1/×2, pause/continue, restart and return, at a fixed
// or a random frame time. The battle's invariants are checked after every frame.
//
// "Pause" and "continue" pause and resume the director directly (as the pause menu's
// opening and continue do), and while paused only continue, restart and return are chosen
// (the menu would take every other touch). "Return" resets the level's map and replaces
// the scene with an empty one, as the menu's return does before it leaves for the level
// choice, and then every battle object must be gone.
#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BattleSceneSupport.h"
#include "Bullet.h"
#include "BulletEffect.h"
#include "CCLabelAtlas.h"
#include "Enemy.h"
#include "GoldEffectLayer.h"
#include "GoldFlaySprite.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "PTMap.h"
#include "PTMapTileObject.h"
#include "ReadyGoLayer.h"
#include "SubWave.h"
#include "TangSeng.h"
#include "ToolBar.h"
#include "Tower.h"
#include "TowerSelectorItem.h"
#include "TowerSelectorItemLayer.h"
#include "TowerSelectorLayer.h"
#include "TowerUpgradeItem.h"
#include "TowerUpgradeItemLayer.h"
#include "TowerUpgradeLayer.h"
#include "Treasure.h"
#include "Wave.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

namespace {

// The four soak levels, all in chapter index 0. SetUp leaves kGlueKey as each one's only chosen
// tower.
const int kLevels[] = {1001, 1002, 1003, 1004};
const int kGlueKey = 102;
// A point in canvas coordinates that taps the speed toggle, the same kind of coordinates as the
// tile centres.
const CCPoint kSpeedButton(1830, 1200);

// Buttons sit inside menu layers, so their position is taken into world space through their parent
// before it is tapped.
CCPoint canvasPosition(CCNode* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

// A null object counts as absent. isTarget accepts null on its own.
bool contains(CCArray* array, CCObject* obj) { return obj && array->containsObject(obj); }

// For maxHp 10: hp 10 gives 3 stars, 5 to 9 give 2, and 0 to 4 give 1, because 10 / 2 is 5. For
// maxHp 3, integer division gives 1, so hp 1 or 2 gives 2 stars.
int expectedStars(int hp, int maxHp) {
    if (hp == maxHp) return 3;
    if (hp < maxHp / 2) return 1;
    return 2;
}

// Drives one battle after another, choosing random actions and checking invariants after each
// frame. It keeps a ledger of gold and deaths, counted from the last start or restart.
class Soak {
public:
    Soak(unsigned int seed, bool randomDt, bool tutorial)
        : m_rng(seed), m_randomDt(randomDt), m_tutorialFirst(tutorial) {}

    // Releases the enemies that check() retained.
    ~Soak() { forgetEnemies(); }

    // Runs battles for `gameSeconds` of frame time; stops at the first broken invariant.
    void run(float gameSeconds) {
        // The loop stops at a fatal failure or after five recorded failures, so one broken
        // invariant does not flood the output. act() may leave the battle, in which case a new one
        // is started before the frame is stepped. With random frame times, dt is drawn between
        // 1/120 and 1/15 s.
        float elapsed = 0;
        startBattle();
        while (elapsed < gameSeconds && !::testing::Test::HasFatalFailure() && m_failures < 5) {
            act();
            if (!m_scene) startBattle();
            float dt = m_randomDt ? std::uniform_real_distribution<float>(1.0f / 120, 1.0f / 15)(m_rng) : 1.0f / 64;
            TestHooks::step(dt, 1);
            elapsed += dt;
            ++m_frame;
            check();
        }
        // Leaving at the end runs checkNothingLeft on the last battle too.
        if (m_scene) leaveBattle();
    }

    int battles() const { return m_battles; }
    int restarts() const { return m_restarts; }
    int kills() const { return m_deathsTotal; }
    int builds() const { return m_builds; }
    int victories() const { return m_victories; }
    int defeats() const { return m_defeats; }

private:
    // ---- Battles -------------------------------------------------------------------

    void startBattle() {
        int level = kLevels[std::uniform_int_distribution<int>(0, 3)(m_rng)];
        // Only the very first battle of a tutorial run sees the flag set. Every later battle
        // starts without the tutorial.
        CCUserDefault::sharedUserDefault()->setBoolForKey("ISFIRSTOPENGAMESCENE", m_tutorialFirst && m_battles == 0);
        Difficult* row = difficulty(std::uniform_int_distribution<int>(1, 4)(m_rng));
        CCScene* holder = GameScene::scene(level, row);
        ASSERT_NE(nullptr, holder) << "level " << level;
        // The first battle is run directly. Later ones replace the running scene, and one frame is
        // stepped so the director actually switches to the new scene before its state is read.
        if (CCDirector::sharedDirector()->getRunningScene()) {
            CCDirector::sharedDirector()->replaceScene(holder);
            TestHooks::step(1.0f / 64, 1);
        } else {
            CCDirector::sharedDirector()->runWithScene(holder);
        }
        m_scene = static_cast<GameScene*>(holder->getChildren()->objectAtIndex(0));
        m_map = m_scene->getMap();
        ++m_battles;
        // m_sinceStart stays true until the first restart. The "no spawn before the countdown
        // ended" check only holds for a fresh start.
        m_sinceStart = true;
        m_paused = false;
        m_panelsThisBattle = 0;
        m_wasEnded = false;
        m_lastCalls = 0;
        resetLedger();
        // Every new battle must begin with the map in its untouched state.
        checkFreshMap();
    }

    void leaveBattle() {
        // What the pause menu's return does, with an empty scene as the target.
        if (m_map) m_map->reset();
        // Resumes a director left paused by a pause or by a defeat panel, so the empty scene and
        // the next battle get their frames.
        CCDirector::sharedDirector()->resume();
        m_paused = false;
        // The retained enemies are dropped before the replacement. Otherwise m_seen alone would
        // keep enemies alive and fail checkNothingLeft.
        forgetEnemies();
        CCDirector::sharedDirector()->replaceScene(CCScene::create());
        m_scene = nullptr;
        m_map = nullptr;
        // Two frames let the replacement happen and the old scene go before the live-object counts
        // are read.
        TestHooks::step(1.0f / 64, 2);
        checkNothingLeft();
    }

    void restart() {
        // A defeat panel pauses the director (see check 8), so a restart from the panel resumes it
        // first.
        if (m_scene->isBattleEnded() && CCDirector::sharedDirector()->isPaused()) CCDirector::sharedDirector()->resume();
        // A restart from the test's own pause also resets the map before GameScene::restart, the
        // same order leaveBattle uses.
        if (m_paused) {
            CCDirector::sharedDirector()->resume();
            m_paused = false;
            m_map->reset();
        }
        m_scene->restart();
        ++m_restarts;
        // After a restart the countdown check no longer applies. The ledger and the seen enemies
        // start over from here.
        m_sinceStart = false;
        m_panelsThisBattle = 0;
        m_wasEnded = false;
        forgetEnemies();
        resetLedger();
        checkFreshMap();
    }

    void resetLedger() {
        // The list of gold effect calls is not emptied by a restart, so deaths are counted from
        // its length at this point. Audio calls recorded so far are cleared so they are not taken
        // as credits.
        m_deathsAtStart = (int)m_scene->getGoldEffectCalls().size();
        m_credited = 0;
        m_creditedGold = 0;
        SimpleAudioEngine::clearRecordedCalls();
        m_goldBeforeStep = m_scene->getGold();
        m_enemiesLastFrame = 0;
    }

    void forgetEnemies() {
        for (Enemy* e : m_seen) e->release();
        m_seen.clear();
    }

    // ---- Random actions ------------------------------------------------------------

    void act() {
        std::uniform_int_distribution<int> percent(0, 99);
        // Acts on about 8 frames in 100.
        if (percent(m_rng) >= 8) return;
        int choice = percent(m_rng);
        const bool ended = m_scene->isBattleEnded();
        // Paused or ended: 40 in 100 resume (no change if only ended), 15 restart, 5 return, and
        // the other 40 do nothing.
        if (m_paused || ended) {
            // Only the panel's or the menu's buttons can be reached.
            if (choice < 40) {
                if (m_paused) {
                    CCDirector::sharedDirector()->resume();
                    m_paused = false;
                }
            } else if (choice < 55) {
                restart();
            } else if (choice < 60) {
                leaveBattle();
            }
            return;
        }
        // Running: 30 in 100 tap a tile, 15 a menu button, 7 a tower, 8 an enemy, 6 a treasure, 8
        // the speed toggle, 8 hurt a target, 4 pause, 2 restart, 1 return, and 11 do nothing.
        if (choice < 30) {
            tapRandomTile();
        } else if (choice < 45) {
            tapMenuButton();
        } else if (choice < 52) {
            tapRandomOf(m_scene->getTowers());
        } else if (choice < 60) {
            tapRandomOf(m_scene->getEnemies());
        } else if (choice < 66) {
            tapRandomOf(m_scene->getTreasures());
        } else if (choice < 74) {
            TestHooks::tap(kSpeedButton.x, kSpeedButton.y);
        } else if (choice < 82) {
            hurtRandomTarget();
        } else if (choice < 86) {
            CCDirector::sharedDirector()->pause();
            m_paused = true;
        } else if (choice < 88) {
            restart();
        } else if (choice < 89) {
            leaveBattle();
        }
        // Taps and hits happen between frames: their gold moves are not credits.
        if (m_scene) m_goldBeforeStep = m_scene->getGold();
    }

    // A tile below the tool bar's row (whose buttons have their own actions here).
    void tapRandomTile() {
        // Twelve columns give centres from x 80 to 1840. Rows 0 to 6 give centres from y 80 to
        // 1040.
        int column = std::uniform_int_distribution<int>(0, 11)(m_rng);
        int row = std::uniform_int_distribution<int>(0, 6)(m_rng);
        TestHooks::tap(column * 160.0f + 80, row * 160.0f + 80);
    }

    void tapRandomOf(CCArray* nodes) {
        // Nothing to tap in an empty array. Nodes here are tapped at their own position, with no
        // conversion.
        if (nodes->count() == 0) return;
        int i = std::uniform_int_distribution<int>(0, (int)nodes->count() - 1)(m_rng);
        CCPoint p = static_cast<CCNode*>(nodes->objectAtIndex(i))->getPosition();
        TestHooks::tap(p.x, p.y);
    }

    void tapMenuButton() {
        TowerSelectorItemLayer* build = m_scene->getTowerSelectorItemLayer();
        TowerUpgradeItemLayer* upgrade = m_scene->getTowerUpgradeItemLayer();
        // If the build buttons show, the first one is tapped. A build is counted only when the
        // number of towers actually grows.
        if (build->isShown() && build->getItems()->count() > 0) {
            size_t before = m_scene->getTowers()->count();
            CCNode* button = static_cast<TowerSelectorItem*>(build->getItems()->objectAtIndex(0))->getButton();
            CCPoint p = canvasPosition(button);
            TestHooks::tap(p.x, p.y);
            if (m_scene->getTowers()->count() > before) ++m_builds;
        } else if (upgrade->getTower()) {
            // Otherwise, with the upgrade buttons open on a tower, one tap in three sells and the
            // rest upgrade. When neither menu is open, nothing is tapped.
            bool sell = std::uniform_int_distribution<int>(0, 2)(m_rng) == 0;
            CCNode* button = sell ? upgrade->getSaleItem()->getButton() : upgrade->getUpgradeItem()->getButton();
            CCPoint p = canvasPosition(button);
            TestHooks::tap(p.x, p.y);
        }
    }

    void hurtRandomTarget() {
        std::vector<AttackableInterface*> targets;
        CCObject* obj = NULL;
        CCARRAY_FOREACH(m_scene->getEnemies(), obj) { targets.push_back(static_cast<AttackableInterface*>(obj)); }
        CCARRAY_FOREACH(m_scene->getTreasures(), obj) { targets.push_back(static_cast<AttackableInterface*>(obj)); }
        if (targets.empty()) return;
        AttackableInterface* t = targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(m_rng)];
        // Damage from 5 to 60 is dealt directly, outside any frame, like a tap.
        t->hurt(std::uniform_int_distribution<int>(5, 60)(m_rng), 4);
    }

    // ---- Invariants ----------------------------------------------------------------

    void fail(const std::string& what) {
        // Failures are tagged with the frame and battle numbers. run() stops after the fifth.
        ADD_FAILURE() << "frame " << m_frame << " (battle " << m_battles << "): " << what;
        ++m_failures;
    }
    void require(bool condition, const std::string& what) {
        if (!condition) fail(what);
    }

    void check() {
        if (!m_scene) return;
        GameScene* s = m_scene;
        PTLittleLevel* level = s->getLittleLevel();
        TangSeng* figure = s->getTangSeng();

        // 1. Gold: never negative; every gold move during a frame is a credit, and once no
        //    coin flies the credits are exactly the deaths since the start or restart.
        require(s->getGold() >= 0, "gold below 0");
        // Each credit plays the gold sound once, so the sound calls since the last check count the
        // credits of this frame.
        int credits = SimpleAudioEngine::countCalls("playEffect", "music/gold.wav");
        SimpleAudioEngine::clearRecordedCalls();
        int delta = s->getGold() - m_goldBeforeStep;
        // For example, a frame with one credit and 5 more gold passes. Gold that rises by 5 with
        // no sound, or that falls during a frame, fails.
        require(delta >= 0 && (credits > 0 || delta == 0), "gold moved without a credit");
        m_credited += credits;
        m_creditedGold += delta;
        m_goldBeforeStep = s->getGold();
        int deaths = (int)s->getGoldEffectCalls().size() - m_deathsAtStart;
        require(m_credited <= deaths, "more credits than deaths");
        // Flying coins are credits not yet paid, and a paused director freezes them. Exact
        // equality is only required once no coin remains and nothing is paused.
        if (s->getGoldEffectLayer()->getChildrenCount() == 0 && !CCDirector::sharedDirector()->isPaused()) {
            int owed = 0;
            for (size_t i = m_deathsAtStart; i < s->getGoldEffectCalls().size(); ++i) {
                owed += s->getGoldEffectCalls()[i].gold;
            }
            require(m_credited == deaths, "a death without exactly one credit");
            require(m_creditedGold == owed, "credited gold differs from the rewards");
        }
        // The total of kills for the report counts new gold effect calls since the last frame.
        // m_lastCalls is reset only when a new scene starts.
        m_deathsTotal += (int)s->getGoldEffectCalls().size() - m_lastCalls;
        m_lastCalls = (int)s->getGoldEffectCalls().size();

        // 2. Hit points and arrivals.
        int hp = figure->getHp();
        int maxHp = figure->getMaxHp();
        require(hp >= 0 && hp <= maxHp, "hp out of range");
        require(s->getArrivedCount() == (int)s->getArrivedEnemies()->count(), "arrived count != arrived list");
        if (hp > 0) {
            // While the figure lives, each arrival costs exactly one hit point. For maxHp 4 with
            // one arrival, hp must be 3. At 0, arrivals may exceed maxHp.
            require(maxHp - hp == s->getArrivedCount(), "lost hp != arrivals");
        } else {
            require(s->getArrivedCount() >= maxHp, "hp 0 with too few arrivals");
        }

        // 3. Waves and spawns.
        int waveCount = level->getWaveCount();
        require(s->getWaveNumber() >= 1 && s->getWaveNumber() <= waveCount, "wave number out of range");
        Wave* wave = level->getWave(s->getWaveNumber() - 1);
        // A sub-wave number one past the wave's count means every sub-wave of that wave has been
        // sent.
        require(wave && s->getSubWaveNumber() >= 1 && s->getSubWaveNumber() <= wave->getSubWaveCount() + 1,
                "sub-wave number out of range");
        CCObject* obj = NULL;
        CCARRAY_FOREACH(s->getEnemies(), obj) {
            Enemy* e = static_cast<Enemy*>(obj);
            // Every enemy that has been on the field is retained, so a pointer that has left the
            // array can still be asked for its hit points.
            if (m_seen.insert(e).second) e->retain();
        }
        for (Enemy* e : m_seen) {
            if (contains(s->getEnemies(), e)) continue;
            // An enemy that leaves the field must have arrived or died.
            require(contains(s->getArrivedEnemies(), e) || e->getHp() <= 0, "an enemy vanished alive");
        }
        if (s->isGuideMode()) require(m_seen.empty(), "a spawn during the tutorial");
        // hasReadyGo looks only at the scene's direct children.
        if (m_sinceStart && hasReadyGo()) require(m_seen.empty(), "a spawn before the countdown ended");

        // 4. The arrays mirror the tree.
        mirrors(s->getEnemies(), s->getEnemyLayer(), "enemies");
        mirrors(s->getTowers(), s->getTowerLayer(), "towers");
        mirrors(s->getTreasures(), s->getTreasureLayer(), "treasures");
        CCARRAY_FOREACH(s->getBullets(), obj) {
            CCNode* parent = static_cast<CCNode*>(obj)->getParent();
            // Bullets can sit on either of the two bullet layers.
            require(parent == s->getBulletLayer() || parent == s->getTopBulletLayer(), "a bullet off its layers");
        }

        // 5. No dangling plain pointer.
        require(isTarget(s->getLockedTarget()), "locked target is gone");
        CCARRAY_FOREACH(s->getTowers(), obj) {
            require(isTarget(static_cast<Tower*>(obj)->getTarget()), "a tower aims at something gone");
        }
        CCARRAY_FOREACH(s->getBullets(), obj) {
            require(isTarget(static_cast<Bullet*>(obj)->getTarget()), "a bullet flies at something gone");
        }
        Tower* menuTower = s->getTowerUpgradeItemLayer()->getTower();
        require(!menuTower || contains(s->getTowers(), menuTower), "the upgrade buttons point at a gone tower");
        Tower* rangeTower = s->getTowerUpgradeLayer()->getTower();
        require(!rangeTower || contains(s->getTowers(), rangeTower), "the range circle points at a gone tower");

        // 6. The map while the battle runs.
        if (!s->isBattleEnded()) checkMap();

        // 7. Enemies.
        CCARRAY_FOREACH(s->getEnemies(), obj) {
            Enemy* e = static_cast<Enemy*>(obj);
            int state = e->getState();
            require(state == Enemy::kStateWalking || state == Enemy::kStateReady || state == Enemy::kStateFinished,
                    "enemy state");
            CCPoint p = e->getPosition();
            // The canvas is 1920 by 1280.
            require(p.x >= 0 && p.x <= 1920 && p.y >= 0 && p.y <= 1280, "enemy off the canvas");
            int routeCount = e->getRoute() ? (int)e->getRoute()->count() : 0;
            require(e->getRouteIndex() >= 0 && e->getRouteIndex() < routeCount, "route index");
            if (e->isAlive()) require(e->getHp() >= 1, "alive without hp");
        }

        // 8. Panels and pause.
        int panels = countBattleEndLayers(s);
        require(panels <= 1, "two battle-end panels");
        require(s->getPauseLayer() == nullptr, "a pause menu nobody opened");
        require((panels == 1) == s->isBattleEnded(), "panel shown != battle ended");
        bool defeatShown = s->isBattleEnded() && s->getBattleEndLayer() && !s->getBattleEndLayer()->isWin();
        // The director is paused exactly when a defeat panel shows or the test paused it. A
        // victory panel leaves it running.
        require(CCDirector::sharedDirector()->isPaused() == (defeatShown || m_paused), "director pause state");

        // 9. Speed and labels.
        require(s->getGameSpeed() == 1.0f || s->getGameSpeed() == 2.0f, "game speed");
        require(s->getToolBar()->getSpeedX1Menu()->isVisible() == (s->getGameSpeed() == 1.0f), "x1 button");
        require(std::string(s->getToolBar()->getGoldLabel()->getString()) == std::to_string(s->getGold()),
                "gold label");
        require(std::string(s->getToolBar()->getHpLabel()->getString()) == std::to_string(hp), "hp label");
        require(std::string(s->getToolBar()->getWaveCountLabel()->getString()) == std::to_string(waveCount),
                "wave count label");
        // The wave label follows waveNumber, except while a later wave waits for the field
        // to empty: it still names the wave under way until the next arrival, or until the
        // update after the frame in which the field emptied (enemies leave after it).
        std::string waveLabel = s->getToolBar()->getWaveNumberLabel()->getString();
        // m_enemiesLastFrame is read before it is updated, so "in use" also covers the frame just
        // after the field emptied.
        bool fieldInUse = s->getEnemies()->count() > 0 || m_enemiesLastFrame > 0;
        bool waiting = s->getWaveNumber() > 1 && s->getSubWaveNumber() == 1 && fieldInUse;
        m_enemiesLastFrame = (int)s->getEnemies()->count();
        require(waveLabel == std::to_string(s->getWaveNumber()) ||
                    (waiting && waveLabel == std::to_string(s->getWaveNumber() - 1)),
                "wave label " + waveLabel + " in wave " + std::to_string(s->getWaveNumber()));

        // 10. Victory.
        if (s->isBattleEnded() && !m_wasEnded) {
            ++m_panelsThisBattle;
            require(m_panelsThisBattle == 1, "a second panel in one battle");
            ++(s->getBattleEndLayer()->isWin() ? m_victories : m_defeats);
            if (s->getBattleEndLayer()->isWin()) {
                Wave* last = level->getWave(waveCount - 1);
                require(s->getWaveNumber() == waveCount && s->getSubWaveNumber() > last->getSubWaveCount(),
                        "victory before every sub-wave was sent");
                require(s->getEnemies()->count() == 0, "victory with enemies left");
                require(hp >= 1, "victory without hp");
                require(s->getBattleEndLayer()->getStars() == expectedStars(hp, maxHp), "stars");
            }
        }
        m_wasEnded = s->isBattleEnded();
    }

    void mirrors(CCArray* array, CCNode* layer, const char* name) {
        // Compares both the count and each node's parent. Children of the layer that are not in
        // the array show up through the count.
        bool same = array->count() == layer->getChildrenCount();
        CCObject* obj = NULL;
        CCARRAY_FOREACH(array, obj) {
            if (static_cast<CCNode*>(obj)->getParent() != layer) same = false;
        }
        require(same, std::string(name) + " differ from their layer's children");
    }

    // Compares objects one by one in order, by identity.
    static bool sameObjects(CCArray* a, CCArray* b) {
        if (a->count() != b->count()) return false;
        for (unsigned int i = 0; i < a->count(); ++i) {
            if (a->objectAtIndex(i) != b->objectAtIndex(i)) return false;
        }
        return true;
    }

    bool isTarget(AttackableInterface* t) {
        return !t || contains(m_scene->getEnemies(), t) || contains(m_scene->getTreasures(), t);
    }

    bool hasReadyGo() {
        CCObject* obj = NULL;
        CCARRAY_FOREACH(m_scene->getChildren(), obj) {
            if (dynamic_cast<ReadyGoLayer*>(obj)) return true;
        }
        return false;
    }

    void checkMap() {
        std::set<std::pair<int, int>> tiles;
        int standing = 0;
        CCObject* obj = NULL;
        CCARRAY_FOREACH(m_scene->getTowers(), obj) {
            Tower* t = static_cast<Tower*>(obj);
            // A tower that is leaving no longer claims its tile. It is left out of the count of
            // standing towers.
            if (t->isLeaving()) continue;
            ++standing;
            require(!m_map->isTileFree(t->getPosition()), "a standing tower's tile is free");
            // Tiles are keyed by the tower's whole-pixel position.
            require(tiles.insert(std::make_pair((int)t->getPositionX(), (int)t->getPositionY())).second,
                    "two towers on one tile");
        }
        int blocked = 0;
        CCARRAY_FOREACH(m_map->getFreeTiles(), obj) {
            if (static_cast<PTMapTileObject*>(obj)->isBlocked()) ++blocked;
        }
        // The free-tile list holds blocked tiles as well, each standing tower's tile marked
        // blocked. The number of blocked tiles must equal the number of standing towers.
        require(blocked == standing, "blocked tiles != standing towers");
        int living = 0;
        CCARRAY_FOREACH(m_scene->getTreasures(), obj) {
            if (!static_cast<Treasure*>(obj)->isDying()) ++living;
        }
        // Dying treasures must already be gone from the map's list.
        require((int)m_map->getTreasures()->count() == living, "map treasures != living treasures");
    }

    void checkFreshMap() {
        // At a start or restart, the free tiles must be exactly the buildable tiles and the map's
        // treasures exactly its initial ones. No tile may be blocked, and there must be one
        // treasure node for each initial treasure.
        require(sameObjects(m_map->getFreeTiles(), m_map->getBuildableTiles()), "start: free tiles");
        require(sameObjects(m_map->getTreasures(), m_map->getInitialTreasures()), "start: treasures");
        CCObject* obj = NULL;
        CCARRAY_FOREACH(m_map->getFreeTiles(), obj) {
            require(!static_cast<PTMapTileObject*>(obj)->isBlocked(), "start: a blocked tile");
        }
        require(m_scene->getTreasures()->count() == m_map->getInitialTreasures()->count(), "start: treasure nodes");
    }

    // 11. After the scene is replaced nothing of the battle is left.
    void checkNothingLeft() {
        require(CCObject::liveObjectCountOf<GameScene>() == 0, "a GameScene outlived its scene");
        require(CCObject::liveObjectCountOf<AttackableInterface>() == 0, "an enemy or treasure outlived its scene");
        require(CCObject::liveObjectCountOf<Tower>() == 0, "a tower outlived its scene");
        require(CCObject::liveObjectCountOf<Bullet>() == 0, "a bullet outlived its scene");
        require(CCObject::liveObjectCountOf<BulletEffect>() == 0, "an effect outlived its scene");
        require(CCObject::liveObjectCountOf<GoldFlaySprite>() == 0, "a coin outlived its scene");
        require(CCObject::liveObjectCountOf<GoldEffectLayer>() == 0, "the coin layer outlived its scene");
        require(CCObject::liveObjectCountOf<ToolBar>() == 0, "the tool bar outlived its scene");
        require(CCObject::liveObjectCountOf<TangSeng>() == 0, "the figure outlived its scene");
        require(CCObject::liveObjectCountOf<ReadyGoLayer>() == 0, "a countdown outlived its scene");
        require(CCObject::liveObjectCountOf<BattleEndLayer>() == 0, "a panel outlived its scene");
        require(CCObject::liveObjectCountOf<TowerSelectorItemLayer>() == 0, "the build buttons outlived the scene");
        require(CCObject::liveObjectCountOf<TowerUpgradeItemLayer>() == 0, "the upgrade buttons outlived the scene");
    }

    std::mt19937 m_rng;
    bool m_randomDt;
    bool m_tutorialFirst;
    GameScene* m_scene = nullptr;
    PTMap* m_map = nullptr;
    // Enemies stay retained here until forgetEnemies releases them.
    std::set<Enemy*> m_seen;  // retained: every enemy of the battle since its start or restart
    bool m_sinceStart = true;
    bool m_paused = false;
    bool m_wasEnded = false;
    int m_panelsThisBattle = 0;
    int m_deathsAtStart = 0;
    int m_credited = 0;
    int m_creditedGold = 0;
    // Gold after the last check or action, so only changes made during a frame are judged by check
    // 1.
    int m_goldBeforeStep = 0;
    int m_frame = 0;
    int m_failures = 0;
    int m_battles = 0;
    int m_restarts = 0;
    int m_deathsTotal = 0;
    int m_lastCalls = 0;
    // Enemy count of the previous checked frame, used by the wave label rule.
    int m_enemiesLastFrame = 0;
    int m_builds = 0;
    int m_victories = 0;
    int m_defeats = 0;
};

}  // namespace

class BattleSoakTest : public BattleSceneTest,
                       public ::testing::WithParamInterface<std::tuple<unsigned int, bool, bool>> {
protected:
    // Each soak level's chosen towers are cleared and kGlueKey alone is added, so every soak
    // battle chooses from the same tower.
    void SetUp() override {
        BattleSceneTest::SetUp();
        PTBigLevel* chapter = PTLevelManager::sharedPTLevelManager()->getBigLevel(0);
        for (int id : kLevels) {
            PTLittleLevel* level = chapter->getLittleLevel(id % 1000 - 1);
            level->removeAllChosenTowers();
            level->addChosenTower(kGlueKey);
        }
    }
};

// Ten game-minutes per seed (several battles: each one ends by a win, a defeat, a
// restart or a return).
TEST_P(BattleSoakTest, InvariantsHoldEveryFrame) {
    unsigned int seed = std::get<0>(GetParam());
    // The engine's random source, BattleRandom and Soak's own generator all take the same seed, so
    // a failing seed repeats.
    ccRandomSeed(seed);
    BattleRandom::seed(seed);
    Soak soak(seed, std::get<1>(GetParam()), std::get<2>(GetParam()));
    // 600 s of frame time, not wall time.
    soak.run(600.0f);
    EXPECT_GT(soak.battles(), 1);
    RecordProperty("battles", soak.battles());
    RecordProperty("restarts", soak.restarts());
    RecordProperty("builds", soak.builds());
    RecordProperty("kills", soak.kills());
    RecordProperty("victories", soak.victories());
    RecordProperty("defeats", soak.defeats());
}

// Each tuple is the seed, whether frame times are random, and whether the first battle opens the
// tutorial. Seeds 1 and 4 start with the tutorial; seeds 2, 4 and 6 use random frame times.
INSTANTIATE_TEST_SUITE_P(Seeds, BattleSoakTest,
                         ::testing::Values(std::make_tuple(1u, false, true), std::make_tuple(2u, true, false),
                                           std::make_tuple(3u, false, false), std::make_tuple(4u, true, true),
                                           std::make_tuple(5u, false, false), std::make_tuple(6u, true, false)));
