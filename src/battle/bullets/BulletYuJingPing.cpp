#include "BulletYuJingPing.h"

#include "AttackableInterface.h"
#include "BattleArmature.h"
#include "BulletEffectLoseSpeed.h"
#include "Enemy.h"

USING_NS_CC;

BulletYuJingPing::BulletYuJingPing() : m_speed(0) {}

BulletYuJingPing* BulletYuJingPing::create(int bulletType, int level) {
    BulletYuJingPing* bullet = new BulletYuJingPing();
    if (bullet->init(bulletType, level)) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return NULL;
}

bool BulletYuJingPing::init(int bulletType, int level) {
    if (!Bullet::init())
        return false;
    m_bulletType = bulletType;
    m_level = level;
    m_speed = 1000;
    CCSprite* blob = CCSprite::create("texture/bullet/1021/PicTGlueBlasting0.png");
    setBulletNode(blob);
    blob->setPosition(ccp(0, 0));
    addChild(blob);
    std::string sound = CCFileUtils::sharedFileUtils()->fullPathForFilename("music/tower/jiaoshui.mp3");
    CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(sound.c_str());
    return true;
}

void BulletYuJingPing::update(float dt) {}

int BulletYuJingPing::getSpeed() {
    return m_speed;
}
void BulletYuJingPing::setSpeed(int speed) {
    m_speed = speed;
}

float BulletYuJingPing::slowFactorForLevel(int level) {
    if (level >= 3)
        return 0.4f;
    if (level == 2)
        return 0.6f;
    return 0.8f;
}

void BulletYuJingPing::flyTo(const CCPoint& point) {
    runFlight(point, (float)m_speed, callfunc_selector(BulletYuJingPing::hitTarget));
}

void BulletYuJingPing::hitTarget() {
    if (m_target && m_target->isAlive()) {
        CCArmature* hit = BattleArmature::create("texture/bullet/1021", "AnimTGlueBlasting");
        hit->setScale(2.0f);
        hit->getAnimation()->playByIndex(0);
        hit->setPosition(ccp(0, 0));
        m_target->showHitEffect(hit);

        CCArmature* status = BattleArmature::create("texture/Effect", "AnimTGlueTX");
        status->setScale(2.0f);
        status->getAnimation()->playByIndex(0);
        status->setPosition(ccp(-10, 0));
        m_target->showStatusEffect(status);

        m_target->hurt(calculateAttack(), getAttackType());

        if (m_target && m_target->getTargetType() == AttackableInterface::kTargetEnemy) {
            // Handed over before it is typed: each shot's slow is appended next to any held one.
            BulletEffectLoseSpeed* slow = BulletEffectLoseSpeed::create();
            if (slow) {
                slow->setGameScene(m_scene);
                slow->setDuration(3.0f);
                static_cast<Enemy*>(m_target)->addEffect(slow);
                slow->setTarget(m_target);
                slow->setEffectType(BulletEffect::kLoseSpeed);
                slow->setSpeedFactor(slowFactorForLevel(m_level));
            }
        }
    }
    endBullet();
}
