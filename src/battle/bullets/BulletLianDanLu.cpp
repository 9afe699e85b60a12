/*
 * Fire-burst bullet built on the point-flight base: init gives it a speed of 10000 and an empty
 * sprite as its bullet node, so it flies unseen. On arrival at a living target it shows an impact,
 * hurts the target, then builds a burning effect whose tick rate comes from fireIntervalForLevel
 * and hands it to the enemy or treasure.
 */
#include "BulletLianDanLu.h"

#include "AttackableInterface.h"
#include "BulletEffectLoseBlood.h"
#include "Enemy.h"
#include "Treasure.h"

USING_NS_CC;

BulletLianDanLu* BulletLianDanLu::create() {
    BulletLianDanLu* bullet = new BulletLianDanLu();
    if (bullet->init()) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return NULL;
}

bool BulletLianDanLu::init() {
    if (!Bullet::init())
        return false;
    // At 10000 a 500-unit flight lasts 0.05 s before game-speed scaling, so the hit lands almost
    // at once.
    m_speed = 10000;
    CCSprite* empty = CCSprite::create();
    setBulletNode(empty);
    empty->setPosition(ccp(0, 0));
    addChild(empty);
    playSound("music/tower/gun1.mp3");
    return true;
}

// Any level of 1 or less, including 0 or a negative, gets the slowest tick, 0.05 s, and any level
// from 3 up gets 0.02 s.
float BulletLianDanLu::fireIntervalForLevel(int level) {
    if (level >= 3)
        return 0.02f;
    if (level == 2)
        return 0.04f;
    return 0.05f;
}

void BulletLianDanLu::hitLivingTarget() {
    m_target->showHitEffect(effectArmature("texture/bullet/1111", "AnimTShotgunTX", 2.0f));
    m_target->hurt(calculateAttack(), getAttackType());
    // Checked again after the hurt: when m_target has been cleared by then, no fire is built.
    if (!m_target)
        return;

    // Typed before it is handed over, so it merges with a fire already held.
    BulletEffectLoseBlood* fire = BulletEffectLoseBlood::create();
    if (!fire)
        return;
    fire->setGameScene(m_scene);
    fire->setDuration(0.5f);
    // Over the 0.5 s duration a level-1 tick of 0.05 s gives about 10 ticks, and a level-3 tick of
    // 0.02 s gives about 25.
    fire->setTickInterval(fireIntervalForLevel(m_level));
    // calculateAttack is called again here, so each tick deals a tenth of a new roll, not of the
    // hit's roll; a roll of 250 gives 25 per tick.
    fire->setDamage(calculateAttack() / 10);
    fire->setTarget(m_target);
    fire->setEffectType(BulletEffect::kLoseBlood);
    // Only enemies and treasures get the fire; for any other target type, or a failed cast, it is
    // never handed over.
    if (m_target->getTargetType() == AttackableInterface::kTargetEnemy) {
        if (Enemy* enemy = dynamic_cast<Enemy*>(m_target))
            enemy->addEffect(fire);
    } else if (m_target->getTargetType() == AttackableInterface::kTargetTreasure) {
        if (Treasure* treasure = dynamic_cast<Treasure*>(m_target))
            treasure->addEffect(fire);
    }
}
