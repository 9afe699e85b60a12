#include "BulletEffectLoseSpeed.h"

#include "Enemy.h"

USING_NS_CC;

namespace {

Enemy* enemyTarget(AttackableInterface* target) {
    if (!target || target->getTargetType() != AttackableInterface::kTargetEnemy) return NULL;
    return dynamic_cast<Enemy*>(target);
}

}  // namespace

BulletEffectLoseSpeed::BulletEffectLoseSpeed() : m_speedFactor(0) {}

void BulletEffectLoseSpeed::apply(float) {
    if (Enemy* enemy = enemyTarget(m_target)) enemy->scaleSpeed(m_speedFactor);
}

void BulletEffectLoseSpeed::finish() {
    if (Enemy* enemy = enemyTarget(m_target)) {
        enemy->removeStatusEffect();
        enemy->resetSpeed();
    }
}

float BulletEffectLoseSpeed::getValue() { return 0.5f; }

void BulletEffectLoseSpeed::setValue(float value) { m_speedFactor = value; }
