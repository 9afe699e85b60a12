#include "TowerJinGangZhuo.h"

#include <cstdio>

#include "AttackableInterface.h"
#include "BulletJinGangZhuo.h"
#include "GameScene.h"
#include "TowerFactory.h"

USING_NS_CC;

TS_REGISTER_TOWER(TowerCreatorJinGangZhuo, TowerJinGangZhuo, 104)

bool TowerJinGangZhuo::init() {
    if (!Tower::init())
        return false;
    m_attackInterval = 100000.0f;
    m_attackTimer = 0.0f;
    return true;
}

void TowerJinGangZhuo::buildBody(int level) {
    float rotation = m_towerSprite ? m_towerSprite->getRotation() : 0.0f;
    char file[64];
    snprintf(file, sizeof(file), "texture/tower/%d/tower%d.png", m_towerType, level);
    CCSprite* body = CCSprite::create(file);
    body->setPosition(ccp(0, 0));
    body->setScale(2.5f);
    body->setAnchorPoint(ccp(0.5f, 0.5f));
    body->setRotation(rotation);
    setTowerSprite(body);
    addChild(body);
}

void TowerJinGangZhuo::createDisplay() {
    buildBody(1);
    setRotation(m_towerSprite->getRotation() + 90.0f);
}

void TowerJinGangZhuo::showUpgrade() {
    levelUpStandard();
    buildBody(m_level);
    Tower::showUpgrade();
}

void TowerJinGangZhuo::readyToAttack() {
    m_attackTimer = m_attackInterval;
}

AttackableInterface* TowerJinGangZhuo::findTarget() {
    return findStandardTarget();
}

void TowerJinGangZhuo::updateAttackTimer(float dt) {
    updateStandardTimer(dt);
}

int TowerJinGangZhuo::bulletSpeedForLevel(int level) {
    return level >= 3 ? 1800 : (level == 2 ? 1200 : 800);
}

int TowerJinGangZhuo::splashRadiusForLevel(int level) {
    return level >= 3 ? 160 : (level == 2 ? 120 : 100);
}

void TowerJinGangZhuo::attack(float dt) {
    if (!(m_attackTimer > m_attackInterval) || !m_target)
        return;
    BulletJinGangZhuo* bullet = BulletJinGangZhuo::create(m_towerType, m_level);
    if (!bullet)
        return;
    armBullet(bullet);
    bullet->setTargetType(m_target->getTargetType());
    if (m_towerSprite)
        bullet->setRotation(m_towerSprite->getRotation());
    bullet->setTargetPosition(m_target->getPosition());
    bullet->setSpeed(bulletSpeedForLevel(bullet->getLevel()));
    bullet->setSplashRadius(splashRadiusForLevel(bullet->getLevel()));
    bullet->flyToTargetPosition();
    if (m_scene)
        m_scene->addTopBullet(bullet);
    m_attackTimer = 0.0f;
}
