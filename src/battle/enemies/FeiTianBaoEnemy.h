// Enemy type 204: the AnimGInsecticide armature.
#pragma once

#include "Enemy.h"

class FeiTianBaoEnemy : public Enemy {
public:
    // CREATE_FUNC gives the static create() used by this type's creator; it calls init() and
    // returns null when init fails.
    CREATE_FUNC(FeiTianBaoEnemy);

    bool init() override;
    bool createDisplay() override;
    bool setupFromWave(int levelId, int wave, int subWave, float factor) override;
    void die() override;
    virtual void onDieFrameEvent(cc::CCBone* bone, const char* event, int originFrame, int currentFrame);
};
