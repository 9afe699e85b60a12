/*
 * Registers tower type 113. Once the attack timer passes the interval with a target set, it plays
 * the firing armature and sends one bolt at the level-based point-flight speed.
 */
#include "TowerLeiGongChui.h"

#include "BulletLeiGongChui.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
const TowerArt kLeiGongChuiArt = {"AnimTGun", "PicTGun%d_1.png", 2.2f, true, 0.5f, 0.5f, true, NULL, 0.0f};
} // namespace

TS_REGISTER_TOWER(TowerCreatorLeiGongChui, TowerLeiGongChui, 113)

TowerLeiGongChui::TowerLeiGongChui() : TowerCommonShape(kLeiGongChuiArt) {}

void TowerLeiGongChui::attack(float dt) {
    if (!(m_attackTimer > m_attackInterval) || !m_target)
        return;
    playFiringArmature();
    shootPointFlight(BulletLeiGongChui::create(), pointFlightSpeed, false);
}
