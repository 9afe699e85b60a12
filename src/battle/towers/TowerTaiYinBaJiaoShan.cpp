/*
 * Registers tower type 114, which never turns. Each interval with a target it throws one fan
 * rotated toward the target at the level's speed, with no target set, so the fan keeps that
 * heading.
 */
#include "TowerTaiYinBaJiaoShan.h"

#include <cmath>

#include "AttackableInterface.h"
#include "BulletTaiYinBaJiaoShan.h"
#include "GameScene.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
// No quarter turn: the body and the firing armature stay at rotation 0.
const TowerArt kTaiYinBaJiaoShanArt = {
    "AnimTBoomerang", "PicTBoomerang%d_1.png", 2.2f, true, 0.5f, 0.5f, false, NULL, 0.0f};
} // namespace

TS_REGISTER_TOWER(TowerCreatorTaiYinBaJiaoShan, TowerTaiYinBaJiaoShan, 114)

TowerTaiYinBaJiaoShan::TowerTaiYinBaJiaoShan() : TowerNoTurn<TowerCommonShape>(kTaiYinBaJiaoShanArt) {}

// Level 3 and above gets 1000, exactly 2 gets 800, and any other level, 0 or negative included,
// gets 600.
int TowerTaiYinBaJiaoShan::fanSpeedForLevel(int level) {
    if (level >= 3)
        return 1000;
    if (level == 2)
        return 800;
    return 600;
}

void TowerTaiYinBaJiaoShan::attack(float dt) {
    (void)dt;
    if (!(m_attackTimer > m_attackInterval) || !m_target)
        return;
    playFiringArmature();
    CCPoint from = getPosition();
    CCPoint to = m_target->getPosition();
    // atan2 with the x difference first gives the bearing measured from +y toward +x; 57.29578
    // turns radians into degrees. A target straight to the right gives atan2(dx, 0) = 90.
    float angle = atan2f(to.x - from.x, to.y - from.y) * 57.29578f;
    BulletTaiYinBaJiaoShan* fan = BulletTaiYinBaJiaoShan::create(m_towerType, m_level);
    if (!fan)
        return;
    fan->setRotation(angle);
    armBullet(fan);
    fan->setSpeed(fanSpeedForLevel(m_level));
    // The fan keeps its direction: no target.
    fan->setTarget(NULL);
    if (m_scene)
        m_scene->addTopBullet(fan);
    m_attackTimer = 0.0f;
}
