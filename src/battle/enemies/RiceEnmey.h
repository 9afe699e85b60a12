// Enemy type 211: the AnimGGRice armature.
#pragma once

#include "Enemy.h"

class RiceEnmey : public Enemy {
public:
    CREATE_FUNC(RiceEnmey);

    bool init() override;
    bool createDisplay() override;
    bool setupFromWave(int levelId, int wave, int subWave, float factor) override;
    void die() override;
    // Bound by die() as the death armatures' frame-event callback; it marks the enemy finished and
    // forwards the event to onDieFinished.
    virtual void onDieFrameEvent(cc::CCBone* bone, const char* event, int originFrame, int currentFrame);
};
