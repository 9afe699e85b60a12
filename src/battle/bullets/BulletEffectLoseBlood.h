// Damage over time: a hit of `damage` (attack type 6) each time the tick timer passes
// the interval.
#pragma once

#include "BulletEffect.h"

class BulletEffectLoseBlood : public BulletEffect {
public:
    BulletEffectLoseBlood();
    CREATE_FUNC(BulletEffectLoseBlood);

    void apply(float dt) override;
    void finish() override;
    float getValue() override;
    void setValue(float value) override;

    virtual float getTickInterval() const { return m_tickInterval; }
    virtual void setTickInterval(float interval) { m_tickInterval = interval; }
    virtual float getTickTimer() const { return m_tickTimer; }
    virtual void setTickTimer(float timer) { m_tickTimer = timer; }
    virtual int getDamage() const { return m_damage; }
    virtual void setDamage(int damage) { m_damage = damage; }

    bool init() override;

protected:
    float m_tickInterval;
    float m_tickTimer;
    int m_damage;
};
