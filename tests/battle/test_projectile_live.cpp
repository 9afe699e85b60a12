// The eleven projectile and splash towers together in a battle with the level's waves
// running: enemies walk, die and leave while bullets fly and bursts go off.
#include <algorithm>

#include "ProjectileTestSupport.h"

USING_NS_CC;

class ProjectileLiveBattleTest : public TowersBattleTest {};

TEST_F(ProjectileLiveBattleTest, EveryTypeFightsTheWavesAndNoBulletIsLeftBehind) {
    // The free tiles nearest the path, one tower on each.
    CCArray* route = map->getRouteObjects();
    ASSERT_GT(route->count(), 2u);
    std::vector<CCPoint> path;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(route, obj) {
        CCRect r = static_cast<PTMapTileObject*>(obj)->getRect();
        path.push_back(CCPoint(r.getMidX(), r.getMidY()));
    }
    auto distanceToPath = [&](const CCPoint& p) {
        float best = 1e9f;
        for (const CCPoint& q : path)
            best = std::min(best, p.getDistance(q));
        return best;
    };
    std::vector<CCPoint> tiles = freeTiles();
    std::sort(tiles.begin(), tiles.end(),
              [&](const CCPoint& a, const CCPoint& b) { return distanceToPath(a) < distanceToPath(b); });
    const int keys[] = {101, 104, 105, 107, 109, 111, 112, 113, 115, 116, 117};
    ASSERT_GE(tiles.size(), sizeof(keys) / sizeof(keys[0]));
    for (size_t i = 0; i < sizeof(keys) / sizeof(keys[0]); ++i)
        ASSERT_NE(nullptr, build(keys[i], keys[i] * 10 + 1, tiles[i])) << keys[i];

    scene->scheduleUpdate();
    int hurtFrames = 0;
    for (int frame = 0; frame < 64 * 20; ++frame) {
        step();
        CCARRAY_FOREACH(scene->getEnemies(), obj) {
            Enemy* enemy = static_cast<Enemy*>(obj);
            if (enemy->getHp() < enemy->getMaxHp())
                ++hurtFrames;
        }
        // Every bullet in the list is still on its way or bursting.
        CCARRAY_FOREACH(scene->getBullets(), obj) {
            Bullet* bullet = static_cast<Bullet*>(obj);
            ASSERT_FALSE(bullet->isFinished()) << frame;
            ASSERT_NE(nullptr, bullet->getParent()) << frame;
        }
    }
    EXPECT_GT(hurtFrames, 0);
    EXPECT_EQ(11u, scene->getTowers()->count());
}
