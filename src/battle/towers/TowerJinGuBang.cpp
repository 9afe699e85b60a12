/*
 * Tower 103 fires a beam bullet. The bullet is armed, turned to the body's aim, started with
 * startBeam and put into the upper bullet layer; unlike a point flight, it is not sent to the
 * target's position.
 */
#include "TowerJinGuBang.h"

#include "BulletJinGuBang.h"
#include "GameScene.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
const TowerArt kJinGuBangArt = {
    "AnimTLaserGun", "PicTLaserGun%d_1.png", 2.5f, true, 0.5f, 0.5f, true, NULL, 0.0f};
} // namespace

TS_REGISTER_TOWER(TowerCreatorJinGuBang, TowerJinGuBang, 103)

TowerJinGuBang::TowerJinGuBang() : TowerCommonShape(kJinGuBangArt) {}

void TowerJinGuBang::attack(float dt) {
    (void)dt;
    if (!(m_attackTimer > m_attackInterval) || !m_target)
        return;
    playFiringArmature();
    BulletJinGuBang* bullet = BulletJinGuBang::create(m_towerType, m_level);
    if (!bullet)
        return;
    armBullet(bullet);
    if (m_towerSprite)
        bullet->setRotation(m_towerSprite->getRotation());
    bullet->startBeam();
    if (m_scene)
        m_scene->addTopBullet(bullet);
    m_attackTimer = 0.0f;
}
