/*
 * Registers tower type 117 as a burst thrower with the same stats values as tower 116. It differs
 * only in its art and in creating its own bottle bullet for the thrower.
 */
#include "TowerYinYangErQiPing.h"

#include "BulletYinYangErQiPing.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
const TowerArt kArt = {"AnimTCBW", "PicTCBW%d_1.png", 2.5f, true, 0.5f, 0.5f, true, NULL, 0.0f};
const BurstStats kStats = {{1500, 1800, 2000}, {120, 180, 220}};
} // namespace

TS_REGISTER_TOWER(TowerCreatorYinYangErQiPing, TowerYinYangErQiPing, 117)

TowerYinYangErQiPing::TowerYinYangErQiPing() : TowerBurstThrower(kArt, kStats) {}

BulletLandingBurst* TowerYinYangErQiPing::createBurstBullet() {
    return BulletYinYangErQiPing::create();
}
