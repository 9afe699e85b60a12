/*
 * Buff pulse bullet: init sets a speed and a scaled sun sprite, but update does nothing, so the
 * bullet never moves by itself. After startPulse, a CCSpeed-wrapped scale action grows the sprite
 * and then calls hitTowers. hitTowers buffs every tower whose body box meets the circle of
 * m_radius around the bullet, stops the pulse and ends the bullet. onGameSpeedChanged finds the
 * pulse by the shared tag so it can rescale its speed.
 */
#include "BulletLingLongBaoTa.h"

#include "BulletEffectAddTowerAttack.h"
#include "GameScene.h"
#include "GeometryHelper.h"
#include "Tower.h"

USING_NS_CC;

namespace {
// startPulse and onGameSpeedChanged must use this same tag, or the pulse can no longer be found to
// rescale.
const int kPulseActionTag = 1;
} // namespace

BulletLingLongBaoTa::BulletLingLongBaoTa() : m_speed(0), m_radius(0) {}

bool BulletLingLongBaoTa::init() {
    if (!Bullet::init())
        return false;
    // update ignores m_speed; it is only set here and read back through getSpeed.
    m_speed = 500;
    // The sheet may have been purged since the tower was built: load it again first.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("texture/tower/TSun-hd.plist");
    CCSprite* sun = CCSprite::createWithSpriteFrameName("PSun23.png");
    setBulletNode(sun);
    sun->setScale(0.6f);
    sun->setPosition(ccp(0, 0));
    addChild(sun);
    return true;
}

void BulletLingLongBaoTa::update(float dt) {}

void BulletLingLongBaoTa::onGameSpeedChanged(float oldSpeed, float newSpeed) {
    // A zero old speed would divide by zero. Without a bullet node there is no pulse to find.
    if (oldSpeed == 0.0f || !m_bulletNode)
        return;
    CCSpeed* speed = dynamic_cast<CCSpeed*>(m_bulletNode->getActionByTag(kPulseActionTag));
    // The ratio keeps the scaling relative: a pulse at 1.0 under old speed 1 and new speed 2
    // becomes 2.0, then 1.0 again if the speed goes back from 2 to 1.
    if (speed)
        speed->setSpeed(speed->getSpeed() * newSpeed / oldSpeed);
}

int BulletLingLongBaoTa::getSpeed() {
    return m_speed;
}
void BulletLingLongBaoTa::setSpeed(int speed) {
    m_speed = speed;
}
int BulletLingLongBaoTa::getRadius() {
    return m_radius;
}
void BulletLingLongBaoTa::setRadius(int radius) {
    m_radius = radius;
}

void BulletLingLongBaoTa::startPulse() {
    if (!m_bulletNode)
        return;
    CCSequence* pulse =
        CCSequence::create(CCScaleTo::create(0.2f, 1.0f),
                           CCCallFunc::create(this, callfunc_selector(BulletLingLongBaoTa::hitTowers)), NULL);
    // The pulse starts at the game speed of this moment; later changes reach it only through
    // onGameSpeedChanged.
    CCSpeed* speed = CCSpeed::create(pulse, currentGameSpeed());
    speed->setTag(kPulseActionTag);
    m_bulletNode->runAction(speed);
}

void BulletLingLongBaoTa::hitTowers() {
    // Keeps a late callback from buffing towers again once the bullet has ended.
    if (m_finished)
        return;
    if (m_scene && m_scene->getTowers()) {
        CCObject* obj = NULL;
        CCARRAY_FOREACH(m_scene->getTowers(), obj) {
            Tower* tower = static_cast<Tower*>(obj);
            CCNode* body = tower->getTowerSprite();
            if (!body)
                continue;
            // The body's unscaled box, centred on the tower.
            CCSize size = body->getContentSize();
            CCPoint at = tower->getPosition();
            // A tower at (400, 300) whose body is 100 x 80 gives the rect (350, 260, 100, 80). The
            // body's scale is ignored.
            CCRect box(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
            // The circle is centred on the bullet's own position, not on the sender tower's.
            if (!isCircleIntersectRect(getPosition(), (float)m_radius, box))
                continue;
            BulletEffectAddTowerAttack* e = BulletEffectAddTowerAttack::create();
            // A failed create skips only this tower; the loop and the bullet's end go on.
            if (!e)
                continue;
            e->setEffectType(BulletEffect::kAddTowerAttack);
            e->setTargetKind(BulletEffect::kTargetTower);
            e->setGameScene(m_scene);
            e->setDuration(5.0f);
            e->setFactor(1.2f);
            e->setTargetTower(tower);
            // Renews an attack bonus the tower already holds.
            tower->addEffect(e);
        }
    }
    // The pulse runs on the bullet node: stop it before the node goes.
    if (m_bulletNode)
        m_bulletNode->stopAllActions();
    endBullet();
}
