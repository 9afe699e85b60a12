// Enemy type 202: the AnimGCapsule armature.
#pragma once

#include "Enemy.h"

class BaoYaBaoEnemy : public Enemy {
public:
    // CREATE_FUNC adds a static create() that allocates, runs init and autoreleases the enemy,
    // giving NULL when init fails.
    CREATE_FUNC(BaoYaBaoEnemy);

    bool init() override;
    bool createDisplay() override;
    bool setupFromWave(int levelId, int wave, int subWave, float factor) override;
    void die() override;
    virtual void onDieFrameEvent(cc::CCBone* bone, const char* event, int originFrame, int currentFrame);
};
