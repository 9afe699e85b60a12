// Enemy type 219: the AnimGGCooker armature.
#pragma once

#include "Enemy.h"

class CookerEnmey : public Enemy {
public:
    CREATE_FUNC(CookerEnmey);

    bool init() override;
    bool createDisplay() override;
    // levelId, wave and subWave pick the sub-wave record; factor scales its hit points and
    // defence.
    bool setupFromWave(int levelId, int wave, int subWave, float factor) override;
    void die() override;
    virtual void onDieFrameEvent(cc::CCBone* bone, const char* event, int originFrame, int currentFrame);
};
