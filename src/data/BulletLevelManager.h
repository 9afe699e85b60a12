// The bullet table, rows in file order.
#pragma once

#include "engine.h"

class BulletLevel;

class BulletLevelManager : public cc::CCObject {
public:
    static BulletLevelManager* sharedBulletLevelManager();
    BulletLevelManager();
    ~BulletLevelManager() override;
    virtual bool init();

    void addBulletLevel(BulletLevel* row);
    int getBulletLevelCount();
    // The row at the position; null outside the table.
    BulletLevel* getBulletLevel(int index);

private:
    cc::CCArray* m_bulletLevels;
};
