/*
 * Area-stun pulse bullet that stays where it is created: init gives it an empty sprite as the
 * bullet node. startDelay waits 0.1 s and calls explode, which adds the burst armature, hides the
 * node and watches the burst. The burst's frame event, or onMissedFrameEvent when no event comes,
 * calls hitTarget. hitTarget hurts every enemy and treasure within m_radius, rolls each enemy's
 * stun in hitEnemy, and ends the bullet.
 */
#include "BulletYueYaChan.h"

#include "AttackableInterface.h"
#include "BattleArmature.h"
#include "BattleRandom.h"
#include "BulletEffectDizzy.h"
#include "BulletHitHelper.h"
#include "Enemy.h"
#include "GameScene.h"

USING_NS_CC;

// The radius and stun chance start at zero and must be set by the caller; a zero radius reaches
// only targets the circle test finds at the centre.
BulletYueYaChan::BulletYueYaChan() : m_radius(0), m_stunChance(0.0f) {}

BulletYueYaChan* BulletYueYaChan::create(int bulletType, int level) {
    BulletYueYaChan* bullet = new BulletYueYaChan();
    if (bullet->init(bulletType, level)) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return NULL;
}

bool BulletYueYaChan::init(int bulletType, int level) {
    if (!Bullet::init())
        return false;
    m_bulletType = bulletType;
    m_level = level;
    CCSprite* node = CCSprite::create();
    setBulletNode(node);
    node->setPosition(ccp(0, 0));
    addChild(node);
    playSound("music/tower/bolanggu.mp3");
    return true;
}

int BulletYueYaChan::getRadius() {
    return m_radius;
}
void BulletYueYaChan::setRadius(int radius) {
    m_radius = radius;
}
float BulletYueYaChan::getStunChance() {
    return m_stunChance;
}
void BulletYueYaChan::setStunChance(float chance) {
    m_stunChance = chance;
}

// Level 1 or below gives 0.25 and level 3 or above gives 0.5.
float BulletYueYaChan::stunChanceForLevel(int level) {
    if (level >= 3)
        return 0.5f;
    if (level == 2)
        return 0.4f;
    return 0.25f;
}

float BulletYueYaChan::stunDurationForLevel(int level) {
    if (level >= 3)
        return 0.8f;
    if (level == 2)
        return 0.7f;
    return 0.5f;
}

// checkWatchedArmature is what can lead to onMissedFrameEvent, so a burst without an event still
// hits.
void BulletYueYaChan::update(float dt) {
    checkWatchedArmature();
}

void BulletYueYaChan::startDelay() {
    // This is a plain CCDelayTime on the bullet, not wrapped in CCSpeed, so the 0.1 s does not
    // follow the game speed.
    runAction(CCSequence::create(CCDelayTime::create(0.1f),
                                 CCCallFunc::create(this, callfunc_selector(BulletYueYaChan::explode)),
                                 NULL));
}

void BulletYueYaChan::explode() {
    // Keeps a late delay callback from starting a burst after the bullet has ended.
    if (m_finished)
        return;
    CCArmature* burst = BattleArmature::create("texture/bullet/1101", "AnimEElector");
    burst->setAnchorPoint(ccp(0.5f, 0.5f));
    burst->setScale(3.5f);
    burst->getAnimation()->playByIndex(0);
    burst->getAnimation()->setFrameEventCallFunc(this,
                                                 frameEvent_selector(BulletYueYaChan::onExplosionFrameEvent));
    burst->setPosition(ccp(0, 0));
    addChild(burst, 2);
    if (m_bulletNode)
        m_bulletNode->setVisible(false);
    // From here on, update's check watches this burst.
    watchArmature(burst);
}

void BulletYueYaChan::onExplosionFrameEvent(CCBone* bone, const char* eventName, int originFrame,
                                            int currentFrame) {
    (void)bone;
    (void)eventName;
    (void)originFrame;
    (void)currentFrame;
    // Every frame event leads here, and hitTarget's m_finished check is what must stop a second
    // event from hitting again.
    hitTarget();
}

void BulletYueYaChan::onMissedFrameEvent() {
    hitTarget();
}

void BulletYueYaChan::hitEnemy(AttackableInterface* enemy) {
    enemy->showHitEffect(effectArmature("texture/bullet/1051", "AnimTDrumTXElectricity", 2.0f));
    enemy->hurt(calculateAttack(), getAttackType());

    // The third draw for this enemy, after the attack and the defence rolls; single precision.
    int roll = (int)((float)BattleRandom::roll() / 2147483648.0f * 100.0f);
    // A stun happens when roll is at most the truncated chance. With a chance of 0.25 the
    // threshold is 25, so a roll of 25 stuns and a roll of 26 does not.
    if ((int)(m_stunChance * 100.0f) < roll)
        return;
    // The dizzy mark appears on any target that passes the roll, but only an Enemy, found by the
    // cast below, gets the stun effect.
    enemy->showStatusEffect(
        effectArmature("texture/Effect", "AnimTDrumTXDizzy", 2.0f, enemy->getBloodBarPosition()));
    Enemy* target = dynamic_cast<Enemy*>(enemy);
    if (!target)
        return;
    // Typed before it is handed over: it merges with a stun already held.
    BulletEffectDizzy* stun = BulletEffectDizzy::create();
    if (!stun)
        return;
    stun->setEffectType(BulletEffect::kDizzy);
    stun->setGameScene(m_scene);
    stun->setDuration(stunDurationForLevel(m_level));
    stun->setTarget(enemy);
    target->addEffect(stun);
}

void BulletYueYaChan::hitTarget() {
    if (m_finished)
        return;
    // Stops the watch first, so the missed-event path cannot call hitTarget again after this.
    stopWatchingArmature();
    if (m_scene) {
        CCPoint centre = getPosition();
        CCObject* obj = NULL;
        CCArray* enemies =
            BulletHitHelper::targetsInCircle(m_scene, centre, (float)m_radius, BulletHitHelper::kEnemies);
        // Each enemy gets its own calls to calculateAttack and its own stun roll.
        CCARRAY_FOREACH(enemies, obj) {
            hitEnemy(static_cast<AttackableInterface*>(obj));
        }
        // Destroyed treasures are left out.
        CCArray* treasures =
            BulletHitHelper::targetsInCircle(m_scene, centre, (float)m_radius, BulletHitHelper::kTreasures);
        CCARRAY_FOREACH(treasures, obj) {
            static_cast<AttackableInterface*>(obj)->hurt(calculateAttack(), getAttackType());
        }
    }
    endBullet();
}
