/*
 * Shared attack of the bursting family: a subclass supplies only the bullet, and throwBurst arms
 * it, launches it and restarts the timer.
 */
#include "TowerBurstThrower.h"

#include "BulletLandingBurst.h"

USING_NS_CC;

TowerBurstThrower::TowerBurstThrower(const TowerArt& art, const BurstStats& stats)
    : TowerCommonShape(art), m_stats(stats) {}

void TowerBurstThrower::attack(float dt) {
    if (!(m_attackTimer > m_attackInterval) || !m_target)
        return;
    playFiringArmature();
    throwBurst(createBurstBullet(), m_stats);
}
