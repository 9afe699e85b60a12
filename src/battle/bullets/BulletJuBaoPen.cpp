/*
 * A shot built with no type or level. Init gives it an empty sprite and plays the sound. A living
 * target gets the pistol armature at scale 2 and one damage roll.
 */
#include "BulletJuBaoPen.h"

#include "AttackableInterface.h"

USING_NS_CC;

BulletJuBaoPen* BulletJuBaoPen::create() {
    BulletJuBaoPen* bullet = new BulletJuBaoPen();
    if (bullet->init()) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return NULL;
}

bool BulletJuBaoPen::init() {
    if (!Bullet::init())
        return false;
    // Nothing to see in flight: only the impact shows.
    CCSprite* empty = CCSprite::create();
    setBulletNode(empty);
    empty->setPosition(ccp(0, 0));
    addChild(empty);
    playSound("music/tower/jiaoshui.mp3");
    return true;
}

void BulletJuBaoPen::hitLivingTarget() {
    m_target->showHitEffect(effectArmature("texture/bullet/1151", "AnimEPistol", 2.0f));
    m_target->hurt(calculateAttack(), getAttackType());
}
