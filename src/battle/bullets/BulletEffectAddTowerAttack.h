// Raised attack on a tower: every bullet it fires meanwhile carries the factor.
#pragma once

#include "BulletEffect.h"

class BulletEffectAddTowerAttack : public BulletEffect {
  public:
    BulletEffectAddTowerAttack();
    CREATE_FUNC(BulletEffectAddTowerAttack);

    // Type 5 and target kind 3 (a tower).
    bool init() override;
    void apply(float dt) override;
    void finish() override;
    // The factor.
    float getValue() override;
    void setValue(float value) override;

    virtual float getFactor() const { return m_factor; }
    virtual void setFactor(float factor) { m_factor = factor; }

  protected:
    float m_factor;
};
