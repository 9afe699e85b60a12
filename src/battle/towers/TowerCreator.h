// Makes a tower of one type; each type has one static creator that registers itself.
#pragma once

class Tower;

class TowerCreator {
  public:
    virtual Tower* create() const = 0;
};
