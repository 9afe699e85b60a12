// Makes one enemy type; each type has one static creator that registers itself with
// the factory under the type's key before main runs.
#pragma once

class Enemy;

class EnemyCreator {
public:
    virtual ~EnemyCreator() {}
    virtual Enemy* create() const = 0;
};
