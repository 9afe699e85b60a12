// The battle map model over TMX fixtures: grid, path, areas, routes and faults.
#include <string>

#include "DataTestSupport.h"
#include "PTMap.h"
#include "PTMapManager.h"
#include "PTMapTileObject.h"

USING_NS_CC;

namespace {

// Cell (i, j): column i from the left, row j from the top, 160 x 160.
CCRect cellRect(int i, int j) { return CCRectMake(i * 160, (7 - j) * 160, 160, 160); }
// Row j counts from the top while y grows upward, so y is (7 - j) * 160 on an 8-row grid. For
// example, cell (1, 3) has centre (240, 720).
CCPoint cellCentre(int i, int j) { return ccp(i * 160 + 80, (7 - j) * 160 + 80); }

// CCRect has no operator== fit for EXPECT_EQ here, so the tests compare through equals inside
// EXPECT_TRUE.
bool sameRect(const CCRect& a, const CCRect& b) { return a.equals(b); }

}  // namespace

using MapTest = FixtureMapTest;

// Tile index is i * 8 + j: eight rows per column, top row first. Tile 27 is cell (3, 3), and 96 =
// 12 * 8 is one past the last tile, so it gives null.
TEST_F(MapTest, GridCellsAreListedColumnByColumnFromTheTopRow) {
    PTMap* m = map(1001);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getMapID(), 1001);
    EXPECT_EQ(m->getMapFileName()->str(), "maps/route.tmx");
    ASSERT_EQ(m->getTileCount(), 96);
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 8; ++j) {
            EXPECT_TRUE(sameRect(m->getTile(i * 8 + j)->getRect(), cellRect(i, j))) << i << "," << j;
        }
    }
    EXPECT_EQ(m->getTile(96), nullptr);
}

// The second map(1001) and a direct getMap both return the first pointer, so the map is loaded
// once per level id and then served from the cache.
TEST_F(MapTest, ASecondGetMapReturnsTheCachedMap) {
    PTMap* first = map(1001);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(PTMapManager::sharedPTMapManager()->hasMap(1001));
    EXPECT_EQ(map(1001), first);
    // Without the fixtures as resource root a reload would fail: the cache answers.
    EXPECT_EQ(PTMapManager::sharedPTMapManager()->getMap(1001), first);
}

// The route cells are (0, 3), (1, 3) and (2, 3), in that order.
TEST_F(MapTest, PathObjectsBecomeRouteCellsWithTheirNextPoints) {
    PTMap* m = map(1001);
    ASSERT_NE(m, nullptr);
    CCArray* routeObjects = m->getRouteObjects();
    ASSERT_EQ(routeObjects->count(), 3u);
    const char* names[] = {"startPosition", "path", "endPosition"};
    for (int k = 0; k < 3; ++k) {
        PTMapTileObject* cell = static_cast<PTMapTileObject*>(routeObjects->objectAtIndex(k));
        EXPECT_TRUE(sameRect(cell->getRect(), cellRect(k, 3)));
        EXPECT_EQ(cell->getName()->str(), names[k]);
        EXPECT_EQ(cell->getCellCount(), 1);
    }
    PTMapTileObject* start = static_cast<PTMapTileObject*>(routeObjects->objectAtIndex(0));
    EXPECT_EQ(start->getPropertyCount(), 2);
    // The start's next point (240, 720) is the centre of cell (1, 3), the path cell. Its two keys
    // are the start's only properties.
    EXPECT_EQ(start->getProperty("nextX1")->intValue(), 240);
    EXPECT_EQ(start->getProperty("nextY1")->intValue(), 720);
    // A missing property reads as an empty string, not null.
    EXPECT_EQ(start->getProperty("nextX2")->str(), "");
    EXPECT_TRUE(start->getRect().containsPoint(cellCentre(0, 3)));
}

TEST_F(MapTest, EveryRouteOfASinglePathFollowsItsCells) {
    PTMap* m = map(1001);
    ASSERT_NE(m, nullptr);
    // The end position is the centre of (2, 3), that is (400, 720).
    EXPECT_TRUE(m->getEndPosition().equals(cellCentre(2, 3)));
    for (int n = 0; n < 5; ++n) {
        // true and false alternate over the five draws. With a single path every draw must give
        // the same three cells.
        CCArray* route = m->getRoute(n % 2 == 0);
        ASSERT_EQ(route->count(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(sameRect(static_cast<PTMapTileObject*>(route->objectAtIndex(k))->getRect(), cellRect(k, 3)));
        }
    }
    // After the draws the map point is the start cell's centre, (80, 720).
    EXPECT_TRUE(m->getMapPoint().equals(cellCentre(0, 3)));
}

TEST_F(MapTest, AreasCoverTheirCellsAndNoObjectCellIsBuildable) {
    PTMap* m = map(1001);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->getTreasures()->count(), 1u);
    PTMapTileObject* treasure = static_cast<PTMapTileObject*>(m->getTreasures()->objectAtIndex(0));
    // x 800 is column 5, and y 480 = 3 * 160 is row 7 - 3 = 4. The width 320 covers two cells,
    // matching the cell count of 2.
    EXPECT_TRUE(sameRect(treasure->getRect(), CCRectMake(800, 480, 320, 160)));  // cells (5,4)-(6,4)
    EXPECT_EQ(treasure->getCellCount(), 2);
    EXPECT_TRUE(treasure->isBlocked());
    EXPECT_EQ(treasure->getProperty("DropID0")->intValue(), 3);
    EXPECT_EQ(treasure->getProperty("DropID1")->intValue(), 4);
    EXPECT_EQ(treasure->getProperty("HP")->intValue(), 100);
    EXPECT_EQ(treasure->getProperty("ID")->intValue(), 7);
    // Besides the four shown keys, the object carries three more properties, seven in all.
    EXPECT_EQ(treasure->getPropertyCount(), 7);
    // The initial list holds the same treasure object, which is what lets reset bring the treasure
    // back later.
    EXPECT_EQ(m->getInitialTreasures()->objectAtIndex(0), treasure);

    ASSERT_EQ(m->getBarriers()->count(), 1u);
    PTMapTileObject* barrier = static_cast<PTMapTileObject*>(m->getBarriers()->objectAtIndex(0));
    EXPECT_TRUE(sameRect(barrier->getRect(), cellRect(9, 6)));
    EXPECT_TRUE(barrier->isBlocked());

    ASSERT_EQ(m->getUIBars()->count(), 1u);
    PTMapTileObject* bar = static_cast<PTMapTileObject*>(m->getUIBars()->objectAtIndex(0));
    // y 1120 = 7 * 160 is row 0, and a width of 1920 spans all 12 columns.
    EXPECT_TRUE(sameRect(bar->getRect(), CCRectMake(0, 1120, 1920, 160)));
    EXPECT_EQ(bar->getCellCount(), 12);

    // 96 cells less the top row (UIBar), three path cells, two treasure cells, one barrier
    // and the 3 x 3 block around the "decor" object drawn on the borders of cell (9, 2).
    CCArray* buildable = m->getBuildableTiles();
    // 96 - 12 - 3 - 2 - 1 - 9 leaves 69 cells.
    EXPECT_EQ(buildable->count(), 96u - 12 - 3 - 2 - 1 - 9);
    // Right after loading, the free list matches the buildable list object for object, in the same
    // order.
    ASSERT_EQ(m->getFreeTiles()->count(), buildable->count());
    for (unsigned int k = 0; k < buildable->count(); ++k) {
        EXPECT_EQ(m->getFreeTiles()->objectAtIndex(k), buildable->objectAtIndex(k));
    }
    EXPECT_TRUE(buildable->containsObject(m->getTile(3 * 8 + 3)));  // same object as the grid cell
    // The closed cells are the three path cells, the two treasure cells, the barrier, one UIBar
    // cell (4, 0), and three cells of the decor block: (8, 1), (9, 2) and (10, 3).
    int closed[][2] = {{0, 3}, {1, 3}, {2, 3}, {5, 4}, {6, 4}, {9, 6}, {4, 0}, {8, 1}, {9, 2}, {10, 3}};
    for (auto& c : closed) {
        EXPECT_FALSE(buildable->containsObject(m->getTile(c[0] * 8 + c[1]))) << c[0] << "," << c[1];
        EXPECT_FALSE(m->isTileFree(cellCentre(c[0], c[1]))) << c[0] << "," << c[1];
    }
    // Cells (7, 2) and (11, 4) lie just outside those blocks, so they stay buildable.
    EXPECT_TRUE(buildable->containsObject(m->getTile(7 * 8 + 2)));
    EXPECT_TRUE(buildable->containsObject(m->getTile(11 * 8 + 4)));
}

TEST_F(MapTest, TowersBlockAndFreeTheirCells) {
    PTMap* m = map(1001);
    ASSERT_NE(m, nullptr);
    // The map is cached, so reset starts this test from the loaded state rather than from blocks
    // an earlier use left.
    m->reset();
    CCPoint p = cellCentre(4, 5);
    EXPECT_TRUE(m->isTileFree(p));
    // The point (770, 410) lies in cell (4, 5), which spans x 640 to 800 and y 400 to 560, so it
    // snaps to that cell's centre (720, 480).
    EXPECT_TRUE(m->getTileCenter(ccp(p.x + 50, p.y - 70)).equals(p));
    // Any point inside a cell blocks the whole cell, while the neighbour (4, 6) stays free.
    m->occupyTile(ccp(p.x - 30, p.y + 30));
    EXPECT_FALSE(m->isTileFree(p));
    EXPECT_TRUE(m->isTileFree(cellCentre(4, 6)));
    m->releaseTile(p);
    EXPECT_TRUE(m->isTileFree(p));

    // Outside every free tile: centre (0, 0), not free, occupying changes nothing.
    CCPoint path = cellCentre(1, 3);
    EXPECT_TRUE(m->getTileCenter(path).equals(ccp(0, 0)));
    EXPECT_FALSE(m->isTileFree(path));
    m->occupyTile(path);
    // Occupying the path point found no free tile, so no free tile may have been blocked.
    for (unsigned int k = 0; k < m->getFreeTiles()->count(); ++k) {
        EXPECT_FALSE(static_cast<PTMapTileObject*>(m->getFreeTiles()->objectAtIndex(k))->isBlocked());
    }

    // On the border of two free cells the centre comes from the later one in the list,
    // and occupying blocks the earlier one, so the point stays free.
    CCPoint border = ccp(4 * 160, (7 - 5) * 160 + 80);  // between cells (3, 5) and (4, 5)
    // x = 640 is the shared edge of cell (3, 5), spanning 480 to 640, and cell (4, 5), spanning
    // 640 to 800, so both rects contain the point.
    EXPECT_TRUE(m->getTileCenter(border).equals(cellCentre(4, 5)));
    m->occupyTile(border);
    EXPECT_FALSE(m->isTileFree(cellCentre(3, 5)));
    EXPECT_TRUE(m->isTileFree(border));
    m->reset();
    // reset also clears the block that the border occupation put on (3, 5).
    EXPECT_TRUE(m->isTileFree(cellCentre(3, 5)));
}

TEST_F(MapTest, DestroyedTreasureFreesItsCellsUntilReset) {
    PTMap* m = map(1001);
    ASSERT_NE(m, nullptr);
    m->reset();
    unsigned int freeBefore = m->getFreeTiles()->count();
    unsigned int buildable = m->getBuildableTiles()->count();
    // The tower block is placed before the treasure goes, so the check after reset has a block to
    // undo.
    m->occupyTile(cellCentre(4, 5));

    m->removeTreasureAt(ccp(10, 10));  // no treasure there: nothing changes
    EXPECT_EQ(m->getTreasures()->count(), 1u);

    // The centre of (6, 4) is (1040, 560). The whole two-cell treasure goes, and both of its cells
    // join the free list.
    m->removeTreasureAt(cellCentre(6, 4));
    EXPECT_EQ(m->getTreasures()->count(), 0u);
    EXPECT_EQ(m->getInitialTreasures()->count(), 1u);
    EXPECT_EQ(m->getFreeTiles()->count(), freeBefore + 2);
    // The buildable count stays the same, so the buildable list is fixed at load and only the free
    // list changes.
    EXPECT_EQ(m->getBuildableTiles()->count(), buildable);
    EXPECT_TRUE(m->isTileFree(cellCentre(5, 4)));
    EXPECT_TRUE(m->isTileFree(cellCentre(6, 4)));
    EXPECT_TRUE(m->getTileCenter(cellCentre(5, 4)).equals(cellCentre(5, 4)));

    m->reset();
    EXPECT_EQ(m->getTreasures()->count(), 1u);
    EXPECT_EQ(m->getFreeTiles()->count(), freeBefore);
    EXPECT_FALSE(m->isTileFree(cellCentre(5, 4)));
    EXPECT_TRUE(m->isTileFree(cellCentre(4, 5)));  // the tower's cell is unblocked again
}

TEST_F(MapTest, BranchingRoutesSplitAboutEvenlyWithASeededGenerator) {
    // On map 1003 the route starts at (0, 1) or (0, 5), passes the fork at (1, 3), then (2, 2) or
    // (2, 4), and ends at (3, 3).
    PTMap* m = map(1003);
    ASSERT_NE(m, nullptr);
    // Seeding makes the 4000 draws, and so the two counts, the same on every run.
    ccRandomSeed(2024);
    const int draws = 4000;
    int upperStart = 0;
    int upperBranch = 0;
    for (int n = 0; n < draws; ++n) {
        CCArray* route = m->getRoute(true);
        ASSERT_EQ(route->count(), 4u);
        CCRect start = static_cast<PTMapTileObject*>(route->objectAtIndex(0))->getRect();
        CCRect fork = static_cast<PTMapTileObject*>(route->objectAtIndex(1))->getRect();
        CCRect branch = static_cast<PTMapTileObject*>(route->objectAtIndex(2))->getRect();
        CCRect end = static_cast<PTMapTileObject*>(route->objectAtIndex(3))->getRect();
        ASSERT_TRUE(sameRect(start, cellRect(0, 1)) || sameRect(start, cellRect(0, 5)));
        ASSERT_TRUE(sameRect(fork, cellRect(1, 3)));
        ASSERT_TRUE(sameRect(branch, cellRect(2, 2)) || sameRect(branch, cellRect(2, 4)));
        ASSERT_TRUE(sameRect(end, cellRect(3, 3)));
        if (sameRect(start, cellRect(0, 1))) ++upperStart;
        if (sameRect(branch, cellRect(2, 2))) ++upperBranch;
    }
    // Binomial(4000, 1/2): five standard deviations are about 158.
    EXPECT_NEAR(upperStart, draws / 2, 160);
    // One standard deviation is sqrt(4000 * 0.25), about 31.6, so 160 is a bit over five.
    EXPECT_NEAR(upperBranch, draws / 2, 160);

    // Without a new start the route begins where the last draw did.
    CCPoint last = m->getMapPoint();
    for (int n = 0; n < 20; ++n) {
        CCArray* route = m->getRoute(false);
        EXPECT_TRUE(static_cast<PTMapTileObject*>(route->objectAtIndex(0))->getRect().containsPoint(last));
    }

    // The same seed gives the same routes.
    ccRandomSeed(7);
    CCArray* a = m->getRoute(true);
    // a is retained across the second draw and released after the comparison.
    a->retain();
    ccRandomSeed(7);
    CCArray* b = m->getRoute(true);
    // With the same seed the two routes hold the very same cell objects, in the same order.
    for (unsigned int k = 0; k < a->count(); ++k) EXPECT_EQ(a->objectAtIndex(k), b->objectAtIndex(k));
    a->release();
}

// The area's rect is the bounding box of every grid cell the given rect meets, and its cell count
// is the number of those cells.
TEST(MapAreas, AreaOverCellsIsTheBoundingBoxOfTheCellsItMeets) {
    PTMapManager* manager = PTMapManager::sharedPTMapManager();
    CCArray* cells = CCArray::create();
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 8; ++j) {
            PTMapTileObject* cell = PTMapTileObject::create();
            cell->setRect(cellRect(i, j));
            cells->addObject(cell);
        }
    }
    struct Case {
        CCRect rect;
        CCRect area;
        int count;
    } cases[] = {
        {CCRectMake(820, 500, 280, 120), CCRectMake(800, 480, 320, 160), 2},     // a 2 x 1 block
        {CCRectMake(820, 500, 300, 120), CCRectMake(800, 480, 480, 160), 3},     // touches a third cell
        {CCRectMake(20, 20, 120, 280), CCRectMake(0, 0, 160, 320), 2},           // a 1 x 2 block
        {CCRectMake(340, 340, 440, 440), CCRectMake(320, 320, 480, 480), 9},     // 3 x 3
        {CCRectMake(1440, 800, 160, 160), CCRectMake(1280, 640, 480, 480), 9},   // on a cell's borders
        {CCRectMake(5000, 5000, 10, 10), CCRectMake(0, 0, 0, 0), 0},             // meets no cell
    };
    for (const Case& c : cases) {
        PTMapTileObject* area = manager->createAreaObject(c.rect, cells);
        EXPECT_TRUE(sameRect(area->getRect(), c.area)) << c.rect.origin.x << "," << c.rect.origin.y;
        EXPECT_EQ(area->getCellCount(), c.count) << c.rect.origin.x << "," << c.rect.origin.y;
    }
    // The centre of (800, 480, 320, 160) is (800 + 160, 480 + 80).
    EXPECT_TRUE(manager->getRectCenter(CCRectMake(800, 480, 320, 160)).equals(ccp(960, 560)));
    EXPECT_EQ(manager->getObjectAtPoint(ccp(-1, -1), cells), nullptr);
    // Index 7 is column 0, row 7, the bottom-left cell (0, 0, 160, 160). It sits at 7, not 0,
    // because each column lists its rows from the top.
    EXPECT_EQ(manager->getObjectAtPoint(ccp(1, 1), cells), cells->objectAtIndex(7));
}

TEST(MapTileObject, DefaultsAndProperties) {
    PTMapTileObject* tile = PTMapTileObject::create();
    EXPECT_TRUE(sameRect(tile->getRect(), CCRectMake(0, 0, 0, 0)));
    EXPECT_EQ(tile->getName()->str(), "ddd");
    EXPECT_EQ(tile->getCellCount(), 1);
    EXPECT_FALSE(tile->isBlocked());
    EXPECT_EQ(tile->getPropertyCount(), 0);
    EXPECT_EQ(tile->getProperty("HP")->str(), "");
    // setProperty takes the value first and the key second.
    tile->setProperty(CCString::create("12"), "HP");
    EXPECT_EQ(tile->getProperty("HP")->intValue(), 12);
    EXPECT_EQ(tile->getPropertyCount(), 1);
}

// Each faulty level yields a null map, its own log line, the common "no map for level" line, and
// no cache entry.
TEST_F(MapTest, FaultyMapsFailWithALogLineNamingMapAndFault) {
    struct Case {
        int level;
        const char* logged;
    } cases[] = {
        {1002, "map - of level 1002 cannot be loaded"},
        {1004, "map maps/truncated.tmx of level 1004 cannot be loaded"},
        {1010, "map maps/absent.tmx of level 1010 cannot be loaded"},
        {1005, "map maps/nolayer.tmx of level 1005 has no gameScene layer"},
        {1006, "map maps/nogroup.tmx of level 1006 has no objectLayer group"},
        {1099, "level 1099 is not in the catalogue"},
        {7001, "level 7001 is not in the catalogue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TestHooks::startCapturingLog();
        EXPECT_EQ(map(c.level), nullptr);
        EXPECT_TRUE(TestHooks::logContains(c.logged));
        EXPECT_TRUE(TestHooks::logContains("no map for level"));
        EXPECT_FALSE(PTMapManager::sharedPTMapManager()->hasMap(c.level));
        TestHooks::stopCapturingLog();
    }
}

// A route that hits a fault stops at the last good cell. The start cell is always (0, 3).
TEST_F(MapTest, FaultyPathsEndTheRouteAtTheLastGoodCell) {
    struct Case {
        int level;
        unsigned int cells;
        const char* logged;
    } cases[] = {
        {1007, 1, "next point (1000, 1000) of map maps/badnext.tmx (level 1007) lies on no path cell"},
        {1008, 0, "map maps/nostart.tmx (level 1008) has no startPosition object"},
        {1009, 1, "lists no next point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        PTMap* m = map(c.level);
        ASSERT_NE(m, nullptr);
        TestHooks::startCapturingLog();
        CCArray* route = m->getRoute(true);
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(route->count(), c.cells);
        EXPECT_TRUE(TestHooks::logContains(c.logged));
        if (c.cells > 0) {
            EXPECT_TRUE(sameRect(static_cast<PTMapTileObject*>(route->objectAtIndex(0))->getRect(), cellRect(0, 3)));
        }
        TestHooks::stopCapturingLog();
    }
}
