/*
 * Registers tower 105. Each shot plays the firing armature and then sends a point-flight bullet.
 */
#include "TowerHuangJinSheng.h"

#include "BulletHuangJinSheng.h"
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
    // With no speed table the bullet keeps its own speed, and true hides it.
    shootPointFlight(BulletHuangJinSheng::create(m_towerType, m_level), NULL, true);
}
