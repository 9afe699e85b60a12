/*
 * A bell that bursts where it lands. Init sets speed 500, target type 1, splash radius 100, and
 * the burst art and display sprite of its level. land and the landing frame event forward to the
 * base's explode and onExplosionFrameEvent, whose area routine here, hitTarget, hurts every target
 * in the circle once and ends the bullet.
 */
#include "BulletJinGangZhuo.h"

#include <cstdio>

#include "BulletHitHelper.h"

USING_NS_CC;

BulletJinGangZhuo* BulletJinGangZhuo::create(int bulletType, int level) {
    BulletJinGangZhuo* bullet = new BulletJinGangZhuo();
    if (bullet->init(bulletType, level)) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return NULL;
}

bool BulletJinGangZhuo::init(int bulletType, int level) {
    if (!Bullet::init())
        return false;
    m_bulletType = bulletType;
    m_level = level;
    m_speed = 500;
    m_targetType = 1;
    m_splashRadius = 100;
    // The landing animation of the level.
    snprintf(m_artName, sizeof(m_artName), "AnimEPlan%d", level);
    m_art.folder = "texture/bullet/1041";
    m_art.name = m_artName;
    m_art.scale = 4.0f;
    m_art.rotation = 90.0f;
    m_art.speedScale = 2.0f;

    char name[64];
    snprintf(name, sizeof(name), "texture/bullet/%d/AnimEPlan%d0.plist", bulletType, level);
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(name);
    snprintf(name, sizeof(name), "PicEPlan%d_1.png", level);
    CCSprite* bell = CCSprite::createWithSpriteFrameName(name);
    setBulletNode(bell);
    bell->setPosition(ccp(0, 0));
    bell->setRotation(90.0f);
    bell->setScale(2.0f);
    addChild(bell);
    playSound("music/tower/toushi.mp3");
    return true;
}

const BurstArt& BulletJinGangZhuo::burstArt() const {
    return m_art;
}

void BulletJinGangZhuo::land() {
    explode();
}

void BulletJinGangZhuo::onLandFrameEvent(CCBone* bone, const char* eventName, int originFrame, int currentFrame) {
    onExplosionFrameEvent(bone, eventName, originFrame, currentFrame);
}

void BulletJinGangZhuo::hitTarget() {
    hitInSplash();
}

void BulletJinGangZhuo::hitInSplash() {
    // A finished bullet returns at once, so a late call neither hurts again nor ends twice.
    if (m_finished)
        return;
    // The circle is centred on where the bell now stands, not on the target, and both lists are
    // searched.
    CCArray* reached = BulletHitHelper::targetsInCircle(m_scene, getPosition(), (float)m_splashRadius);
    hurtEach(reached);
    endBullet();
}
