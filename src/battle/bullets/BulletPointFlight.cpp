#include "BulletPointFlight.h"

#include "AttackableInterface.h"
#include "BattleArmature.h"

USING_NS_CC;

BulletPointFlight::BulletPointFlight() : m_speed(0) {}

void BulletPointFlight::update(float dt) {}

int BulletPointFlight::getSpeed() {
    return m_speed;
}
void BulletPointFlight::setSpeed(int speed) {
    m_speed = speed;
}

void BulletPointFlight::flyTo(const CCPoint& point) {
    runFlight(point, (float)m_speed, callfunc_selector(BulletPointFlight::hitTarget));
}

void BulletPointFlight::hitTarget() {
    if (m_finished)
        return;
    if (m_target && m_target->isAlive())
        hitLivingTarget();
    endBullet();
}

void BulletPointFlight::playSound(const char* file) {
    std::string sound = CCFileUtils::sharedFileUtils()->fullPathForFilename(file);
    CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(sound.c_str());
}

CCArmature* BulletPointFlight::hitArmature(const char* folder, const char* name, float scale) {
    CCArmature* armature = BattleArmature::create(folder, name);
    armature->setScale(scale);
    armature->getAnimation()->playByIndex(0);
    armature->setPosition(ccp(0, 0));
    return armature;
}
