/*
 * Registers tower 109 as a burst thrower built from the art row and table below; at level 2, for
 * example, it throws at speed 2000 with burst radius 120.
 */
#include "TowerFengHuoLun.h"

#include "BulletFengHuoLun.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
const TowerArt kArt = {"AnimTWallet", "PicTWallet%d_1.png", 2.5f, true, 0.6f, 0.5f, true, NULL, 0.0f};
const BurstStats kStats = {{1800, 2000, 2400}, {100, 120, 160}};
} // namespace

TS_REGISTER_TOWER(TowerCreatorFengHuoLun, TowerFengHuoLun, 109)

TowerFengHuoLun::TowerFengHuoLun() : TowerBurstThrower(kArt, kStats) {}

BulletLandingBurst* TowerFengHuoLun::createBurstBullet() {
    return BulletFengHuoLun::create();
}
