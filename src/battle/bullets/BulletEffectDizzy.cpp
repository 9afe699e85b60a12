#include "BulletEffectDizzy.h"

#include "Enemy.h"

USING_NS_CC;

namespace {

Enemy* enemyTarget(AttackableInterface* target) {
    if (!target || target->getTargetType() != AttackableInterface::kTargetEnemy) return NULL;
    return dynamic_cast<Enemy*>(target);
}

}  // namespace

void BulletEffectDizzy::apply(float) {
    if (Enemy* enemy = enemyTarget(m_target)) enemy->changeSpeed(0.0f);
}

void BulletEffectDizzy::finish() {
    if (Enemy* enemy = enemyTarget(m_target)) {
        enemy->removeStatusEffect();
        enemy->setState(Enemy::kStateReady);
        enemy->resetSpeed();
    }
}

float BulletEffectDizzy::getValue() { return m_duration; }

void BulletEffectDizzy::setValue(float value) { m_duration = value; }
