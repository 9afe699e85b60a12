/*
 * Tower 104 draws one plain picture per level instead of the common armature art, and throws its
 * bell through throwBurst with the table below, without any firing animation.
 */
#include "TowerJinGangZhuo.h"

#include <cstdio>

#include "BulletJinGangZhuo.h"
#include "TowerFactory.h"

USING_NS_CC;

namespace {
// The bell's speed and burst radius by level.
const BurstStats kStats = {{800, 1200, 1800}, {100, 120, 160}};
} // namespace

TS_REGISTER_TOWER(TowerCreatorJinGangZhuo, TowerJinGangZhuo, 104)

void TowerJinGangZhuo::buildBody(int level) {
    // Read before setTowerSprite swaps the body, so an upgraded picture keeps the aim; type 104 at
    // level 2 loads "texture/tower/104/tower2.png".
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
    // The new body starts at 0, so the node ends up at a 90-degree quarter turn.
    setRotation(m_towerSprite->getRotation() + 90.0f);
}

void TowerJinGangZhuo::showUpgrade() {
    levelUpStandard();
    buildBody(m_level);
    Tower::showUpgrade();
}

void TowerJinGangZhuo::attack(float dt) {
    if (!(m_attackTimer > m_attackInterval) || !m_target)
        return;
    throwBurst(BulletJinGangZhuo::create(m_towerType, m_level), kStats);
}
