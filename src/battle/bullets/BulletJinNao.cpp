#include "BulletJinNao.h"

#include "AttackableInterface.h"
#include "BulletEffectLoseSpeed.h"
#include "BulletHitHelper.h"
#include "Enemy.h"

USING_NS_CC;

namespace {
const BurstArt kCannonBurst = {"texture/bullet/1121", "AnimECannon", 3.0f, 0.0f, 1.0f};
} // namespace

BulletJinNao* BulletJinNao::create(int bulletType, int level) {
    BulletJinNao* bullet = new BulletJinNao();
    if (bullet->init(bulletType, level)) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return NULL;
}

bool BulletJinNao::init(int bulletType, int level) {
    if (!Bullet::init())
        return false;
    m_speed = 500;
    m_bulletType = bulletType;
    m_level = level;
    CCSprite* shell = CCSprite::create("texture/bullet/1121/bullet.png");
    setBulletNode(shell);
    shell->setScale(2.0f);
    shell->setPosition(ccp(0, 0));
    addChild(shell);
    fadeInBulletNode(0.1f);
    playSound("music/tower/bolanggu.mp3");
    return true;
}

const BurstArt& BulletJinNao::burstArt() const {
    return kCannonBurst;
}

float BulletJinNao::slowFactorForLevel(int level) {
    if (level >= 3)
        return 0.5f;
    if (level == 2)
        return 0.7f;
    return 0.8f;
}

void BulletJinNao::hitTarget() {
    if (m_finished)
        return;
    CCArray* enemies =
        BulletHitHelper::targetsInCircle(m_scene, getPosition(), (float)m_splashRadius, BulletHitHelper::kEnemies);
    CCObject* obj = NULL;
    CCARRAY_FOREACH(enemies, obj) {
        AttackableInterface* enemy = static_cast<AttackableInterface*>(obj);
        enemy->showStatusEffect(effectArmature("texture/Effect", "AnimTSlow", 3.0f, ccp(-5, 0)));
        enemy->hurt(calculateAttack(), getAttackType());
        // Typed before it is handed over: it merges with a slow already held.
        BulletEffectLoseSpeed* slow = BulletEffectLoseSpeed::create();
        if (!slow)
            continue;
        slow->setGameScene(m_scene);
        slow->setDuration(3.0f);
        slow->setTarget(enemy);
        slow->setEffectType(BulletEffect::kLoseSpeed);
        slow->setSpeedFactor(slowFactorForLevel(m_level));
        if (Enemy* e = dynamic_cast<Enemy*>(enemy))
            e->addEffect(slow);
    }
    hurtEach(BulletHitHelper::targetsInCircle(m_scene, getPosition(), (float)m_splashRadius,
                                              BulletHitHelper::kTreasures));
    endBullet();
}
