// The enemy registry: type key (201-219) to the creator of that type. The first
// registration of a key wins.
#pragma once

#include <map>

class Enemy;
class EnemyCreator;

class EnemyFactory {
public:
    static EnemyFactory* sharedEnemyFactory();

    // True when the key was free and is now the creator's; false (nothing changed) else.
    bool registerCreator(int key, const EnemyCreator* creator);
    // A new autoreleased enemy of the type, with its key set; null for an unknown key.
    Enemy* createEnemy(int key);

private:
    EnemyFactory() {}
    std::map<int, const EnemyCreator*> m_creators;
};
