// What the headless journey and the window journey share: where to build towers on a
// battle's map and which build button to press.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "GameScene.h"
#include "PTMap.h"
#include "PTMapTileObject.h"
#include "TowerSelectorItem.h"
#include "TowerSelectorItemLayer.h"
#include "engine.h"

namespace journey {

// Free tiles of the battle's map that see the enemies' route within `radius`, the ones that
// see most of it first.
inline std::vector<cc::CCPoint> towerSpots(GameScene* battle, float radius) {
    PTMap* map = battle->getMap();
    std::vector<cc::CCPoint> route;
    if (cc::CCArray* cells = map ? map->getRouteObjects() : nullptr) {
        cc::CCObject* obj = nullptr;
        CCARRAY_FOREACH(cells, obj) {
            cc::CCRect r = static_cast<PTMapTileObject*>(obj)->getRect();
            route.push_back(ccp(r.getMidX(), r.getMidY()));
        }
    }
    std::vector<std::pair<int, cc::CCPoint>> scored;
    for (int row = 0; row < 8 && map; ++row) {
        for (int col = 0; col < 12; ++col) {
            cc::CCPoint c = ccp(80 + 160 * col, 80 + 160 * row);
            if (!map->isTileFree(c)) continue;
            int seen = 0;
            for (const cc::CCPoint& p : route) seen += cc::ccpDistance(p, c) <= radius ? 1 : 0;
            if (seen > 0) scored.push_back({seen, c});
        }
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const std::pair<int, cc::CCPoint>& a, const std::pair<int, cc::CCPoint>& b) {
                         return a.first > b.first;
                     });
    std::vector<cc::CCPoint> spots;
    for (const auto& s : scored) spots.push_back(s.second);
    return spots;
}

// The build button of `towerKey` among the shown build buttons (null when there is none).
inline TowerSelectorItem* buildButton(GameScene* battle, int towerKey) {
    TowerSelectorItemLayer* buttons = battle->getTowerSelectorItemLayer();
    if (!buttons || !buttons->isShown()) return nullptr;
    TowerSelectorItem* item = nullptr;
    cc::CCObject* obj = nullptr;
    CCARRAY_FOREACH(buttons->getItems(), obj) {
        TowerSelectorItem* i = dynamic_cast<TowerSelectorItem*>(obj);
        if (i && i->getTowerKey() == towerKey) item = i;
    }
    return item;
}

}  // namespace journey
