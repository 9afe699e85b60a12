/*
 * Glue bullet on the point-flight base: init sets the type, level, a speed of 1000, the blob
 * sprite and the sound. On a living target, hitLivingTarget shows blast and glue armatures, hurts
 * the target, and then, for an enemy only, appends a 3 s slow whose factor comes from
 * slowFactorForLevel.
 */
#include "BulletYuJingPing.h"

#include "AttackableInterface.h"
#include "BulletEffectLoseSpeed.h"

USING_NS_CC;

BulletYuJingPing* BulletYuJingPing::create(int bulletType, int level) {
    BulletYuJingPing* bullet = new BulletYuJingPing();
    if (bullet->init(bulletType, level)) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return NULL;
}

bool BulletYuJingPing::init(int bulletType, int level) {
    if (!Bullet::init())
        return false;
    m_bulletType = bulletType;
    m_level = level;
    m_speed = 1000;
    CCSprite* blob = CCSprite::create("texture/bullet/1021/PicTGlueBlasting0.png");
    setBulletNode(blob);
    blob->setPosition(ccp(0, 0));
    addChild(blob);
    playSound("music/tower/jiaoshui.mp3");
    return true;
}

// Level 1 or below gives 0.8 and level 3 or above gives 0.4; a lower factor is a stronger slow.
float BulletYuJingPing::slowFactorForLevel(int level) {
    if (level >= 3)
        return 0.4f;
    if (level == 2)
        return 0.6f;
    return 0.8f;
}

void BulletYuJingPing::hitLivingTarget() {
    m_target->showHitEffect(effectArmature("texture/bullet/1021", "AnimTGlueBlasting", 2.0f));
    m_target->showStatusEffect(effectArmature("texture/Effect", "AnimTGlueTX", 2.0f, ccp(-10, 0)));
    m_target->hurt(calculateAttack(), getAttackType());

    // Each shot's slow is appended next to any held one.
    BulletEffectLoseSpeed* slow = BulletEffectLoseSpeed::create();
    // The factor is set only after the append succeeds. On a treasure, or when create fails, the
    // slow is never attached or configured.
    if (appendUntypedToEnemy(slow, 3.0f, BulletEffect::kLoseSpeed))
        slow->setSpeedFactor(slowFactorForLevel(m_level));
}
