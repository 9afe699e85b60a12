#include "TowerYuJingPing.h"

#include "AttackableInterface.h"
#include "BulletYuJingPing.h"
#include "GameScene.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
const TowerArt kYuJingPingArt = {"AnimTGlue", "PicTGlue%d_1.png", 1.8f, false, 0.5f, 0.5f,
                                 true,        "PicTGlue0.png",    2.0f};
} // namespace

TS_REGISTER_TOWER(TowerCreatorYuJingPing, TowerYuJingPing, 102)

TowerYuJingPing::TowerYuJingPing() : TowerCommonShape(kYuJingPingArt) {}

void TowerYuJingPing::attack(float dt) {
    if (!(m_attackTimer > m_attackInterval))
        return;
    if (!m_target)
        return;
    playFiringArmature();
    BulletYuJingPing* bullet = BulletYuJingPing::create(m_towerType, m_level);
    if (!bullet)
        return;
    armBullet(bullet);
    int level = bullet->getLevel();
    bullet->setSpeed(level >= 3 ? 2000 : (level == 2 ? 1500 : 1000));
    if (m_towerSprite)
        bullet->setRotation(m_towerSprite->getRotation());
    bullet->flyTo(m_target->getPosition());
    if (m_scene)
        m_scene->addBullet(bullet);
    m_attackTimer = 0.0f;
}
