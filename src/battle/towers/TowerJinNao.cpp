/*
 * Registers tower 112 as a burst thrower. Its burst radius is 200 at every level, while its speed
 * rises from 1500 to 1800 to 2000.
 */
#include "TowerJinNao.h"

#include "BulletJinNao.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
const TowerArt kArt = {"AnimTCannon", "PicTCannon%d_1.png", 2.0f, true, 0.6f, 0.5f, true, NULL, 0.0f};
const BurstStats kStats = {{1500, 1800, 2000}, {200, 200, 200}};
} // namespace

TS_REGISTER_TOWER(TowerCreatorJinNao, TowerJinNao, 112)

TowerJinNao::TowerJinNao() : TowerBurstThrower(kArt, kStats) {}

BulletLandingBurst* TowerJinNao::createBurstBullet() {
    return BulletJinNao::create(m_towerType, m_level);
}
