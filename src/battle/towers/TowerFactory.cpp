/*
 * Keeps the map from type key to creator that the TS_REGISTER_TOWER instances fill during static
 * initialisation, and turns a key into a new tower with its key set.
 */
#include "TowerFactory.h"

#include "Tower.h"

TowerFactory* TowerFactory::sharedTowerFactory() {
    // A function-local static is built on its first call, so registrations from any file's static
    // initializer reach it, whatever their order.
    static TowerFactory* s_factory = new TowerFactory();
    return s_factory;
}

bool TowerFactory::registerCreator(int key, const TowerCreator* creator) {
    // A null creator or a key already present is refused, so the first registration wins.
    if (!creator || m_creators.count(key))
        return false;
    m_creators[key] = creator;
    return true;
}

bool TowerFactory::hasCreator(int key) const {
    return m_creators.count(key) != 0;
}

const TowerCreator* TowerFactory::creatorFor(int key) const {
    std::map<int, const TowerCreator*>::const_iterator it = m_creators.find(key);
    return it == m_creators.end() ? NULL : it->second;
}

Tower* TowerFactory::createTower(int key) {
    std::map<int, const TowerCreator*>::const_iterator it = m_creators.find(key);
    if (it == m_creators.end())
        return NULL;
    Tower* tower = it->second->create();
    if (tower)
        tower->setTowerKey(key);
    return tower;
}
