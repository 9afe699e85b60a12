// Shared helpers of the battle tests: enemies on hand-made routes, a target that counts
// its hits, and the battle catalogue loaded once from a fixture set.
#pragma once

#include <string>
#include <vector>

#include "AttackableInterface.h"
#include "Enemy.h"
#include "EnemyFactory.h"
#include "PTMapTileObject.h"
#include "TestSupport.h"

// A route of map cells given in tile units (column, row from the bottom).
inline cc::CCArray* tileRoute(const std::vector<std::pair<int, int> >& tiles) {
    cc::CCArray* route = cc::CCArray::create();
    for (size_t i = 0; i < tiles.size(); ++i) {
        PTMapTileObject* tile = PTMapTileObject::create();
        tile->setRect(CCRectMake(tiles[i].first * 160.0f, tiles[i].second * 160.0f, 160, 160));
        route->addObject(tile);
    }
    return route;
}

// Centre of a tile given in tile units.
inline cc::CCPoint tileCentre(int column, int row) { return ccp(column * 160.0f + 80, row * 160.0f + 80); }

// The tile units of the cells an enemy kept.
inline std::vector<std::pair<int, int> > keptTiles(Enemy* enemy) {
    std::vector<std::pair<int, int> > kept;
    cc::CCObject* obj = NULL;
    CCARRAY_FOREACH(enemy->getRoute(), obj) {
        cc::CCRect rect = static_cast<PTMapTileObject*>(obj)->getRect();
        kept.push_back(std::make_pair((int)(rect.origin.x / 160), (int)(rect.origin.y / 160)));
    }
    return kept;
}

// An enemy of the type with its body made and the given stats, not yet in a scene.
inline Enemy* makeEnemy(int key, int hp, float speed, int defence = 0) {
    Enemy* enemy = EnemyFactory::sharedEnemyFactory()->createEnemy(key);
    if (!enemy) return NULL;
    enemy->createDisplay();
    enemy->setMaxHp(hp);
    enemy->setHp(hp);
    enemy->setBaseSpeed(speed);
    enemy->setSpeed(speed);
    enemy->setBaseDefence(defence);
    enemy->setDefence(defence);
    return enemy;
}

// A target that records the hits it takes.
class CountingTarget : public AttackableInterface {
public:
    CREATE_FUNC(CountingTarget);
    void hurt(int attack, int attackType) override { hits.push_back(std::make_pair(attack, attackType)); }
    void showStatusEffect(cc::CCArmature*) override {}
    std::vector<std::pair<int, int> > hits;
};
