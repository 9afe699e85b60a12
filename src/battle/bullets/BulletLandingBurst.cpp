/*
 * Shared base of the landing-burst bullets. flyToTargetPosition flies to m_targetPosition and then
 * calls explode, which plays the subclass's burstArt armature on the bullet and watches it. The
 * armature's frame event, or onMissedFrameEvent when the armature stops without one, runs the
 * subclass's hitTarget once, guarded by m_burstHit. hitTargetWithSplash and hitAreaWithEffect each
 * end the bullet, but hurtEach does not.
 */
#include "BulletLandingBurst.h"

#include "AttackableInterface.h"
#include "BattleArmature.h"
#include "BulletEffect.h"
#include "BulletHitHelper.h"
#include "Enemy.h"

USING_NS_CC;

// Null and false start both guards open, so explode and the first hit can each run once.
BulletLandingBurst::BulletLandingBurst()
    : m_speed(0), m_targetPosition(CCPointZero), m_targetType(0), m_splashRadius(0), m_burstArmature(NULL),
      m_burstHit(false) {}

void BulletLandingBurst::update(float dt) {
    checkWatchedArmature();
}

int BulletLandingBurst::getSpeed() {
    return m_speed;
}
void BulletLandingBurst::setSpeed(int speed) {
    m_speed = speed;
}
CCPoint BulletLandingBurst::getTargetPosition() {
    return m_targetPosition;
}
void BulletLandingBurst::setTargetPosition(const CCPoint& point) {
    m_targetPosition = point;
}
int BulletLandingBurst::getTargetType() {
    return m_targetType;
}
void BulletLandingBurst::setTargetType(int type) {
    m_targetType = type;
}
int BulletLandingBurst::getSplashRadius() {
    return m_splashRadius;
}
void BulletLandingBurst::setSplashRadius(int radius) {
    m_splashRadius = radius;
}

void BulletLandingBurst::flyToTargetPosition() {
    runFlight(m_targetPosition, (float)m_speed, callfunc_selector(BulletLandingBurst::explode));
}

void BulletLandingBurst::explode() {
    // Once an armature exists, any further call, from land or from the flight's callback, is
    // ignored, so only one burst ever plays.
    if (m_finished || m_burstArmature)
        return;
    const BurstArt& art = burstArt();
    // Registered right before the creation: a cache purge during the flight must not
    // leave the burst without its data.
    CCArmature* burst = BattleArmature::create(art.folder, art.name);
    burst->setAnchorPoint(ccp(0.5f, 0.5f));
    burst->setScale(art.scale);
    if (art.rotation != 0.0f)
        burst->setRotation(art.rotation);
    if (art.speedScale != 1.0f)
        burst->getAnimation()->setSpeedScale(art.speedScale);
    burst->getAnimation()->playByIndex(0, -1, -1, -1, 10000);
    burst->getAnimation()->setFrameEventCallFunc(this,
                                                 frameEvent_selector(BulletLandingBurst::onExplosionFrameEvent));
    burst->setPosition(ccp(0, 0));
    addChild(burst, 2);
    // Storing the armature here is what blocks repeat calls, and from here on getBurstArmature
    // returns it.
    m_burstArmature = burst;
    if (m_bulletNode)
        m_bulletNode->setVisible(false);
    watchArmature(burst);
}

void BulletLandingBurst::onExplosionFrameEvent(CCBone* bone, const char* eventName, int originFrame,
                                               int currentFrame) {
    if (m_finished || m_burstHit)
        return;
    m_burstHit = true;
    stopWatchingArmature();
    hitTarget();
}

void BulletLandingBurst::onMissedFrameEvent() {
    if (m_finished || m_burstHit)
        return;
    m_burstHit = true;
    hitTarget();
}

void BulletLandingBurst::fadeInBulletNode(float seconds) {
    if (!m_bulletNode)
        return;
    m_bulletNode->setOpacity(0);
    m_bulletNode->runAction(CCFadeIn::create(seconds));
}

void BulletLandingBurst::hitTargetWithSplash(const char* folder, const char* name, float scale, bool markTarget) {
    if (m_finished)
        return;
    // Compared by identity only: the full hit may end the target.
    AttackableInterface* target = m_target;
    if (target && target->isAlive()) {
        target->hurt(calculateAttack(), getAttackType());
        // The armature is shown only if m_target is still set after the hurt; the local copy still
        // keeps the original target out of the splash.
        if (markTarget && m_target)
            m_target->showHitEffect(effectArmature(folder, name, scale));
    }
    // The splash is one extra roll, halved by integer division and shared by every splashed enemy:
    // a roll of 25 gives each of them 12.
    int splash = calculateAttack() / 2;
    CCArray* reached =
        BulletHitHelper::targetsInCircle(m_scene, getPosition(), (float)m_splashRadius, BulletHitHelper::kEnemies);
    CCObject* obj = NULL;
    CCARRAY_FOREACH(reached, obj) {
        AttackableInterface* enemy = static_cast<AttackableInterface*>(obj);
        // The full-hit target is skipped even if it was dead and took nothing.
        if (enemy == target)
            continue;
        enemy->showHitEffect(effectArmature(folder, name, scale));
        enemy->hurt(splash, getAttackType());
    }
    endBullet();
}

void BulletLandingBurst::hitAreaWithEffect(const char* folder, const char* name, float scale,
                                           const CCPoint& position) {
    if (m_finished)
        return;
    CCArray* enemies =
        BulletHitHelper::targetsInCircle(m_scene, getPosition(), (float)m_splashRadius, BulletHitHelper::kEnemies);
    CCObject* obj = NULL;
    CCARRAY_FOREACH(enemies, obj) {
        AttackableInterface* enemy = static_cast<AttackableInterface*>(obj);
        enemy->showStatusEffect(effectArmature(folder, name, scale, position));
        enemy->hurt(calculateAttack(), getAttackType());
        // Each enemy gets a new effect; the base version returns null, so such an enemy is only
        // marked and hurt.
        BulletEffect* effect = createAreaEffect();
        if (!effect)
            continue;
        effect->setTarget(enemy);
        // The effect is handed over only when the target is an Enemy.
        if (Enemy* e = dynamic_cast<Enemy*>(enemy))
            e->addEffect(effect);
    }
    // Treasures are hurt only after all enemies, each with its own roll, and get no armature or
    // effect.
    hurtEach(BulletHitHelper::targetsInCircle(m_scene, getPosition(), (float)m_splashRadius,
                                              BulletHitHelper::kTreasures));
    endBullet();
}

BulletEffect* BulletLandingBurst::createAreaEffect() {
    return NULL;
}

// This does not end the bullet; callers such as hitInSplash call endBullet themselves.
void BulletLandingBurst::hurtEach(CCArray* targets) {
    CCObject* obj = NULL;
    CCARRAY_FOREACH(targets, obj) {
        static_cast<AttackableInterface*>(obj)->hurt(calculateAttack(), getAttackType());
    }
}
