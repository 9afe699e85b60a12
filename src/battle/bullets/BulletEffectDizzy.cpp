/*
 * Pins an enemy target's speed at 0 on every step, then restores it when the stun ends.
 */
#include "BulletEffectDizzy.h"

#include "Enemy.h"

USING_NS_CC;

void BulletEffectDizzy::apply(float) {
    if (Enemy* enemy = enemyTarget()) enemy->changeSpeed(0.0f);
}

void BulletEffectDizzy::finish() {
    if (Enemy* enemy = enemyTarget()) {
        enemy->removeStatusEffect();
        // The enemy goes back to ready with its status effect and speed reset.
        enemy->setState(Enemy::kStateReady);
        enemy->resetSpeed();
    }
}

float BulletEffectDizzy::getValue() { return m_duration; }

void BulletEffectDizzy::setValue(float value) { m_duration = value; }
