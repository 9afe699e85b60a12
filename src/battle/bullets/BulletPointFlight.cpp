/*
 * Shared flight and hit logic for bullets that fly to a fixed point. flyTo starts the flight
 * through runFlight at m_speed and names hitTarget as the callback at its end. hitTarget then runs
 * the subclass's hitLivingTarget only for a target that is still set and alive, and always ends
 * the bullet. appendUntypedToEnemy is a helper for subclasses that attach a timed effect to an
 * enemy target.
 */
#include "BulletPointFlight.h"

#include "AttackableInterface.h"
#include "BulletEffect.h"
#include "Enemy.h"

USING_NS_CC;

BulletPointFlight::BulletPointFlight() : m_speed(0) {}

void BulletPointFlight::update(float dt) {}

int BulletPointFlight::getSpeed() {
    return m_speed;
}
void BulletPointFlight::setSpeed(int speed) {
    m_speed = speed;
}

void BulletPointFlight::flyTo(const CCPoint& point) {
    // The speed is read when the flight starts, so a later setSpeed does not change a flight
    // already under way.
    runFlight(point, (float)m_speed, callfunc_selector(BulletPointFlight::hitTarget));
}

bool BulletPointFlight::appendUntypedToEnemy(BulletEffect* effect, float duration, int effectType) {
    if (!effect || !m_target || m_target->getTargetType() != AttackableInterface::kTargetEnemy)
        return false;
    effect->setGameScene(m_scene);
    effect->setDuration(duration);
    // The cast is based only on the target-type check above. addEffect runs before setTarget and
    // setEffectType, so the enemy receives the effect while it is still untyped.
    static_cast<Enemy*>(m_target)->addEffect(effect);
    effect->setTarget(m_target);
    effect->setEffectType(effectType);
    return true;
}

void BulletPointFlight::hitTarget() {
    // Keeps a late flight callback from hitting twice after the bullet has ended.
    if (m_finished)
        return;
    if (m_target && m_target->isAlive())
        hitLivingTarget();
    endBullet();
}
