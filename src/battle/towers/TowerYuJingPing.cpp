/*
 * Registers tower type 102. Each interval with a target, it plays the firing armature and sends
 * one glue blob, built for this tower type and level, at the level-based point-flight speed.
 */
#include "TowerYuJingPing.h"

#include "BulletYuJingPing.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
const TowerArt kYuJingPingArt = {"AnimTGlue", "PicTGlue%d_1.png", 1.8f, false, 0.5f, 0.5f,
                                 true,        "PicTGlue0.png",    2.0f};
} // namespace

TS_REGISTER_TOWER(TowerCreatorYuJingPing, TowerYuJingPing, 102)

TowerYuJingPing::TowerYuJingPing() : TowerCommonShape(kYuJingPingArt) {}

void TowerYuJingPing::attack(float dt) {
    if (!(m_attackTimer > m_attackInterval) || !m_target)
        return;
    playFiringArmature();
    shootPointFlight(BulletYuJingPing::create(m_towerType, m_level), pointFlightSpeed, false);
}
