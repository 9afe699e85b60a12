/*
 * Tower 101 splits a throw in two. attack arms a stone and keeps it retained in m_pendingBullet,
 * and the firing armature's frame event launches it and resets the timer. onTargetRemoved clears
 * the waiting stone's target, so the launch skips a removed enemy. The destructor releases a stone
 * that is still waiting.
 */
#include "TowerHuoJianQiang.h"

#include "AttackableInterface.h"
#include "BulletHuoJianQiang.h"
#include "GameScene.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
const TowerArt kHuoJianQiangArt = {"AnimTTrebu", "PicTTrebu%d_8.png", 1.8f, true, 0.4f, 0.5f, true, NULL, 0.0f};
} // namespace

TS_REGISTER_TOWER(TowerCreatorHuoJianQiang, TowerHuoJianQiang, 101)

TowerHuoJianQiang::TowerHuoJianQiang() : TowerCommonShape(kHuoJianQiangArt), m_pendingBullet(NULL) {}

TowerHuoJianQiang::~TowerHuoJianQiang() {
    CC_SAFE_RELEASE(m_pendingBullet);
}

void TowerHuoJianQiang::setPendingBullet(BulletHuoJianQiang* bullet) {
    // Leaving out the same-pointer case means a release can never free the object about to be
    // kept.
    if (bullet == m_pendingBullet)
        return;
    CC_SAFE_RETAIN(bullet);
    CC_SAFE_RELEASE(m_pendingBullet);
    m_pendingBullet = bullet;
}

void TowerHuoJianQiang::attack(float dt) {
    if (!(m_attackTimer > m_attackInterval) || !m_target)
        return;
    // While the throw animation runs, the timer stays past the interval, so this check is what
    // limits the tower to one throw per animation.
    if (isFiringArmaturePlaying())
        return;
    playFiringArmature();
    BulletHuoJianQiang* bullet = BulletHuoJianQiang::create(m_towerType, m_level);
    // A stone left from a throw that never reached its event (an upgrade replaced the
    // armature) is dropped here.
    setPendingBullet(bullet);
    // By this point any older pending stone has already been released by setPendingBullet.
    if (!bullet)
        return;
    armBullet(bullet);
    bullet->setSpeed(pointFlightSpeed(bullet->getLevel()));
    if (m_towerSprite)
        bullet->setRotation(m_towerSprite->getRotation());
}

void TowerHuoJianQiang::onAttackFrameEvent(CCBone* bone, const char* eventName, int originFrame,
                                           int currentFrame) {
    TowerCommonShape::onAttackFrameEvent(bone, eventName, originFrame, currentFrame);
    if (!m_pendingBullet)
        return;
    m_attackTimer = 0.0f;
    // Keep the stone alive through the hand-over, then forget it.
    BulletHuoJianQiang* bullet = m_pendingBullet;
    bullet->retain();
    setPendingBullet(NULL);
    AttackableInterface* target = bullet->getTarget();
    // A sold tower throws nothing more.
    if (!m_leaving && target && target->getHp() > 0) {
        bullet->flyTo(target->getPosition());
        if (m_scene)
            m_scene->addTopBullet(bullet);
    }
    // Balances the retain above; after this the tower holds no reference to the stone.
    bullet->release();
}

void TowerHuoJianQiang::onTargetRemoved(AttackableInterface* t) {
    TowerCommonShape::onTargetRemoved(t);
    // Only the waiting stone's target is cleared when it matches, so its frame event finds no
    // target and throws nothing.
    if (t && m_pendingBullet && m_pendingBullet->getTarget() == t)
        m_pendingBullet->clearTarget();
}
