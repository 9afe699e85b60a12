// Fixture of the pause-menu and battle-end tests: the four-chapter catalogue of the "end"
// fixture set (every level on the tiny map with one slow enemy), a fresh writable directory
// per case (star.db and the user defaults seeded as on a first launch), difficulty 1, the
// audio recorder, and the server pointed at a closed port unless a case sets a peer.
#pragma once

#include <stdlib.h>

#include <string>

#include "BattleSceneSupport.h"
#include "LevelStoreTest.h"
#include "Enemy.h"
#include "TangSeng.h"
#include "DownLoadManager.h"
#include "GameServerApi.h"
#include "NetTestKit.h"
#include "ProgressStore.h"
#include "ThreadBase.h"

namespace endtest {

// Tool bar buttons in canvas coordinates (the bar stands at (960, 1230)).
const cc::CCPoint kPauseButton(960 + 670, 1230 - 30);
const cc::CCPoint kSpeedButton(960 + 870, 1230 - 30);
// The pause menu's buttons (the menu stands at the centre).
const cc::CCPoint kContinueButton(960, 640 + 240);
const cc::CCPoint kRestartButton(960, 640 + 40);
const cc::CCPoint kReturnButton(960, 640 - 160);
const cc::CCPoint kCloseButton(960 + 300, 640 + 400);
// The panel's buttons after a victory and after a defeat.
const cc::CCPoint kWinReturn(960 - 220, 640 - 300);
const cc::CCPoint kWinRestart(960, 640 - 300);
const cc::CCPoint kWinNext(960 + 220, 640 - 300);
const cc::CCPoint kLossReturn(960 - 130, 640 - 300);
const cc::CCPoint kLossRestart(960 + 130, 640 - 300);
// The tiny map: a free tile, the treasure over cells (2,6) and (3,6).
const cc::CCPoint kFreeTile(240, 400);
const cc::CCPoint kTreasureCentre(480, 1040);

inline void tap(const cc::CCPoint& p) { cc::TestHooks::tap(p.x, p.y); }

}  // namespace endtest

class EndTest : public LevelStoreTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        loadBattleGame(fixtureSet());
        BattleRandom::seed(1);
        srand(1);
        ASSERT_NO_FATAL_FAILURE(enterFreshDir());
        gm->setDifficulty(1);
        gm->setUnlockedDifficulty(1);
        ProgressStore::sharedProgressStore()->firstRunSetUp();
        cc::CCUserDefault::sharedUserDefault()->setBoolForKey("ISFIRSTOPENGAMESCENE", false);
        cc::CCUserDefault::sharedUserDefault()->flush();
        setProgress(1001);
        clearChosenTowers();
        useServerPort(nettest::closedPort());
        CocosDenshion::SimpleAudioEngine::startRecording();
        CocosDenshion::SimpleAudioEngine::clearRecordedCalls();
    }
    void TearDown() override {
        CocosDenshion::SimpleAudioEngine::stopRecording();
        ThreadBase::setCreateFunctionForTesting(nullptr);
        BattleRandom::setRollFunction(nullptr);
        EngineTest::TearDown();
        cc::CCUserDefault::purgeSharedUserDefault();
    }

    // The fixture set whose catalogue the program loads (once per program).
    virtual const char* fixtureSet() const { return "end"; }

    static void useServerPort(int port) {
        GameServerSettings s;
        s.host = "127.0.0.1";
        s.port = port;
        s.connectTimeoutMs = 1000;
        s.timeoutMs = 2000;
        GameServerApi::setSettings(s);
    }

    // The furthest level of the current difficulty, in the game state and its key.
    void setProgress(int levelId) {
        gm->setUnlockedLittleLevel(levelId);
        static const char* const keys[] = {"DIFFICULTLEVEL1LITTLELEVEL", "DIFFICULTLEVEL2LITTLELEVEL",
                                           "DIFFICULTLEVEL3LITTLELEVEL"};
        cc::CCUserDefault::sharedUserDefault()->setIntegerForKey(keys[gm->getDifficulty() - 1], levelId);
        cc::CCUserDefault::sharedUserDefault()->flush();
    }

    // Runs a battle of the level (with tower 101 chosen when none is); null when it cannot be
    // set up.
    GameScene* startBattle(int levelId, int hp) {
        PTLittleLevel* level = littleLevel(levelId);
        if (level && level->getChosenTowerCount() == 0) level->addChosenTower(101);
        cc::CCScene* scene = GameScene::scene(levelId, difficulty(hp));
        if (!scene) return nullptr;
        if (cc::CCDirector::sharedDirector()->getRunningScene()) {
            cc::CCDirector::sharedDirector()->replaceScene(scene);
            cc::TestHooks::step(1.0f / 64, 1);
        } else {
            cc::CCDirector::sharedDirector()->runWithScene(scene);
        }
        return static_cast<GameScene*>(scene->getChildren()->objectAtIndex(0));
    }

    // Steps until the level's one enemy is on the field; null when it never comes.
    static Enemy* waitForEnemy(GameScene* scene, float dt = 1.0f / 64) {
        if (stepUntil([&] { return scene->getEnemies()->count() > 0; }, 800, dt) < 0) return nullptr;
        return static_cast<Enemy*>(scene->getEnemies()->objectAtIndex(0));
    }

    // Wins the battle with hp of 10 left (by killing the enemy); the victory frame's number
    // counted from the kill, or -1.
    int winWithHp(GameScene* scene, int hp, float dt = 1.0f / 64) {
        Enemy* enemy = waitForEnemy(scene, dt);
        if (!enemy) return -1;
        for (int i = scene->getTangSeng()->getHp(); i > hp; --i) scene->hurtTangSeng();
        enemy->hurt(100000, 4);
        return stepUntil([&] { return scene->isBattleEnded(); }, 400, dt);
    }

    // The layer of the running scene (after the pending switch has happened).
    template <class T>
    static T* runningLayer() {
        cc::CCScene* scene = cc::CCDirector::sharedDirector()->getRunningScene();
        if (!scene || !scene->getChildren() || scene->getChildren()->count() == 0) return nullptr;
        return dynamic_cast<T*>(static_cast<cc::CCNode*>(scene->getChildren()->objectAtIndex(0)));
    }
};
