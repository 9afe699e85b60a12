// Enemy type 217: the AnimGGTeakettle armature.
#pragma once

#include "Enemy.h"

class TeakettleEnemy : public Enemy {
public:
    CREATE_FUNC(TeakettleEnemy);

    bool init() override;
    bool createDisplay() override;
    bool setupFromWave(int levelId, int wave, int subWave, float factor) override;
    void die() override;
    // Bound by die() as the death armatures' frame-event callback; it marks the enemy finished and
    // forwards the event to onDieFinished.
    virtual void onDieFrameEvent(cc::CCBone* bone, const char* event, int originFrame, int currentFrame);
};
