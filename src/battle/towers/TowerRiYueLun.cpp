/*
 * Registers tower type 116 as a burst thrower with its own art and per-level stats. Its only
 * tower-specific step is creating the flask bullet the thrower launches.
 */
#include "TowerRiYueLun.h"

#include "BulletRiYueLun.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
const TowerArt kArt = {"AnimTDrug", "PicTDrug%d_1.png", 2.5f, true, 0.5f, 0.5f, true, NULL, 0.0f};
const BurstStats kStats = {{1500, 1800, 2000}, {120, 180, 220}};
} // namespace

TS_REGISTER_TOWER(TowerCreatorRiYueLun, TowerRiYueLun, 116)

TowerRiYueLun::TowerRiYueLun() : TowerBurstThrower(kArt, kStats) {}

BulletLandingBurst* TowerRiYueLun::createBurstBullet() {
    return BulletRiYueLun::create();
}
