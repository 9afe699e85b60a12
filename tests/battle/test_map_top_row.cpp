// The shipped maps keep the field's top row (the row under the toolbar) clear of roads and
// treasures: the battle draws enemies above the toolbar, so a health bar over the top row
// would cover the toolbar's numbers and pause button.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameManager.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "PTMap.h"
#include "PTMapManager.h"
#include "PTMapTileObject.h"
#include "TestSupport.h"

namespace {

// A health bar stands this far above its owner's centre (AttackableInterface), and is this
// tall at its scale.
const float kBarOffset = 150.0f;
const float kBarHalfHeight = 24.0f;

class MapTopRowTest : public EngineTest {};

TEST_F(MapTopRowTest, RoadsAndTreasuresLeaveTheToolbarClear) {
    PTLevelManager* levels = (GameManager::sharedGameManager(), PTLevelManager::sharedPTLevelManager());
    int maps = 0;
    for (int b = 0; b < levels->getBigLevelCount(); ++b) {
        PTBigLevel* big = levels->getBigLevel(b);
        for (int l = 0; big && l < big->getLittleLevelCount(); ++l) {
            int id = big->getLittleLevel(l)->getLittleLevelID();
            PTMap* map = PTMapManager::sharedPTMapManager()->getMap(id);
            ASSERT_NE(map, nullptr) << id;
            ++maps;
            float toolbarBottom = 1280.0f;
            cc::CCObject* obj = NULL;
            CCARRAY_FOREACH(map->getUIBars(), obj) {
                toolbarBottom = std::min(toolbarBottom, static_cast<PTMapTileObject*>(obj)->getRect().getMinY());
            }
            ASSERT_LT(toolbarBottom, 1280.0f) << id << ": no toolbar area";
            for (cc::CCArray* list : {map->getRouteObjects(), map->getInitialTreasures()}) {
                CCARRAY_FOREACH(list, obj) {
                    cc::CCRect r = static_cast<PTMapTileObject*>(obj)->getRect();
                    EXPECT_LE(r.getMaxY(), toolbarBottom - 160.0f) << id << ": something in the top row at x " << r.getMinX();
                    EXPECT_LT(r.getMidY() + kBarOffset + kBarHalfHeight, toolbarBottom)
                        << id << ": a health bar over the toolbar at x " << r.getMinX();
                }
            }
        }
    }
    EXPECT_EQ(maps, 90);
}

}  // namespace
