/*
 * Slows an enemy target on every step and restores its speed and status when the effect ends.
 */
#include "BulletEffectLoseSpeed.h"

#include "Enemy.h"

USING_NS_CC;

BulletEffectLoseSpeed::BulletEffectLoseSpeed() : m_speedFactor(0) {}

void BulletEffectLoseSpeed::apply(float) {
    // Reapplied on every step rather than once.
    if (Enemy* enemy = enemyTarget()) enemy->scaleSpeed(m_speedFactor);
}

void BulletEffectLoseSpeed::finish() {
    if (Enemy* enemy = enemyTarget()) {
        enemy->removeStatusEffect();
        enemy->resetSpeed();
    }
}

float BulletEffectLoseSpeed::getValue() { return 0.5f; }

void BulletEffectLoseSpeed::setValue(float value) { m_speedFactor = value; }
