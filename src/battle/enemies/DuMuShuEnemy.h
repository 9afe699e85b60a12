// Enemy type 209: the AnimGCooker armature.
#pragma once

#include "Enemy.h"

class DuMuShuEnemy : public Enemy {
public:
    CREATE_FUNC(DuMuShuEnemy);

    bool init() override;
    bool createDisplay() override;
    // levelId, wave and subWave pick the sub-wave record; factor scales its hit points and
    // defence, not its speed.
    bool setupFromWave(int levelId, int wave, int subWave, float factor) override;
    void die() override;
    virtual void onDieFrameEvent(cc::CCBone* bone, const char* event, int originFrame, int currentFrame);
};
