/*
 * Registers tower type 110. Each interval with a target, it creates a pulse for its type and
 * level, sizes it to the attack radius, sets the level's stun chance, starts its delay and adds it
 * to the scene's top bullets.
 */
#include "TowerYueYaChan.h"

#include "BulletYueYaChan.h"
#include "GameScene.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
const TowerArt kYueYaChanArt = {
    "AnimTElector", "PicTElector%d_1.png", 2.0f, true, 0.55f, 0.5f, true, NULL, 0.0f};
} // namespace

TS_REGISTER_TOWER(TowerCreatorYueYaChan, TowerYueYaChan, 110)

TowerYueYaChan::TowerYueYaChan() : TowerCommonShape(kYueYaChanArt) {}

void TowerYueYaChan::attack(float dt) {
    (void)dt;
    if (!(m_attackTimer > m_attackInterval) || !m_target)
        return;
    playFiringArmature();
    BulletYueYaChan* pulse = BulletYueYaChan::create(m_towerType, m_level);
    if (!pulse)
        return;
    armBullet(pulse);
    pulse->setRadius(getAttackRadius());
    pulse->setStunChance(BulletYueYaChan::stunChanceForLevel(m_level));
    pulse->startDelay();
    if (m_scene)
        m_scene->addTopBullet(pulse);
    m_attackTimer = 0.0f;
}
