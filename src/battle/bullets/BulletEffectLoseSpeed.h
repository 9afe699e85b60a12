// Slowing: the enemy walks at its base speed times the factor.
#pragma once

#include "BulletEffect.h"

class BulletEffectLoseSpeed : public BulletEffect {
public:
    BulletEffectLoseSpeed();
    CREATE_FUNC(BulletEffectLoseSpeed);

    void apply(float dt) override;
    void finish() override;
    // Always 0.5, whatever the factor: a second slow always renews the held one.
    float getValue() override;
    void setValue(float value) override;

    virtual float getSpeedFactor() const { return m_speedFactor; }
    virtual void setSpeedFactor(float factor) { m_speedFactor = factor; }

protected:
    float m_speedFactor;
};
