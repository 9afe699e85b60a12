/*
 * A visible bolt built with no type or level. Init shows the bullet picture turned 90 degrees at
 * double scale, centred on the bullet, and plays the sound. A living target gets the gun armature
 * at scale 2.5 and one damage roll.
 */
#include "BulletLeiGongChui.h"

#include "AttackableInterface.h"

USING_NS_CC;

BulletLeiGongChui* BulletLeiGongChui::create() {
    BulletLeiGongChui* bullet = new BulletLeiGongChui();
    if (bullet->init()) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return NULL;
}

bool BulletLeiGongChui::init() {
    if (!Bullet::init())
        return false;
    CCSprite* bolt = CCSprite::create("texture/bullet/1131/bullet.png");
    setBulletNode(bolt);
    bolt->setRotation(90.0f);
    bolt->setScale(2.0f);
    bolt->setAnchorPoint(ccp(0.5f, 0.5f));
    bolt->setPosition(ccp(0, 0));
    addChild(bolt);
    playSound("music/tower/jiaoshui.mp3");
    return true;
}

void BulletLeiGongChui::hitLivingTarget() {
    m_target->showHitEffect(effectArmature("texture/bullet/1131", "AnimEGun", 2.5f));
    m_target->hurt(calculateAttack(), getAttackType());
}
