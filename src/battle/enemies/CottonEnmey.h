// Enemy type 215: the AnimGGCotton armature.
#pragma once

#include "Enemy.h"

class CottonEnmey : public Enemy {
public:
    // CREATE_FUNC adds the static create() the creator calls; it allocates, runs init and
    // autoreleases, and gives NULL if init fails.
    CREATE_FUNC(CottonEnmey);

    bool init() override;
    bool createDisplay() override;
    bool setupFromWave(int levelId, int wave, int subWave, float factor) override;
    void die() override;
    virtual void onDieFrameEvent(cc::CCBone* bone, const char* event, int originFrame, int currentFrame);
};
