/*
 * Registers tower type 111. When the timer passes the interval and a target exists, it plays the
 * firing armature and sends one fire burst through the common point-flight path.
 */
#include "TowerLianDanLu.h"

#include "BulletLianDanLu.h"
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
    shootPointFlight(BulletLianDanLu::create(), NULL, true);
}
