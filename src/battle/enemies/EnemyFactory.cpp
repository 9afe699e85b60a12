/*
 * Keeps the key-to-creator map that each enemy file's static creator fills at start-up, and
 * createEnemy turns a key back into an enemy through it.
 */
#include "EnemyFactory.h"

#include "Enemy.h"
#include "EnemyCreator.h"

EnemyFactory* EnemyFactory::sharedEnemyFactory() {
    // Reached from the creators' static constructors: made on first use, never freed.
    static EnemyFactory* factory = new EnemyFactory();
    return factory;
}

bool EnemyFactory::registerCreator(int key, const EnemyCreator* creator) {
    return m_creators.insert(std::make_pair(key, creator)).second;
}

Enemy* EnemyFactory::createEnemy(int key) {
    std::map<int, const EnemyCreator*>::const_iterator it = m_creators.find(key);
    if (it == m_creators.end() || !it->second) return nullptr;
    Enemy* enemy = it->second->create();
    // A creator that yields null is passed through unchanged, with no key set.
    if (enemy) enemy->setEnemyKey(key);
    return enemy;
}
