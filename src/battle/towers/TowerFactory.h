// The tower registry: tower type key (101-118) -> the creator of that type.
#pragma once

#include <map>

#include "TowerCreator.h"

class Tower;

class TowerFactory {
  public:
    // Reachable from the first static registration on; never freed.
    static TowerFactory* sharedTowerFactory();

    // Inserts the creator when the key is absent (true); otherwise changes nothing (false).
    bool registerCreator(int key, const TowerCreator* creator);
    // A new autoreleased tower with its key set, or null for an unknown key or a failed init.
    Tower* createTower(int key);
    bool hasCreator(int key) const;
    // The creator registered under the key, or null.
    const TowerCreator* creatorFor(int key) const;

  private:
    TowerFactory() {}
    std::map<int, const TowerCreator*> m_creators;
};

// Declares the creator class of a tower type and its one static instance, which registers
// the type under `key` before main runs. Use once, in the type's .cpp file.
#define TS_REGISTER_TOWER(CreatorClass, TowerClass, key)                                                     \
    class CreatorClass : public TowerCreator {                                                               \
      public:                                                                                                \
        CreatorClass() { TowerFactory::sharedTowerFactory()->registerCreator((key), this); }                 \
        Tower* create() const override { return TowerClass::create(); }                                      \
    };                                                                                                       \
    static CreatorClass s_instance##CreatorClass;
