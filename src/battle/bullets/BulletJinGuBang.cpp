/*
 * A stationary beam bullet. Init loads the beam frames and a sprite anchored beyond its end.
 * startBeam runs a game-speed action that calls showBeam, which swaps the sprite for a scaled beam
 * armature that update keeps watching. The armature's frame event, or the missed-event path, calls
 * hitBeamTargets, which collects the enemies and then the hittable treasures touching the beam's
 * two side edges, hurts each, and ends the bullet.
 */
#include "BulletJinGuBang.h"

#include "AttackableInterface.h"
#include "BattleArmature.h"
#include "BulletHitHelper.h"
#include "GameScene.h"
#include "GeometryHelper.h"

USING_NS_CC;

namespace {
const int kBeamActionTag = 1;
const char* const kBeamFolder = "texture/bullet/1031";
// The edges lie 5 points on each side of the beam's axis, 10 apart.
const float kHalfWidth = 5.0f;
} // namespace

BulletJinGuBang::BulletJinGuBang() {}

BulletJinGuBang* BulletJinGuBang::create(int bulletType, int level) {
    BulletJinGuBang* bullet = new BulletJinGuBang();
    if (bullet->init(bulletType, level)) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return NULL;
}

bool BulletJinGuBang::init(int bulletType, int level) {
    if (!initBeam("music/tower/bolanggu.mp3"))
        return false;
    m_bulletType = bulletType;
    m_level = level;
    return true;
}

bool BulletJinGuBang::initBeam(const char* sound) {
    if (!Bullet::init())
        return false;
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
        "texture/bullet/1031/AnimTLaserGun0.plist");
    CCSprite* node = CCSprite::createWithSpriteFrameName("PicTLaserGun1.png");
    setBulletNode(node);
    node->setRotation(90.0f);
    node->setAnchorPoint(ccp(1.1f, 0.5f));
    addChild(node);
    playSound(sound);
    return true;
}

void BulletJinGuBang::update(float dt) {
    checkWatchedArmature();
}

void BulletJinGuBang::startBeam() {
    CCSequence* sequence =
        CCSequence::create(CCCallFunc::create(this, callfunc_selector(BulletJinGuBang::showBeam)), NULL);
    // Because the action is wrapped in a CCSpeed at the current game speed, the step follows game
    // speed; tag 1 lets the action be looked up by tag.
    CCSpeed* speed = CCSpeed::create(sequence, currentGameSpeed());
    speed->setTag(kBeamActionTag);
    runAction(speed);
}

void BulletJinGuBang::showBeam() {
    // Once the bullet is finished, no armature is added, so a late call shows nothing.
    if (m_finished)
        return;
    CCArmature* beam = BattleArmature::create(kBeamFolder, "AnimTLaserGun");
    beam->setAnchorPoint(ccp(1.02f, 0.5f));
    beam->setScale(3.0f);
    beam->setRotation(90.0f);
    beam->getAnimation()->playByIndex(0);
    beam->getAnimation()->setFrameEventCallFunc(this, frameEvent_selector(BulletJinGuBang::onBeamFrameEvent));
    beam->setPosition(ccp(0, 0));
    addChild(beam, 2);
    if (m_bulletNode)
        m_bulletNode->setVisible(false);
    watchArmature(beam);
}

void BulletJinGuBang::onBeamFrameEvent(CCBone* bone, const char* eventName, int originFrame,
                                       int currentFrame) {
    (void)bone;
    (void)eventName;
    (void)originFrame;
    (void)currentFrame;
    hitBeamTargets();
}

void BulletJinGuBang::onMissedFrameEvent() {
    hitBeamTargets();
}

float BulletJinGuBang::getBeamLength() {
    // Without a display node the length is 0, so each edge collapses to a single point beside the
    // bullet.
    return m_bulletNode ? m_bulletNode->getContentSize().width : 0.0f;
}

void BulletJinGuBang::beamEdges(CCPoint& a, CCPoint& b, CCPoint& c, CCPoint& d) {
    CCPoint p = getPosition();
    float r = getRotation();
    float w = getBeamLength();
    // In unrotated terms the edges run along y from 0 to w at x = +5 and x = -5; with w = 200 that
    // gives (5,0)-(5,200) and (-5,0)-(-5,200), both turned by the bullet's rotation and then moved
    // to its position.
    a = p + rotateVector(ccp(kHalfWidth, 0), r);
    b = p + rotateVector(ccp(kHalfWidth, w), r);
    c = p + rotateVector(ccp(-kHalfWidth, 0), r);
    d = p + rotateVector(ccp(-kHalfWidth, w), r);
}

void BulletJinGuBang::hitBeamTargets() {
    if (m_finished)
        return;
    // Watching stops before any damage, whichever of the frame event or the missed-event path made
    // the call.
    stopWatchingArmature();
    // If the shot's target is gone or dead, or there is no scene, nothing is hurt, but the bullet
    // still ends.
    if (m_target && m_target->isAlive() && m_scene) {
        CCPoint a, b, c, d;
        beamEdges(a, b, c, d);
        CCObject* obj = NULL;
        CCArray* enemies = BulletHitHelper::targetsOnEdges(m_scene, a, b, c, d, BulletHitHelper::kEnemies);
        CCARRAY_FOREACH(enemies, obj) {
            AttackableInterface* enemy = static_cast<AttackableInterface*>(obj);
            enemy->showHitEffect(effectArmature(kBeamFolder, "AnimELaserGun", 4.0f));
            // calculateAttack is called once per enemy, so each enemy gets its own roll.
            enemy->hurt(calculateAttack(), getAttackType());
        }
        // Destroyed treasures are left out: they wait for their gold and must not pay twice.
        CCArray* treasures =
            BulletHitHelper::targetsOnEdges(m_scene, a, b, c, d, BulletHitHelper::kTreasures);
        CCARRAY_FOREACH(treasures, obj) {
            static_cast<AttackableInterface*>(obj)->hurt(calculateAttack(), getAttackType());
        }
    }
    endBullet();
}
