/*
 * Implements the steps shared by all effects. update counts the time down and calls the subclass
 * apply, or calls finish once when time runs out. addToEffects decides whether a new effect joins
 * an owner's list.
 */
#include "BulletEffect.h"

#include "Enemy.h"
#include "GameScene.h"

USING_NS_CC;

BulletEffect::BulletEffect()
    : m_effectType(0),
      m_targetKind(0),
      m_target(NULL),
      m_targetTower(NULL),
      m_duration(0),
      m_finished(false),
      m_scene(NULL) {}

bool BulletEffect::init() { return CCNode::init(); }

Enemy* BulletEffect::enemyTarget() const {
    // The kind is checked before the cast, so a non-enemy target yields null without relying on
    // the cast.
    if (!m_target || m_target->getTargetType() != AttackableInterface::kTargetEnemy) return NULL;
    return dynamic_cast<Enemy*>(m_target);
}

void BulletEffect::update(float dt) {
    if (m_finished) return;
    // Example: 0.05 s left and a step of dt 0.1 → finish runs, and every later step returns at the
    // guard.
    if (dt > m_duration) {
        finish();
        m_finished = true;
        return;
    }
    float gameSpeed = m_scene ? m_scene->getGameSpeed() : 1.0f;
    // Example: 1.0 s left, dt 0.1, game speed 2 → 0.8 s left.
    m_duration -= dt * gameSpeed;
    apply(dt);
}

bool BulletEffect::addToEffects(CCArray* effects, BulletEffect* effect) {
    if (!effects || !effect) return false;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(effects, obj) {
        BulletEffect* held = static_cast<BulletEffect*>(obj);
        if (held->getEffectType() != effect->getEffectType()) continue;
        // A held effect with a larger value stays untouched. An equal or weaker one takes the new
        // value and duration. Either way the new effect is not stored.
        if (held->getValue() > effect->getValue()) return false;
        held->setValue(effect->getValue());
        held->setDuration(effect->getDuration());
        return false;
    }
    effects->addObject(effect);
    return true;
}
