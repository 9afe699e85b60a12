#include "TowerBurstThrower.h"

#include "AttackableInterface.h"
#include "BulletLandingBurst.h"
#include "GameScene.h"

USING_NS_CC;

TowerBurstThrower::TowerBurstThrower(const TowerArt& art, const BurstStats& stats)
    : TowerCommonShape(art), m_stats(stats) {}

void TowerBurstThrower::attack(float dt) {
    if (!(m_attackTimer > m_attackInterval) || !m_target)
        return;
    playFiringArmature();
    BulletLandingBurst* bullet = createBurstBullet();
    if (!bullet)
        return;
    armBullet(bullet);
    int level = bullet->getLevel();
    int index = level >= 3 ? 2 : (level == 2 ? 1 : 0);
    bullet->setSpeed(m_stats.speed[index]);
    bullet->setSplashRadius(m_stats.radius[index]);
    bullet->setTargetType(m_target->getTargetType());
    if (m_towerSprite)
        bullet->setRotation(m_towerSprite->getRotation());
    bullet->setTargetPosition(m_target->getPosition());
    bullet->flyToTargetPosition();
    if (m_scene)
        m_scene->addTopBullet(bullet);
    m_attackTimer = 0.0f;
}
