/*
 * Boomerang-fan bullet: each frame it moves with the straight-flight step, then tests the sides of
 * an 80 x 80 box against enemies and treasures. Each target is hurt once, because the two retained
 * arrays record what has already been hit. The visible picture is a looping armature child, not
 * the bullet node. The destructor releases both arrays.
 */
#include "BulletTaiYinBaJiaoShan.h"

#include <cstdio>

#include "AttackableInterface.h"
#include "BattleArmature.h"
#include "BulletHitHelper.h"
#include "GameScene.h"

USING_NS_CC;

namespace {
// Used for both halves, so the box is 80 units across and 80 along.
const float kHalfBox = 40.0f;
} // namespace

BulletTaiYinBaJiaoShan::BulletTaiYinBaJiaoShan() : m_hitEnemies(NULL), m_hitTreasures(NULL) {}

BulletTaiYinBaJiaoShan::~BulletTaiYinBaJiaoShan() {
    CC_SAFE_RELEASE(m_hitEnemies);
    CC_SAFE_RELEASE(m_hitTreasures);
}

BulletTaiYinBaJiaoShan* BulletTaiYinBaJiaoShan::create(int bulletType, int level) {
    BulletTaiYinBaJiaoShan* bullet = new BulletTaiYinBaJiaoShan();
    if (bullet->init(bulletType, level)) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return NULL;
}

bool BulletTaiYinBaJiaoShan::init(int bulletType, int level) {
    if (!Bullet::init())
        return false;
    m_bulletType = bulletType;
    m_level = level;
    // Releasing first means a second init replaces the arrays without leaking the old ones.
    CC_SAFE_RELEASE(m_hitEnemies);
    CC_SAFE_RELEASE(m_hitTreasures);
    m_hitEnemies = CCArray::create();
    // CCArray::create autoreleases, so the retain is what keeps the arrays alive past this frame;
    // the destructor balances it.
    m_hitEnemies->retain();
    m_hitTreasures = CCArray::create();
    m_hitTreasures->retain();
    m_speed = 300;
    // The picture is the spinning armature; the bullet node stays off the tree.
    setBulletNode(CCSprite::create());
    char name[32];
    // The level picks the animation, for example AnimTBoomerang2 for level 2; 32 bytes is plenty
    // for any int level.
    snprintf(name, sizeof(name), "AnimTBoomerang%d", level);
    CCArmature* spin = BattleArmature::create("texture/bullet/1141", name);
    spin->setAnchorPoint(ccp(0.5f, 0.5f));
    spin->setScale(1.8f);
    spin->getAnimation()->playByIndex(0, -1, -1, -1, 10000);
    spin->getAnimation()->setSpeedScale(2.0f);
    spin->setPosition(ccp(0, 0));
    addChild(spin, 2);
    playSound("music/tower/jiaoshui.mp3");
    return true;
}

void BulletTaiYinBaJiaoShan::update(float dt) {
    // Once stepForward has ended the bullet off the field, no hit test runs for that frame.
    if (m_finished || !stepForward(dt))
        return;
    if (!m_scene)
        return;
    CCPoint a, b, c, d;
    sideEdges(kHalfBox, kHalfBox, a, b, c, d);
    CCObject* obj = NULL;
    CCArray* enemies = BulletHitHelper::targetsOnEdges(m_scene, a, b, c, d, BulletHitHelper::kEnemies);
    CCARRAY_FOREACH(enemies, obj) {
        // Only the sides of the box are tested, so a target wholly inside the box is found by the
        // edge test only when an edge sweeps over it on a frame.
        if (m_hitEnemies->containsObject(obj))
            continue;
        AttackableInterface* enemy = static_cast<AttackableInterface*>(obj);
        // The hurt goes to every new enemy the edges touch, not only the first.
        enemy->showHitEffect(effectArmature("texture/bullet/1141", "AnimEBoomerang", 2.5f, ccp(-20, 20)));
        enemy->hurt(calculateAttack(), getAttackType());
        m_hitEnemies->addObject(enemy);
    }
    // Destroyed treasures are left out.
    CCArray* treasures = BulletHitHelper::targetsOnEdges(m_scene, a, b, c, d, BulletHitHelper::kTreasures);
    CCARRAY_FOREACH(treasures, obj) {
        if (m_hitTreasures->containsObject(obj))
            continue;
        static_cast<AttackableInterface*>(obj)->hurt(calculateAttack(), getAttackType());
        m_hitTreasures->addObject(obj);
    }
}
