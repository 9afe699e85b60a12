/*
 * Deals periodic damage to the target and clears an enemy's status effect when it ends.
 */
#include "BulletEffectLoseBlood.h"

#include "AttackableInterface.h"

USING_NS_CC;

namespace {

// The attack type of a damage-over-time hit.
const int kDamageOverTimeAttackType = 6;

}  // namespace

BulletEffectLoseBlood::BulletEffectLoseBlood() : m_tickInterval(0), m_tickTimer(0), m_damage(0) {}

bool BulletEffectLoseBlood::init() {
    if (!BulletEffect::init()) return false;
    m_tickInterval = 0.0f;
    m_tickTimer = 0.0f;
    return true;
}

void BulletEffectLoseBlood::apply(float dt) {
    m_tickTimer += dt;
    // Strict comparison: with interval 0.5 and steps of 0.2, the timer reads 0.2, 0.4, 0.6 and the
    // hit lands on the third step. The reset drops the 0.1 over.
    if (m_target && m_tickTimer > m_tickInterval) {
        m_target->hurt(m_damage, kDamageOverTimeAttackType);
        m_tickTimer = 0.0f;
    }
}

void BulletEffectLoseBlood::finish() {
    if (m_target && m_target->getTargetType() == AttackableInterface::kTargetEnemy) m_target->removeStatusEffect();
}

float BulletEffectLoseBlood::getValue() { return (float)m_damage; }

// The cast truncates, so 7.9 becomes 7 damage.
void BulletEffectLoseBlood::setValue(float value) { m_damage = (int)value; }
