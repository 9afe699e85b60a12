// Shared helpers of the game-data tests: fixture paths and the game tables loaded once
// from the small fixture copy of conf/ under tests/fixtures/data/gm/.
#pragma once

#include <string>
#include <vector>

#include "BulletLevelManager.h"
#include "GameManager.h"
#include "PTMapManager.h"
#include "TestSupport.h"

inline std::string dataFixture(const std::string& relative) {
    return std::string(TS_TEST_FIXTURES) + "/data/" + relative;
}

// Points relative asset paths at another directory for its lifetime.
class ResourceRootGuard {
public:
    explicit ResourceRootGuard(const std::string& root)
        : m_saved(cc::CCFileUtils::sharedFileUtils()->getResourceRoot()) {
        cc::CCFileUtils::sharedFileUtils()->setResourceRoot(root);
    }
    ~ResourceRootGuard() { cc::CCFileUtils::sharedFileUtils()->setResourceRoot(m_saved); }

private:
    std::string m_saved;
};

// What start-up left behind: its log lines and the size of the bullet table.
struct FixtureStartUp {
    std::vector<std::string> log;
    int bulletRows = -1;
};

inline FixtureStartUp& fixtureStartUp() {
    static FixtureStartUp startUp;
    return startUp;
}

// Start-up of the shared state over the fixture tables (the level outline, the tower
// tables, no bullet table). Later calls return the same manager. Call it before a test
// starts capturing the log.
inline GameManager* loadFixtureGame() {
    static GameManager* gm = nullptr;
    if (!gm) {
        ResourceRootGuard root(dataFixture("gm/"));
        cc::TestHooks::startCapturingLog();
        gm = GameManager::sharedGameManager();
        fixtureStartUp().log = cc::TestHooks::capturedLog();
        fixtureStartUp().bulletRows = BulletLevelManager::sharedBulletLevelManager()->getBulletLevelCount();
        cc::TestHooks::stopCapturingLog();
    }
    return gm;
}

// A case over the fixture game whose maps are read with the fixture maps as the resource root.
class FixtureMapTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        loadFixtureGame();
    }
    // Loads (or fetches) a level's map.
    PTMap* map(int levelId) {
        ResourceRootGuard root(dataFixture("gm/"));
        return PTMapManager::sharedPTMapManager()->getMap(levelId);
    }
};
