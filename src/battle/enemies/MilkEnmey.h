// Enemy type 213: the AnimGMilk armature.
#pragma once

#include "Enemy.h"

class MilkEnmey : public Enemy {
public:
    // CREATE_FUNC gives the static create() used by this type's creator; it calls init() and
    // returns null when init fails.
    CREATE_FUNC(MilkEnmey);

    bool init() override;
    bool createDisplay() override;
    bool setupFromWave(int levelId, int wave, int subWave, float factor) override;
    void die() override;
    virtual void onDieFrameEvent(cc::CCBone* bone, const char* event, int originFrame, int currentFrame);
};
