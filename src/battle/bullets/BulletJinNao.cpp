/*
 * A shell that bursts where it lands. Init sets speed 500 and a double-scale sprite that fades in
 * over 0.1 s, then plays the sound. The burst art is the fixed cannon armature. hitTarget runs the
 * base area routine with the slow armature shifted 5 left, and each enemy reached gets a new slow
 * from createAreaEffect.
 */
#include "BulletJinNao.h"

#include "BulletEffectLoseSpeed.h"

USING_NS_CC;

namespace {
// The fields follow BurstArt order. Because rotation is 0 and speed scale is 1, explode skips both
// changes for this art.
const BurstArt kCannonBurst = {"texture/bullet/1121", "AnimECannon", 3.0f, 0.0f, 1.0f};
} // namespace

BulletJinNao* BulletJinNao::create(int bulletType, int level) {
    BulletJinNao* bullet = new BulletJinNao();
    if (bullet->init(bulletType, level)) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return NULL;
}

bool BulletJinNao::init(int bulletType, int level) {
    if (!Bullet::init())
        return false;
    m_speed = 500;
    m_bulletType = bulletType;
    m_level = level;
    CCSprite* shell = CCSprite::create("texture/bullet/1121/bullet.png");
    setBulletNode(shell);
    shell->setScale(2.0f);
    shell->setPosition(ccp(0, 0));
    addChild(shell);
    fadeInBulletNode(0.1f);
    playSound("music/tower/bolanggu.mp3");
    return true;
}

const BurstArt& BulletJinNao::burstArt() const {
    return kCannonBurst;
}

float BulletJinNao::slowFactorForLevel(int level) {
    if (level >= 3)
        return 0.5f;
    if (level == 2)
        return 0.7f;
    return 0.8f;
}

void BulletJinNao::hitTarget() {
    hitAreaWithEffect("texture/Effect", "AnimTSlow", 3.0f, ccp(-5, 0));
}

BulletEffect* BulletJinNao::createAreaEffect() {
    BulletEffectLoseSpeed* slow = BulletEffectLoseSpeed::create();
    // If creation fails, null is returned and the base routine only hurts and marks that enemy.
    if (!slow)
        return NULL;
    slow->setGameScene(m_scene);
    slow->setDuration(3.0f);
    slow->setEffectType(BulletEffect::kLoseSpeed);
    slow->setSpeedFactor(slowFactorForLevel(m_level));
    return slow;
}
