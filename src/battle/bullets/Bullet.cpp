/*
 * Implements the bullet base. Firing code fills the attack fields, and calculateAttack turns them
 * into one hit value through the bullet level table and one random roll. Flights run as a tagged
 * CCSpeed action, which game speed changes rescale. endBullet unhooks the bullet once from its
 * parent and from the scene's list. A watched armature is retained so that checkWatchedArmature
 * can still end a bullet whose frame event never came.
 */
#include "Bullet.h"

#include <cmath>

#include "AttackableInterface.h"
#include "BattleArmature.h"
#include "BattleRandom.h"
#include "BulletLevel.h"
#include "BulletLevelManager.h"
#include "GameScene.h"
#include "GeometryHelper.h"

USING_NS_CC;

namespace {
// runFlight sets this tag and onGameSpeedChanged looks it up, so any other action given tag 1
// would be rescaled too.
const int kFlightActionTag = 1;
// Shared by every bullet, so the empty-table log line appears at most once per run.
bool s_emptyTableLogged = false;
} // namespace

Bullet::Bullet()
    : m_bulletType(0), m_level(0), m_scene(NULL), m_target(NULL), m_attackLowerLimit(0), m_attackTopLimit(0),
      m_attackLuck(0), m_attackFactor(0.0f), m_attackType(0), m_finished(false), m_effects(NULL),
      m_bulletNode(NULL), m_watchedArmature(NULL) {}

// The effects array was retained in init; removeAllObjects lets go of the held effects before the
// array itself is released.
Bullet::~Bullet() {
    if (m_effects) {
        m_effects->removeAllObjects();
        m_effects->release();
    }
    CC_SAFE_RELEASE(m_bulletNode);
    CC_SAFE_RELEASE(m_watchedArmature);
}

int Bullet::getBulletType() {
    return m_bulletType;
}
void Bullet::setBulletType(int type) {
    m_bulletType = type;
}
int Bullet::getLevel() {
    return m_level;
}
void Bullet::setLevel(int level) {
    m_level = level;
}
GameScene* Bullet::getGameScene() {
    return m_scene;
}
void Bullet::setGameScene(GameScene* scene) {
    m_scene = scene;
}
AttackableInterface* Bullet::getTarget() {
    return m_target;
}
void Bullet::setTarget(AttackableInterface* target) {
    m_target = target;
}
int Bullet::getAttackLowerLimit() {
    return m_attackLowerLimit;
}
void Bullet::setAttackLowerLimit(int value) {
    m_attackLowerLimit = value;
}
int Bullet::getAttackTopLimit() {
    return m_attackTopLimit;
}
void Bullet::setAttackTopLimit(int value) {
    m_attackTopLimit = value;
}
int Bullet::getAttackLuck() {
    return m_attackLuck;
}
void Bullet::setAttackLuck(int value) {
    m_attackLuck = value;
}
float Bullet::getAttackFactor() {
    return m_attackFactor;
}
void Bullet::setAttackFactor(float factor) {
    m_attackFactor = factor;
}
int Bullet::getAttackType() {
    return m_attackType;
}
void Bullet::setAttackType(int type) {
    m_attackType = type;
}

void Bullet::clearEffects() {
    if (m_effects)
        m_effects->removeAllObjects();
}

void Bullet::clearTarget() {
    m_target = NULL;
}

void Bullet::onGameSpeedChanged(float oldSpeed, float newSpeed) {
    // The factor is new / old, so an old speed of 0 would divide by zero. Example: a flight at
    // speed 1 with the game going from 1 to 2 becomes 1 * 2 / 1 = 2.
    if (oldSpeed == 0.0f)
        return;
    CCSpeed* speed = dynamic_cast<CCSpeed*>(getActionByTag(kFlightActionTag));
    if (speed)
        speed->setSpeed(speed->getSpeed() * newSpeed / oldSpeed);
}

bool Bullet::init() {
    if (!CCNode::init())
        return false;
    // Resets the state a previous use may have left, so a re-initialised bullet starts unfinished
    // and without a target. The effects array is created only once and kept across re-inits.
    m_finished = false;
    m_target = NULL;
    m_attackLowerLimit = 0;
    m_attackTopLimit = 0;
    m_attackLuck = 0;
    // A factor of 1 leaves the rolled attack unscaled. Attack type 4 is the default until a setter
    // changes it.
    m_attackFactor = 1.0f;
    if (!m_effects) {
        m_effects = CCArray::create();
        m_effects->retain();
    }
    m_attackType = 4;
    return true;
}

void Bullet::update(float dt) {
    endBullet();
}

void Bullet::endBullet() {
    // Both a hit routine and update may reach here in the same frame; the flag makes the later
    // call do nothing.
    if (m_finished)
        return;
    m_finished = true;
    stopWatchingArmature();
    // Keep the object alive until the frame's pool drain: the caller may still be on it.
    retain();
    autorelease();
    unscheduleUpdate();
    stopAllActions();
    if (getParent())
        removeFromParentAndCleanup(true);
    // A bullet never given a scene skips the list removal; parent removal above still happens.
    if (m_scene)
        m_scene->removeBullet(this);
}

void Bullet::setBulletNode(CCNode* node) {
    // Without this early return, passing the held node would release it, possibly freeing it,
    // before the retain.
    if (node == m_bulletNode)
        return;
    CC_SAFE_RELEASE(m_bulletNode);
    m_bulletNode = node;
    CC_SAFE_RETAIN(m_bulletNode);
}

float Bullet::attackRoll() {
    return (float)BattleRandom::roll() / (float)BattleRandom::kRollMax;
}

int Bullet::calculateAttack() {
    BulletLevelManager* table = BulletLevelManager::sharedBulletLevelManager();
    int count = table->getBulletLevelCount();
    BulletLevel* row = NULL;
    for (int i = 0; i < count; ++i) {
        BulletLevel* candidate = table->getBulletLevel(i);
        if (candidate && candidate->getBulletLV() == m_level) {
            row = candidate;
            break;
        }
    }
    if (!row && count > 0)
        row = table->getBulletLevel(count - 1);
    float bulletAttack = 1.0f;
    if (row) {
        bulletAttack = row->getBulletAttack();
    } else if (!s_emptyTableLogged) {
        s_emptyTableLogged = true;
        CCLog("Bullet: the bullet table is empty, attacks use BulletAttack 1.0");
    }

    // Each point of luck adds a tenth to the share, so luck 10 or more always gives the top limit.
    // The clamp keeps negative luck at the lower limit.
    float share = attackRoll() + (float)m_attackLuck / 10.0f;
    if (share < 0.0f)
        share = 0.0f;
    if (share > 1.0f)
        share = 1.0f;
    float lo = (float)m_attackLowerLimit * bulletAttack;
    float hi = (float)m_attackTopLimit * bulletAttack;
    int value = (int)((double)share * ((double)hi - (double)lo) + (double)lo);
    return (int)((float)value * m_attackFactor);
}

float Bullet::currentGameSpeed() {
    return m_scene ? m_scene->getGameSpeed() : 1.0f;
}

void Bullet::playSound(const char* file) {
    std::string sound = CCFileUtils::sharedFileUtils()->fullPathForFilename(file);
    CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(sound.c_str());
}

CCArmature* Bullet::effectArmature(const char* folder, const char* name, float scale, const CCPoint& position) {
    CCArmature* armature = BattleArmature::create(folder, name);
    armature->setScale(scale);
    armature->getAnimation()->playByIndex(0);
    armature->setPosition(position);
    return armature;
}

void Bullet::runFlight(const CCPoint& point, float speed, SEL_CallFunc hit) {
    float distance = (float)getDistance(getPosition(), point);
    // A speed of 0 or less gives a zero-length move, so the hit callback runs at once. Example:
    // 300 units at speed 150 → 2 seconds at game speed 1.
    float duration = speed > 0.0f ? distance / speed : 0.0f;
    CCSequence* flight =
        CCSequence::create(CCMoveTo::create(duration, point), CCCallFunc::create(this, hit), NULL);
    // The flight starts at the current game speed, so later changes only need the new / old ratio
    // in onGameSpeedChanged.
    CCSpeed* action = CCSpeed::create(flight, currentGameSpeed());
    action->setTag(kFlightActionTag);
    runAction(action);
}

void Bullet::watchArmature(CCArmature* armature) {
    // Same reason as setBulletNode: re-watching the held armature must not release it before the
    // retain.
    if (armature == m_watchedArmature)
        return;
    CC_SAFE_RELEASE(m_watchedArmature);
    m_watchedArmature = armature;
    CC_SAFE_RETAIN(m_watchedArmature);
}

void Bullet::stopWatchingArmature() {
    CC_SAFE_RELEASE_NULL(m_watchedArmature);
}

void Bullet::onMissedFrameEvent() {
    endBullet();
}

// Polled from update overrides and acts only once the armature has stopped playing. Watching stops
// before the hook runs, so later polls return early and the hook runs once.
void Bullet::checkWatchedArmature() {
    if (!m_watchedArmature || m_finished)
        return;
    if (m_watchedArmature->getAnimation()->isPlaying())
        return;
    CCLog("Bullet %d: armature \"%s\" stopped without its frame event; hitting now", m_bulletType,
          m_watchedArmature->getName().c_str());
    stopWatchingArmature();
    onMissedFrameEvent();
}
