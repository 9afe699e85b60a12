// Helpers of the battle-scene tests: the catalogue of a fixture set loaded once, battles
// made for a level with a difficulty row of the test's own, and frame stepping.
#pragma once

#include <string>

#include "BattleEndLayer.h"
#include "BattleRandom.h"
#include "Difficult.h"
#include "GameManager.h"
#include "GameScene.h"
#include "SimpleAudioEngine.h"
#include "TestSupport.h"

// Points relative asset paths at another directory for its lifetime.
class BattleResourceRoot {
public:
    explicit BattleResourceRoot(const std::string& root)
        : m_saved(cc::CCFileUtils::sharedFileUtils()->getResourceRoot()) {
        cc::CCFileUtils::sharedFileUtils()->setResourceRoot(root);
    }
    ~BattleResourceRoot() { cc::CCFileUtils::sharedFileUtils()->setResourceRoot(m_saved); }

private:
    std::string m_saved;
};

// The shared state over the fixture set's conf/ (loaded once per program); the shipped
// pictures, exports and sounds still come from the repository.
inline GameManager* loadBattleGame(const std::string& fixtureSet) {
    static GameManager* gm = nullptr;
    if (!gm) {
        BattleResourceRoot root(std::string(TS_TEST_FIXTURES) + "/battle/" + fixtureSet + "/");
        gm = GameManager::sharedGameManager();
    }
    return gm;
}

// A difficulty row: the factor for enemies and the figure's hit points.
inline Difficult* difficulty(int hp, float factor = 1.0f) {
    Difficult* row = Difficult::create();
    row->setDifficultLevel(1);
    row->setDifficultFactor(factor);
    row->setBeKestravedBlood(hp);
    return row;
}

// Every node of type T in the tree under the node.
template <class T>
inline int countNodes(cc::CCNode* root) {
    int count = 0;
    cc::TestHooks::forEachNode(
        root, [](cc::CCNode* node, void* ctx) {
            if (dynamic_cast<T*>(node)) ++*static_cast<int*>(ctx);
        },
        &count);
    return count;
}

// Every battle-end panel in the tree under the node.
inline int countBattleEndLayers(cc::CCNode* root) { return countNodes<BattleEndLayer>(root); }

// Steps single frames until the condition holds; the number of frames stepped, or -1.
template <class Condition>
inline int stepUntil(Condition condition, int maxFrames, float dt = 1.0f / 64) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
        cc::TestHooks::step(dt, 1);
        if (condition()) return frame;
    }
    return -1;
}

class BattleSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        loadBattleGame("core");
        BattleRandom::seed(1);
        GameManager::sharedGameManager()->setUnlockedLittleLevel(1001);
        cc::CCUserDefault::sharedUserDefault()->setBoolForKey("ISFIRSTOPENGAMESCENE", false);
        CocosDenshion::SimpleAudioEngine::startRecording();
        CocosDenshion::SimpleAudioEngine::clearRecordedCalls();
    }
    void TearDown() override {
        CocosDenshion::SimpleAudioEngine::stopRecording();
        BattleRandom::setRollFunction(nullptr);
        EngineTest::TearDown();
    }
    // Runs a battle of the level; null when it cannot be set up.
    GameScene* startBattle(int levelId, int hp) {
        cc::CCScene* scene = GameScene::scene(levelId, difficulty(hp));
        if (!scene) return nullptr;
        cc::CCDirector::sharedDirector()->runWithScene(scene);
        return static_cast<GameScene*>(scene->getChildren()->objectAtIndex(0));
    }
};
