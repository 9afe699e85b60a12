/*
 * Tower 106 fires a fan of arrows: one at level 1, three at level 2 and five at level 3. Each
 * arrow is armed, given its level's speed and turned around the body's aim, then released into the
 * upper bullet layer with no target. init sets the first count, and showUpgrade raises it after
 * the common upgrade.
 */
#include "TowerJiuChiDingPa.h"

#include "BulletJiuChiDingPa.h"
#include "GameScene.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
const TowerArt kJiuChiDingPaArt = {"AnimTBow", "PicTBow%d_1.png", 1.8f, true, 0.4f, 0.5f, true, NULL, 0.0f};
} // namespace

// This one creator's name starts with a lower-case letter, as the tower list has it.
TS_REGISTER_TOWER(towerCreatorJiuChiDingPa, TowerJiuChiDingPa, 106)

TowerJiuChiDingPa::TowerJiuChiDingPa() : TowerCommonShape(kJiuChiDingPaArt), m_arrowCount(0) {}

bool TowerJiuChiDingPa::init() {
    if (!TowerCommonShape::init())
        return false;
    // The constructor's 0 becomes 1 here; CREATE_FUNC calls init, so a tower made through create
    // starts with one arrow.
    m_arrowCount = 1;
    return true;
}

int TowerJiuChiDingPa::getArrowCount() {
    return m_arrowCount;
}
void TowerJiuChiDingPa::setArrowCount(int count) {
    m_arrowCount = count;
}

int TowerJiuChiDingPa::arrowSpeedForLevel(int level) {
    if (level >= 3)
        return 1000;
    if (level == 2)
        return 800;
    return 700;
}

void TowerJiuChiDingPa::showUpgrade() {
    // Read before the upgrade: at level 3 no level-up happens, and the count stays at 5.
    bool levelUp = m_level < 3;
    TowerCommonShape::showUpgrade();
    if (levelUp)
        m_arrowCount = m_level == 2 ? 3 : 5;
}

void TowerJiuChiDingPa::attack(float dt) {
    (void)dt;
    if (!(m_attackTimer > m_attackInterval) || !m_target)
        return;
    playFiringArmature();
    CCArray* arrows = CCArray::create();
    for (int i = 0; i < m_arrowCount; ++i) {
        BulletJiuChiDingPa* arrow = BulletJiuChiDingPa::create(m_towerType, m_level);
        // A failed arrow is skipped, so n below can be smaller than m_arrowCount.
        if (!arrow)
            continue;
        armBullet(arrow);
        arrow->setSpeed(arrowSpeedForLevel(arrow->getLevel()));
        arrows->addObject(arrow);
    }
    // Around the body's aim: d = n/2 - 2j for arrow j of n.
    float r = m_towerSprite ? m_towerSprite->getRotation() : 0.0f;
    int n = (int)arrows->count();
    for (int j = 0; j < n; ++j) {
        BulletJiuChiDingPa* arrow = static_cast<BulletJiuChiDingPa*>(arrows->objectAtIndex((unsigned int)j));
        // n / 2 is integer division. With n = 3 at level 2, d is 1, -1 and -3, which gives r+30, r
        // and r-30. With n = 5 at level 3, d is 2, 0, -2, -4 and -6, which gives r+50, r+20, r-10,
        // r-40 and r-70.
        float d = (float)(n / 2 - 2 * j);
        arrow->setAttackFactor(getAttackFactor());
        arrow->setPosition(getPosition());
        // Arrows fly on their own: no target.
        arrow->setTarget(NULL);
        if (m_level == 2) {
            CCLog("--%f---", r + 15.0f * d);
            arrow->setRotation(r + 15.0f * d + 15.0f);
        } else if (m_level >= 3) {
            arrow->setRotation(r + 15.0f * d + 20.0f);
        } else {
            arrow->setRotation(r);
        }
        if (m_scene)
            m_scene->addTopBullet(arrow);
    }
    arrows->removeAllObjects();
    m_attackTimer = 0.0f;
}
