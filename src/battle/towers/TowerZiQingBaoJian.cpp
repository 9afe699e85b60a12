/*
 * Registers tower type 108, which never turns. init sets five swords; each interval with a target
 * creates that many beams, fans them out from the body's rotation and adds them to the scene's top
 * bullets.
 */
#include "TowerZiQingBaoJian.h"

#include "BulletZiQingBaoJian.h"
#include "GameScene.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
const TowerArt kZiQingBaoJianArt = {"AnimTX", "PicTX%d_1.png", 2.5f, true, 0.5f, 0.5f, true, NULL, 0.0f};
// Degrees between swords: five swords span 5 × 72 = 360, an even full circle, and a sixth would
// lie on the first.
const float kSwordStep = 72.0f;
} // namespace

TS_REGISTER_TOWER(TowerCreatorZiQingBaoJian, TowerZiQingBaoJian, 108)

TowerZiQingBaoJian::TowerZiQingBaoJian()
    : TowerNoTurn<TowerCommonShape>(kZiQingBaoJianArt), m_swordCount(0) {}

bool TowerZiQingBaoJian::init() {
    if (!TowerCommonShape::init())
        return false;
    m_swordCount = 5;
    return true;
}

int TowerZiQingBaoJian::getSwordCount() {
    return m_swordCount;
}
void TowerZiQingBaoJian::setSwordCount(int count) {
    m_swordCount = count;
}

void TowerZiQingBaoJian::attack(float dt) {
    (void)dt;
    if (!(m_attackTimer > m_attackInterval) || !m_target)
        return;
    playFiringArmature();
    CCArray* swords = CCArray::create();
    for (int i = 0; i < m_swordCount; ++i) {
        BulletZiQingBaoJian* sword = BulletZiQingBaoJian::create();
        if (!sword)
            continue;
        armBullet(sword);
        sword->startBeam();
        swords->addObject(sword);
    }
    // The fan starts at the body's rotation, or at 0 without a sprite. With a body at 30, the
    // swords point at 30, 102, 174, 246 and 318.
    float r = m_towerSprite ? m_towerSprite->getRotation() : 0.0f;
    for (unsigned int j = 0; j < swords->count(); ++j) {
        BulletZiQingBaoJian* sword = static_cast<BulletZiQingBaoJian*>(swords->objectAtIndex(j));
        sword->setRotation(r + kSwordStep * (float)j);
        if (m_scene)
            m_scene->addTopBullet(sword);
    }
    swords->removeAllObjects();
    m_attackTimer = 0.0f;
}
