// Map faults a crafted TMX can hold: over-claimed next-point counts, loops, a missing
// goal, a wrong grid, and the validity query the battle asks before it starts.
#include <string>

#include "DataTestSupport.h"
#include "PTMap.h"
#include "PTMapManager.h"
#include "PTMapTileObject.h"

USING_NS_CC;

namespace {

CCPoint cellCentre(int i, int j) { return ccp(i * 160 + 80, (7 - j) * 160 + 80); }

PTMapTileObject* routeCell(CCArray* route, unsigned int index) {
    return static_cast<PTMapTileObject*>(route->objectAtIndex(index));
}

}  // namespace

using MapMendTest = FixtureMapTest;

// The start names only its pair 2 under an amount of 2, the path only its pair 1 under
// an amount of 4: each keeps the one pair it has, and no route reads a missing pair as
// the point (0, 0).
TEST_F(MapMendTest, OnlyNextPointsWithBothKeysCount) {
    TestHooks::startCapturingLog();
    PTMap* m = map(1011);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(TestHooks::logContains("a startPosition object of level 1011 claims 2 next points; read 1"));
    EXPECT_TRUE(TestHooks::logContains("a path object of level 1011 claims 4 next points; read 1"));

    PTMapTileObject* start = routeCell(m->getRouteObjects(), 0);
    EXPECT_EQ(start->getPropertyCount(), 2);
    EXPECT_EQ(start->getProperty("nextX1")->intValue(), 240);
    EXPECT_EQ(start->getProperty("nextY1")->intValue(), 720);

    for (uint32_t seed = 1; seed <= 20; ++seed) {
        ccRandomSeed(seed);
        CCArray* route = m->getRoute(true);
        ASSERT_EQ(route->count(), 3u) << "seed " << seed;
        EXPECT_TRUE(routeCell(route, 2)->getRect().containsPoint(cellCentre(2, 3)));
    }
    EXPECT_TRUE(m->hasValidRoutes());
}

TEST_F(MapMendTest, ALoopingPathIsCutAtAThousandCells) {
    PTMap* m = map(1012);
    ASSERT_NE(m, nullptr);
    TestHooks::startCapturingLog();
    CCArray* route = m->getRoute(true);
    EXPECT_EQ(route->count(), 1000u);
    EXPECT_TRUE(TestHooks::logContains("never reaches its end; route cut"));
}

TEST_F(MapMendTest, TheValidityQueryNamesTheFirstFault) {
    struct Case {
        int levelId;
        bool valid;
        const char* logLine;
    };
    const Case cases[] = {
        {1001, true, ""},
        {1003, true, ""},
        {1007, false, "the next point (1000, 1000)"},
        {1008, false, "has no startPosition object"},
        {1009, false, "lists no next point"},
        {1012, false, "loops at"},
        {1013, false, "loops at"},
        {1014, false, "has no goal"},
    };
    for (const Case& c : cases) {
        PTMap* m = map(c.levelId);
        ASSERT_NE(m, nullptr) << c.levelId;
        TestHooks::startCapturingLog();
        ccRandomSeed(7);
        uint32_t expected = ccRandom32();
        ccRandomSeed(7);
        EXPECT_EQ(m->hasValidRoutes(), c.valid) << c.levelId;
        // The query draws no random numbers: the next route draw is unchanged.
        EXPECT_EQ(ccRandom32(), expected) << c.levelId;
        if (!c.valid) {
            EXPECT_TRUE(TestHooks::logContains(c.logLine)) << c.levelId;
        }
        TestHooks::stopCapturingLog();
    }
}

TEST_F(MapMendTest, AMapWithoutAFullGridDoesNotLoad) {
    struct Case {
        int levelId;
        const char* logLine;
    };
    const Case cases[] = {
        {1015, "too small for the grid"},
        {1016, "level 1016"},
    };
    for (const Case& c : cases) {
        TestHooks::startCapturingLog();
        EXPECT_EQ(map(c.levelId), nullptr) << c.levelId;
        EXPECT_TRUE(TestHooks::logContains(c.logLine)) << c.levelId;
        EXPECT_FALSE(PTMapManager::sharedPTMapManager()->hasMap(c.levelId));
        TestHooks::stopCapturingLog();
    }
}
