// Stun: the enemy stands still while it lasts.
#pragma once

#include "BulletEffect.h"

class BulletEffectDizzy : public BulletEffect {
public:
    CREATE_FUNC(BulletEffectDizzy);

    void apply(float dt) override;
    void finish() override;
    // The time left.
    float getValue() override;
    void setValue(float value) override;
};
