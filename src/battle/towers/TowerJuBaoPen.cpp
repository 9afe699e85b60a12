/*
 * Registers tower type 115. Once the attack timer passes the interval and a target exists, it
 * plays the firing armature and sends one shot through the common point-flight path at a fixed
 * speed.
 */
#include "TowerJuBaoPen.h"

#include "BulletJuBaoPen.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
const TowerArt kJuBaoPenArt = {"AnimTPistol", "PicTPistol%d_1.png", 2.2f, true, 0.78f, 0.5f, true, NULL, 0.0f};
// The same speed at every level.
int shotSpeed(int) {
    return 2000;
}
} // namespace

TS_REGISTER_TOWER(TowerCreatorJuBaoPen, TowerJuBaoPen, 115)

TowerJuBaoPen::TowerJuBaoPen() : TowerCommonShape(kJuBaoPenArt) {}

void TowerJuBaoPen::attack(float dt) {
    if (!(m_attackTimer > m_attackInterval) || !m_target)
        return;
    playFiringArmature();
    shootPointFlight(BulletJuBaoPen::create(), shotSpeed, false);
}
