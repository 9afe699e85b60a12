/*
 * An invisible point-flight bullet. Init stores the type and level, sets speed 1000 and an effect
 * value of 0.5, adds an empty sprite as the display node and plays the drum sound. On a living
 * target it shows the electricity armature and the dizzy armature at the blood bar, deals one
 * damage roll, and then appends a stun whose length depends on the level.
 */
#include "BulletHuangJinSheng.h"

#include "AttackableInterface.h"
#include "BulletEffectDizzy.h"

USING_NS_CC;

BulletHuangJinSheng::BulletHuangJinSheng() : m_effectValue(0.0f) {}

BulletHuangJinSheng* BulletHuangJinSheng::create(int bulletType, int level) {
    BulletHuangJinSheng* bullet = new BulletHuangJinSheng();
    if (bullet->init(bulletType, level)) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return NULL;
}

bool BulletHuangJinSheng::init(int bulletType, int level) {
    if (!Bullet::init())
        return false;
    m_bulletType = bulletType;
    m_level = level;
    m_speed = 1000;
    m_effectValue = 0.5f;
    CCSprite* empty = CCSprite::create();
    setBulletNode(empty);
    empty->setPosition(ccp(0, 0));
    addChild(empty);
    playSound("music/tower/bolanggu.mp3");
    return true;
}

float BulletHuangJinSheng::getEffectValue() {
    return m_effectValue;
}
void BulletHuangJinSheng::setEffectValue(float value) {
    m_effectValue = value;
}

// Level 1 gives 0.5 s, level 2 gives 0.7 s, and level 3 or higher gives 0.9 s; zero, negative and
// any other level below 2 fall through to 0.5 s.
float BulletHuangJinSheng::stunDurationForLevel(int level) {
    if (level >= 3)
        return 0.9f;
    if (level == 2)
        return 0.7f;
    return 0.5f;
}

void BulletHuangJinSheng::hitLivingTarget() {
    m_target->showHitEffect(effectArmature("texture/bullet/1051", "AnimTDrumTXElectricity", 2.0f));
    m_target->showStatusEffect(
        effectArmature("texture/Effect", "AnimTDrumTXDizzy", 2.0f, m_target->getBloodBarPosition()));
    m_target->hurt(calculateAttack(), getAttackType());

    // Every stun is appended next to a held one.
    appendUntypedToEnemy(BulletEffectDizzy::create(), stunDurationForLevel(m_level), BulletEffect::kDizzy);
}
