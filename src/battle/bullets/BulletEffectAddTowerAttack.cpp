/*
 * Holds a tower's attack factor at this effect's value on each step and puts it back to 1 when the
 * effect finishes.
 */
#include "BulletEffectAddTowerAttack.h"

#include "Tower.h"

BulletEffectAddTowerAttack::BulletEffectAddTowerAttack() : m_factor(0.0f) {}

bool BulletEffectAddTowerAttack::init() {
    if (!BulletEffect::init())
        return false;
    setEffectType(kAddTowerAttack);
    setTargetKind(kTargetTower);
    return true;
}

void BulletEffectAddTowerAttack::apply(float dt) {
    if (getTargetKind() == kTargetTower && getTargetTower())
        getTargetTower()->setAttackFactor(m_factor);
}

void BulletEffectAddTowerAttack::finish() {
    if (getTargetKind() == kTargetTower && getTargetTower())
        getTargetTower()->setAttackFactor(1.0f);
}

float BulletEffectAddTowerAttack::getValue() {
    return m_factor;
}

void BulletEffectAddTowerAttack::setValue(float value) {
    m_factor = value;
}
