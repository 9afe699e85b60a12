/*
 * Registers tower type 118, drawn as one unturned picture from the sun sheet. Each interval it
 * creates a pulse sized to the tower's attack radius, starts it and hands it to the scene.
 */
#include "TowerLingLongBaoTa.h"

#include "BulletLingLongBaoTa.h"
#include "GameScene.h"
#include "TowerFactory.h"

USING_NS_CC;

TS_REGISTER_TOWER(TowerCreatorLingLongBaoTa, TowerLingLongBaoTa, 118)

void TowerLingLongBaoTa::createDisplay() {
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("texture/tower/TSun-hd.plist");
    CCSprite* body = CCSprite::createWithSpriteFrameName("Sun01.png");
    body->setPosition(ccp(0, 0));
    addChild(body);
    setTowerSprite(body);
}

void TowerLingLongBaoTa::showUpgrade() {
    levelUpStandard();
    Tower::showUpgrade();
}

void TowerLingLongBaoTa::attack(float dt) {
    (void)dt;
    if (!(m_attackTimer > m_attackInterval))
        return;
    BulletLingLongBaoTa* pulse = BulletLingLongBaoTa::create();
    if (!pulse)
        return;
    armBullet(pulse);
    // The target only decides whether the tower pulses.
    pulse->setTarget(NULL);
    pulse->setRadius(getAttackRadius());
    pulse->startPulse();
    if (m_scene)
        m_scene->addBullet(pulse);
    // This is reached only when a pulse was made. A failed create returns with the timer still
    // past the interval, so the next frame tries again.
    m_attackTimer = 0.0f;
}
