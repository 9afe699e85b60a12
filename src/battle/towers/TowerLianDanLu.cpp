#include "TowerLianDanLu.h"

#include "AttackableInterface.h"
#include "BulletLianDanLu.h"
#include "GameScene.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
const TowerArt kLianDanLuArt = {"AnimTShotgun", "PicTShotgun%d_1.png", 1.8f, false, 0.5f, 0.5f, true, NULL, 0.0f};
} // namespace

TS_REGISTER_TOWER(TowerCreatorLianDanLu, TowerLianDanLu, 111)

TowerLianDanLu::TowerLianDanLu() : TowerCommonShape(kLianDanLuArt) {}

void TowerLianDanLu::attack(float dt) {
    if (!(m_attackTimer > m_attackInterval) || !m_target)
        return;
    playFiringArmature();
    BulletLianDanLu* bullet = BulletLianDanLu::create();
    if (!bullet)
        return;
    armBullet(bullet);
    if (m_towerSprite)
        bullet->setRotation(m_towerSprite->getRotation());
    bullet->flyTo(m_target->getPosition());
    bullet->setVisible(false);
    if (m_scene)
        m_scene->addBullet(bullet);
    m_attackTimer = 0.0f;
}
