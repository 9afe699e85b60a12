// A level whose map header claims a huge grid: the level-map loading fails with a log line
// instead of reserving the grid the header claims.
#include <string>

#include "PTLevelManager.h"
#include "PTMapManager.h"
#include "TestSupport.h"

USING_NS_CC;

TEST(HostileLevelMap, HugeGridHeaderFailsTheLevelLoadWithALogLine) {
    const std::string root = std::string(TS_TEST_FIXTURES) + "/hostile/";
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string savedRoot = files->getResourceRoot();
    files->setResourceRoot(root);
    // Chapter 1 with level 1001, whose map is maps/huge_grid.tmx (1000000 x 1000000 tiles).
    PTLevelManager::sharedPTLevelManager()->loadLevels("conf/bigLevelOutline.xml", "conf/littleLevelOutline.xml");
    TestHooks::startCapturingLog();
    PTMapManager* maps = PTMapManager::sharedPTMapManager();
    EXPECT_EQ(maps->getMap(1001), nullptr);
    EXPECT_FALSE(maps->hasMap(1001));
    EXPECT_TRUE(TestHooks::logContains("claims 1000000 x 1000000 tiles"));
    EXPECT_TRUE(TestHooks::logContains("map maps/huge_grid.tmx of level 1001 cannot be loaded"));
    TestHooks::stopCapturingLog();
    files->setResourceRoot(savedRoot);
}
