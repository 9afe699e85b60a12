// Enemy type 207: the AnimGTeakettle armature.
#pragma once

#include "Enemy.h"

class HuoYanZhuEnemy : public Enemy {
public:
    CREATE_FUNC(HuoYanZhuEnemy);

    bool init() override;
    bool createDisplay() override;
    bool setupFromWave(int levelId, int wave, int subWave, float factor) override;
    void die() override;
    // Bound by die() as the death armatures' frame-event callback; it marks the enemy finished and
    // forwards the event to onDieFinished.
    virtual void onDieFrameEvent(cc::CCBone* bone, const char* event, int originFrame, int currentFrame);
};
