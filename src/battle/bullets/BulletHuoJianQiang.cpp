/*
 * A stone bullet. Init loads a picture whose path comes from the bullet type, scales it by 1.5,
 * centres it and plays the throw sound. A living target gets a fire armature raised 30 points and
 * one damage roll.
 */
#include "BulletHuoJianQiang.h"

#include <cstdio>

#include "AttackableInterface.h"

USING_NS_CC;

BulletHuoJianQiang* BulletHuoJianQiang::create(int bulletType, int level) {
    BulletHuoJianQiang* bullet = new BulletHuoJianQiang();
    if (bullet->init(bulletType, level)) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return NULL;
}

bool BulletHuoJianQiang::init(int bulletType, int level) {
    if (!Bullet::init())
        return false;
    m_bulletType = bulletType;
    m_level = level;
    m_speed = 1000;
    char file[64];
    // snprintf cuts the path to 63 characters; type 1011, for example, gives
    // texture/bullet/1011/PicTTrebu0.png.
    snprintf(file, sizeof(file), "texture/bullet/%d/PicTTrebu0.png", bulletType);
    CCSprite* stone = CCSprite::create(file);
    setBulletNode(stone);
    stone->setScale(1.5f);
    stone->setPosition(ccp(0, 0));
    addChild(stone);
    // At the start of the throw, also when the stone is never launched.
    playSound("music/tower/toushi.mp3");
    return true;
}

void BulletHuoJianQiang::hitLivingTarget() {
    m_target->showHitEffect(effectArmature("texture/bullet/1011", "AnimTTrebuFire", 1.3f, ccp(0, 30)));
    m_target->hurt(calculateAttack(), getAttackType());
}
