#include "TowerHuangJinSheng.h"

#include "AttackableInterface.h"
#include "BulletHuangJinSheng.h"
#include "GameScene.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
const TowerArt kHuangJinShengArt = {"AnimTDrum", "PicTDrum%d_1.png", 2.0f, false, 0.5f, 0.5f, true, NULL, 0.0f};
} // namespace

TS_REGISTER_TOWER(TowerCreatorHuangJinSheng, TowerHuangJinSheng, 105)

TowerHuangJinSheng::TowerHuangJinSheng() : TowerCommonShape(kHuangJinShengArt) {}

void TowerHuangJinSheng::attack(float dt) {
    if (!(m_attackTimer > m_attackInterval) || !m_target)
        return;
    playFiringArmature();
    BulletHuangJinSheng* bullet = BulletHuangJinSheng::create(m_towerType, m_level);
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
