// Enemy type 218: the AnimGGCookera armature.
#pragma once

#include "Enemy.h"

class CookeraEnmey : public Enemy {
public:
    CREATE_FUNC(CookeraEnmey);

    bool init() override;
    bool createDisplay() override;
    bool setupFromWave(int levelId, int wave, int subWave, float factor) override;
    void die() override;
    // Has the frame-event callback's parameters, so die can pass it through frameEvent_selector;
    // checkStalledDeath may call it with a NULL bone.
    virtual void onDieFrameEvent(cc::CCBone* bone, const char* event, int originFrame, int currentFrame);
};
