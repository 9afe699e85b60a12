/*
 * Registers tower type 107 as a burst thrower with the mortar art and its own lower stats. The
 * shell it hands the thrower is built for its type and level.
 */
#include "TowerZhaoYaoJing.h"

#include "BulletZhaoYaoJing.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
const TowerArt kArt = {"AnimTMortar", "PicTMortar%d_1.png", 2.2f, true, 0.6f, 0.5f, true, NULL, 0.0f};
const BurstStats kStats = {{1200, 1500, 1800}, {100, 120, 160}};
} // namespace

TS_REGISTER_TOWER(TowerCreatorZhaoYaoJing, TowerZhaoYaoJing, 107)

TowerZhaoYaoJing::TowerZhaoYaoJing() : TowerBurstThrower(kArt, kStats) {}

BulletLandingBurst* TowerZhaoYaoJing::createBurstBullet() {
    return BulletZhaoYaoJing::create(m_towerType, m_level);
}
