/*
 * Mortar-shell bullet on the landing-burst base: init sets a speed of 500, the type, the level and
 * a picture chosen by level, then fades the shell in and plays its sound. The base plays the burst
 * from burstArt, and hitTarget hands the splash to the base's hitTargetWithSplash with the mortar
 * armature.
 */
#include "BulletZhaoYaoJing.h"

#include <cstdio>


USING_NS_CC;

namespace {
// The burst armature's folder and name, then a scale of 4.0 and two more values, which are passed
// to the base as given.
const BurstArt kMortarBurst = {"texture/bullet/1071", "AnimEMortar", 4.0f, 0.0f, 1.0f};
} // namespace

BulletZhaoYaoJing* BulletZhaoYaoJing::create(int bulletType, int level) {
    BulletZhaoYaoJing* bullet = new BulletZhaoYaoJing();
    if (bullet->init(bulletType, level)) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return NULL;
}

bool BulletZhaoYaoJing::init(int bulletType, int level) {
    if (!Bullet::init())
        return false;
    m_speed = 500;
    m_bulletType = bulletType;
    m_level = level;
    char file[64];
    // The level picks the picture: level 2 gives bullet2.png. The 64-byte buffer fits the path
    // with any int level.
    snprintf(file, sizeof(file), "texture/bullet/1071/bullet%d.png", level);
    CCSprite* shell = CCSprite::create(file);
    setBulletNode(shell);
    shell->setScale(2.0f);
    shell->setRotation(90.0f);
    shell->setPosition(ccp(0, 0));
    addChild(shell);
    fadeInBulletNode(0.05f);
    playSound("music/tower/jiaoshui.mp3");
    return true;
}

const BurstArt& BulletZhaoYaoJing::burstArt() const {
    return kMortarBurst;
}

void BulletZhaoYaoJing::hitTarget() {
    // The 6.0 is the scale of the target's hit armature; the last argument is passed to the base
    // as given.
    hitTargetWithSplash("texture/bullet/1071", "AnimTMortar", 6.0f, false);
}
