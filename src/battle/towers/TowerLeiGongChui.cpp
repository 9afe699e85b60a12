#include "TowerLeiGongChui.h"

#include "AttackableInterface.h"
#include "BulletLeiGongChui.h"
#include "GameScene.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
const TowerArt kLeiGongChuiArt = {"AnimTGun", "PicTGun%d_1.png", 2.2f, true, 0.5f, 0.5f, true, NULL, 0.0f};
} // namespace

TS_REGISTER_TOWER(TowerCreatorLeiGongChui, TowerLeiGongChui, 113)

TowerLeiGongChui::TowerLeiGongChui() : TowerCommonShape(kLeiGongChuiArt) {}

int TowerLeiGongChui::bulletSpeedForLevel(int level) {
    return level >= 3 ? 2000 : (level == 2 ? 1500 : 1000);
}

void TowerLeiGongChui::attack(float dt) {
    if (!(m_attackTimer > m_attackInterval) || !m_target)
        return;
    playFiringArmature();
    BulletLeiGongChui* bullet = BulletLeiGongChui::create();
    if (!bullet)
        return;
    armBullet(bullet);
    bullet->setSpeed(bulletSpeedForLevel(bullet->getLevel()));
    if (m_towerSprite)
        bullet->setRotation(m_towerSprite->getRotation());
    bullet->flyTo(m_target->getPosition());
    if (m_scene)
        m_scene->addBullet(bullet);
    m_attackTimer = 0.0f;
}
