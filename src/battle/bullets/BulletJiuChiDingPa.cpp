/*
 * An arrow that flies straight. Each update that makes a successful step tests the box edges
 * against the scene's enemies and then its hittable treasures. The first target met is hurt once
 * and the bullet ends; while nothing is met, the arrow keeps flying.
 */
#include "BulletJiuChiDingPa.h"

#include <cstdio>

#include "AttackableInterface.h"
#include "BulletHitHelper.h"
#include "GameScene.h"

USING_NS_CC;

BulletJiuChiDingPa* BulletJiuChiDingPa::create(int bulletType, int level) {
    BulletJiuChiDingPa* bullet = new BulletJiuChiDingPa();
    if (bullet->init(bulletType, level)) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return NULL;
}

bool BulletJiuChiDingPa::init(int bulletType, int level) {
    if (!Bullet::init())
        return false;
    m_bulletType = bulletType;
    m_speed = 0;
    char file[64];
    // The level only picks the picture; level 2, for example, loads
    // texture/bullet/1061/bullet2.png.
    snprintf(file, sizeof(file), "texture/bullet/1061/bullet%d.png", level);
    CCSprite* arrow = CCSprite::create(file);
    setBulletNode(arrow);
    arrow->setPosition(ccp(0, 0));
    arrow->setAnchorPoint(ccp(0.5f, 0.6f));
    addChild(arrow);
    arrow->setScale(2.0f);
    playSound("music/tower/jiaoshui.mp3");
    return true;
}

void BulletJiuChiDingPa::update(float dt) {
    // A finished bullet, or a step that returns false, skips the hit test for that frame.
    if (m_finished || !stepForward(dt))
        return;
    if (!m_scene)
        return;
    CCPoint a, b, c, d;
    // The edges are taken after the step, so each test uses the arrow's new position.
    sideEdges(1.0f, 5.0f, a, b, c, d);
    AttackableInterface* hit = NULL;
    bool enemy = false;
    CCObject* obj = NULL;
    if (m_scene->getEnemies()) {
        // Enemies are tested in array order with no alive check, and the loop stops at the first
        // hit, so an enemy always wins over a treasure in the same step.
        CCARRAY_FOREACH(m_scene->getEnemies(), obj) {
            AttackableInterface* t = static_cast<AttackableInterface*>(obj);
            if (BulletHitHelper::edgesHit(a, b, c, d, t)) {
                hit = t;
                enemy = true;
                break;
            }
        }
    }
    if (!hit && m_scene->getTreasures()) {
        CCARRAY_FOREACH(m_scene->getTreasures(), obj) {
            AttackableInterface* t = static_cast<AttackableInterface*>(obj);
            // A destroyed treasure is flown over.
            if (BulletHitHelper::isHittableTreasure(t) && BulletHitHelper::edgesHit(a, b, c, d, t)) {
                hit = t;
                break;
            }
        }
    }
    // With no hit, the arrow flies on and is tested again on the next update.
    if (!hit)
        return;
    // Only an enemy shows the bow armature, turned 90 degrees; a treasure just takes the damage.
    if (enemy) {
        CCArmature* effect = effectArmature("texture/bullet/1061", "AnimEBow", 4.0f, ccp(10, -10));
        effect->setRotation(90.0f);
        hit->showHitEffect(effect);
    }
    hit->hurt(calculateAttack(), getAttackType());
    endBullet();
}
