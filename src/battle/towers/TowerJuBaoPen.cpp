#include "TowerJuBaoPen.h"

#include "AttackableInterface.h"
#include "BulletJuBaoPen.h"
#include "GameScene.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
const TowerArt kJuBaoPenArt = {"AnimTPistol", "PicTPistol%d_1.png", 2.2f, true, 0.78f, 0.5f, true, NULL, 0.0f};
const int kShotSpeed = 2000;
} // namespace

TS_REGISTER_TOWER(TowerCreatorJuBaoPen, TowerJuBaoPen, 115)

TowerJuBaoPen::TowerJuBaoPen() : TowerCommonShape(kJuBaoPenArt) {}

void TowerJuBaoPen::attack(float dt) {
    if (!(m_attackTimer > m_attackInterval) || !m_target)
        return;
    playFiringArmature();
    BulletJuBaoPen* bullet = BulletJuBaoPen::create();
    if (!bullet)
        return;
    armBullet(bullet);
    bullet->setSpeed(kShotSpeed);
    if (m_towerSprite)
        bullet->setRotation(m_towerSprite->getRotation());
    bullet->flyTo(m_target->getPosition());
    if (m_scene)
        m_scene->addBullet(bullet);
    m_attackTimer = 0.0f;
}
