/*
 * Runs one enemy from its display to its removal. createTypeDisplay and setupStatsFromWave build
 * the body and the stats, and initRoute thins the tile path and puts the enemy on the first
 * centre. Each tick removes a finished enemy, detects arrival at the end and updates the bullet
 * effects. While hit points remain, it also lets moveAlongRoute start the next CCMoveTo leg inside
 * a CCSpeed tagged kWalkActionTag, which the speed methods retune. m_state links them: Ready on a
 * centre, Walking during a leg, Finished after arrival or after the death handler.
 */
#include "Enemy.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "BulletEffect.h"
#include "CCArmature.h"
#include "GameScene.h"
#include "GeometryHelper.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "PTMapTileObject.h"
#include "SubWave.h"
#include "TowerSelectorLayer.h"
#include "Wave.h"

USING_NS_CC;

const float Enemy::kTickInterval = 0.03f;

namespace {

// Positions come from CCMoveTo interpolation, so centres are compared within this margin on each
// axis rather than exactly.
const float kSamePointTolerance = 1e-5f;
const float kNoRouteDistance = 100000.0f;
// getDistanceToEnd counts each kept route tile still ahead as one tile side of this length.
const float kTileSide = 160.0f;
const int kEnemyTouchPriority = 10;
const int kEffectZ = 3;
const int kArmatureZ = 2;

bool samePoint(const CCPoint& a, const CCPoint& b) {
    return std::fabs(a.x - b.x) < kSamePointTolerance && std::fabs(a.y - b.y) < kSamePointTolerance;
}

// The index must lie within the array and each element must be a PTMapTileObject; the cast is
// unchecked.
CCPoint tileCentre(CCArray* tiles, unsigned int index) {
    PTMapTileObject* tile = static_cast<PTMapTileObject*>(tiles->objectAtIndex(index));
    CCRect rect = tile->getRect();
    return ccp(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
}

// Loads texture/Effect/<name>0.png, <name>0.plist and <name>.ExportJson so CCArmature::create can
// find the name; each death and appearance calls it before creating.
void registerEffect(const char* name) {
    std::string base = std::string("texture/Effect/") + name;
    CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
        (base + "0.png").c_str(), (base + "0.plist").c_str(), (base + ".ExportJson").c_str());
}

}  // namespace

Enemy::Enemy()
    : m_enemyKey(0),
      m_routeIndex(0),
      m_reward(0),
      m_baseSpeed(0),
      m_speed(0),
      m_state(kStateReady),
      m_route(NULL),
      m_scene(NULL),
      m_armorType(4),
      m_statusEffect(NULL),
      m_bodySprite(NULL),
      m_appearEffect(NULL),
      m_effects(NULL),
      m_deathHandler(NULL) {}

Enemy::~Enemy() {
    if (m_effects) {
        m_effects->removeAllObjects();
        m_effects->release();
    }
    if (m_route) {
        m_route->removeAllObjects();
        m_route->release();
    }
    CC_SAFE_RELEASE(m_bodySprite);
}

bool Enemy::init() {
    if (!AttackableInterface::init()) return false;
    m_enemyKey = 0;
    m_routeIndex = 0;
    m_reward = 0;
    m_baseSpeed = 0;
    m_speed = 0;
    m_state = kStateReady;
    m_scene = NULL;
    m_armorType = 4;
    m_statusEffect = NULL;
    // CCArray::create is autoreleased; without the retain the array would go at the end of the
    // frame, and the destructor releases it.
    m_effects = CCArray::create();
    m_effects->retain();
    return true;
}

// Registered with swallowing on, so a touch this enemy claims in ccTouchBegan is not passed on to
// other targeted delegates.
void Enemy::onEnter() {
    AttackableInterface::onEnter();
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kEnemyTouchPriority, true);
}

void Enemy::onExit() {
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    AttackableInterface::onExit();
}

// ---------------------------------------------------------------------------------------
// Route and walk

void Enemy::setRoute(CCArray* route) {
    if (route == m_route) return;
    CC_SAFE_RETAIN(route);
    CC_SAFE_RELEASE(m_route);
    m_route = route;
}

// Example with centres A(0,0), B(160,0), C(320,0), D(320,160), E(320,320): the row turns at C, so
// A is kept and i jumps to C. The last run keeps C, D and E, which gives A, C, D, E, and A to C is
// walked as one leg. A single tile makes start equal end, so the next tick counts the enemy as
// arrived.
void Enemy::initRoute(CCArray* tiles) {
    if (!tiles || tiles == m_route) return;
    if (tiles->count() == 0) {
        CCLog("Enemy %d: an empty route; it stays where it is", m_enemyKey);
        return;
    }
    if (m_route) {
        m_route->removeAllObjects();
        m_route->release();
        m_route = NULL;
    }
    int count = (int)tiles->count();
    m_startPosition = tileCentre(tiles, 0);
    m_endPosition = tileCentre(tiles, count - 1);
    // Standing on the first centre lets moveAlongRoute start the first leg; m_routeIndex is not
    // reset here, createTypeDisplay sets it to 0.
    setPosition(m_startPosition);

    CCArray* kept = CCArray::create();
    int i = 0;
    while (i < count - 1) {
        CCObject* cur = tiles->objectAtIndex(i);
        CCPoint curCentre = tileCentre(tiles, i);
        CCPoint nextCentre = tileCentre(tiles, i + 1);
        if (i + 1 == count - 1) kept->addObject(cur);
        // Equal x means a vertical run; any other pair is treated as horizontal and its later
        // tiles are tested by y.
        bool vertical = curCentre.x == nextCentre.x;
        for (int j = i + 2; j <= count - 1; ++j) {
            CCPoint t = tileCentre(tiles, j);
            if ((vertical && t.x == curCentre.x) || (!vertical && t.y == curCentre.y)) {
                if (j == count - 1) kept->addObject(cur);
                continue;
            }
            kept->addObject(cur);
            // With the ++i below, i lands on j-1, the last tile of this run, which then starts the
            // next run.
            i = j - 2;
            break;
        }
        ++i;
    }
    kept->addObject(tiles->lastObject());
    m_route = kept;
    m_route->retain();
}

void Enemy::tick(float dt) {
    // Nothing after the removal uses the enemy, since its parent may have held the last reference.
    if (m_state == kStateFinished) {
        if (m_scene) m_scene->removeEnemy(this);
        stopAllActions();
        removeFromParentAndCleanup(true);
        return;
    }
    // Arrival counts only while hit points remain, so a dying enemy reaching the end never calls
    // hurtTangSeng; the scene hears of it before the node leaves.
    if (samePoint(getPosition(), m_endPosition) && m_hp > 0) {
        if (m_scene) {
            m_scene->addArrivedEnemy(this);
            m_scene->hurtTangSeng();
        }
        m_state = kStateFinished;
        if (m_scene) m_scene->countArrivedEnemy();
        stopAllActions();
        removeFromParentAndCleanup(true);
        if (m_scene) m_scene->removeEnemy(this);
        return;
    }
    checkStalledDeath();
    removeFinishedEffects();
    // An effect may end the enemy's life; the held array keeps each one alive meanwhile.
    CCArray* effects = CCArray::createWithArray(m_effects);
    CCObject* obj = NULL;
    CCARRAY_FOREACH(effects, obj) { static_cast<BulletEffect*>(obj)->update(dt); }
    if (m_hp > 0) moveAlongRoute(dt);
}

void Enemy::moveAlongRoute(float) {
    if (!m_route || m_route->count() == 0 || m_routeIndex >= (int)m_route->count() - 1) return;
    CCPoint pos = getPosition();
    CCPoint next = tileCentre(m_route, m_routeIndex + 1);
    CCPoint cur = tileCentre(m_route, m_routeIndex);
    // Reaching the next centre advances the index and makes the enemy Ready, which is what lets a
    // new leg start below.
    if (samePoint(pos, next)) {
        m_routeIndex += 1;
        m_state = kStateReady;
        // On the last tile: the goal test of the next tick takes over.
        if (m_routeIndex >= (int)m_route->count() - 1) return;
        next = tileCentre(m_route, m_routeIndex + 1);
        cur = tileCentre(m_route, m_routeIndex);
    }
    // A leg in progress, or a position between centres, waits; only Ready on the current centre
    // starts a leg.
    if (m_state == kStateWalking || !samePoint(pos, cur)) return;

    m_state = kStateWalking;
    float length = ccpDistance(cur, next);
    int direction = getDirection(cur.x, cur.y, next.x, next.y);
    // Up and down legs keep the last facing; right sets the sprite flip and a positive armature
    // scale, left a negative one.
    if (direction == kDirectionRight || direction == kDirectionLeft) {
        if (m_bodySprite) m_bodySprite->setFlipX(direction == kDirectionRight);
        if (m_bodyArmature) {
            float scaleX = std::fabs(m_bodyArmature->getScaleX());
            m_bodyArmature->setScaleX(direction == kDirectionRight ? scaleX : -scaleX);
        }
    }
    // A leg begun at speed 0 (stunned) lasts for ever until the stun ends it.
    float duration = length / m_speed;
    float gameSpeed = m_scene ? m_scene->getGameSpeed() : 1.0f;
    // Example: a 320-long leg at speed 80 lasts 4 s, played twice as fast at game speed 2; the tag
    // lets the speed methods find it.
    CCSpeed* walk = CCSpeed::create(CCMoveTo::create(duration, next), gameSpeed);
    walk->setTag(kWalkActionTag);
    stopAllActions();
    runAction(walk);
}

// A leg is vertical only when the x values agree within the tolerance; y grows upward, so a larger
// target y is Up.
int Enemy::getDirection(float fromX, float fromY, float toX, float toY) {
    if (std::fabs(fromX - toX) < kSamePointTolerance) {
        if (fromY < toY) return kDirectionUp;
        if (fromY > toY) return kDirectionDown;
        return kDirectionNone;
    }
    return fromX < toX ? kDirectionRight : kDirectionLeft;
}

// An estimate: the kept tiles ahead times kTileSide, corrected by the offset from the current
// centre. Example: 4 kept tiles, index 1, 50 past the centre toward the next gives 2 × 160 − 50 =
// 270. An offset the other way adds instead.
float Enemy::getDistanceToEnd() {
    if (!m_route || m_route->count() == 0) return kNoRouteDistance;
    int count = (int)m_route->count();
    int i = m_routeIndex;
    CCPoint pos = getPosition();
    if (i >= count - 1) return ccpDistance(pos, m_endPosition);
    CCPoint cur = tileCentre(m_route, i);
    float ahead = (count - i - 1) * kTileSide;
    if (samePoint(pos, cur)) return ahead;
    CCPoint next = tileCentre(m_route, i + 1);
    int d1 = getDirection(cur.x, cur.y, next.x, next.y);
    int d2 = getDirection(pos.x, pos.y, cur.x, cur.y);
    float a = ccpDistance(pos, cur);
    bool pastCentre = (d1 == kDirectionRight && d2 == kDirectionLeft) || (d1 == kDirectionLeft && d2 == kDirectionRight) ||
                      (d1 == kDirectionUp && d2 == kDirectionDown) || (d1 == kDirectionDown && d2 == kDirectionUp);
    return pastCentre ? ahead - a : ahead + a;
}

// ---------------------------------------------------------------------------------------
// Speed

namespace {

CCSpeed* speedAction(CCNode* node, int tag) {
    return node ? dynamic_cast<CCSpeed*>(node->getActionByTag(tag)) : NULL;
}

}  // namespace

// The CCSpeed rate is relative to the leg's built duration. Example: factor 0.5 at game speed 2
// gives rate 1.0, and m_speed halves for the next leg.
void Enemy::scaleSpeed(float factor) {
    m_speed = m_baseSpeed * factor;
    if (CCSpeed* walk = speedAction(this, kWalkActionTag)) {
        walk->setSpeed(factor * (m_scene ? m_scene->getGameSpeed() : 1.0f));
    }
}

// A zero base speed gives factor 0 and freezes the running leg. Example: base 80, new 40, game
// speed 1 gives rate 0.5.
void Enemy::changeSpeed(float newSpeed) {
    m_speed = newSpeed;
    if (CCSpeed* walk = speedAction(this, kWalkActionTag)) {
        float factor = m_baseSpeed > 0 ? newSpeed / m_baseSpeed : 0.0f;
        walk->setSpeed(factor * (m_scene ? m_scene->getGameSpeed() : 1.0f));
    }
}

void Enemy::resetSpeed() {
    m_speed = m_baseSpeed;
    if (CCSpeed* walk = speedAction(this, kWalkActionTag)) walk->setSpeed(m_scene ? m_scene->getGameSpeed() : 1.0f);
}

// Rescales each rate by new/old, so slows stay in place: a walk at 0.5 under game speed 1 becomes
// 1.0 under 2. An old speed of 0 would divide by zero, so nothing changes then.
void Enemy::onGameSpeedChanged(float oldSpeed, float newSpeed) {
    if (oldSpeed == 0) return;
    if (CCSpeed* walk = speedAction(this, kWalkActionTag)) walk->setSpeed(walk->getSpeed() / oldSpeed * newSpeed);
    if (CCSpeed* body = speedAction(m_bodySprite, kBodyActionTag)) body->setSpeed(body->getSpeed() / oldSpeed * newSpeed);
    if (m_bodyArmature) {
        CCArmatureAnimation* animation = m_bodyArmature->getAnimation();
        animation->setSpeedScale(animation->getSpeedScale() / oldSpeed * newSpeed);
    }
}

// ---------------------------------------------------------------------------------------
// Damage, effects and death

float Enemy::typeFactor(int attackType, int armorType) {
    // Rows are attack types 1–5 and columns armour types 1–5; each row and column holds one 1.01
    // and one 0.99. Example: attack 1 on the default armour 4 gives 0.99, attack 3 gives 1.01.
    const float up = 1.0f + 0.01f;
    const float down = 1.0f - 0.01f;
    static const float table[5][5] = {
        {1.0f, up, 1.0f, down, 1.0f},
        {down, 1.0f, 1.0f, 1.0f, up},
        {1.0f, 1.0f, 1.0f, up, down},
        {up, 1.0f, down, 1.0f, 1.0f},
        {1.0f, down, up, 1.0f, 1.0f},
    };
    if (attackType < 1 || attackType > 5 || armorType < 1 || armorType > 5) return 1.0f;
    return table[attackType - 1][armorType - 1];
}

void Enemy::hurt(int attack, int attackType) {
    int damage = computeDamage(attack, m_defence, typeFactor(attackType, m_armorType), rollUnit());
    m_hp -= damage;
    // The death hides the bar: an enemy dies once however many hits follow.
    if (m_hp <= 0 && m_bloodBarBack && m_bloodBarBack->isVisible()) die();
    updateBloodBar();
}

// Zero hit points, or a finished state, counts as not alive even while the death animation still
// plays.
bool Enemy::isAlive() { return m_hp >= 1 && m_state != kStateFinished; }

void Enemy::addEffect(BulletEffect* effect) { BulletEffect::addToEffects(m_effects, effect); }

void Enemy::removeFinishedEffects() {
    if (!m_effects) return;
    // Walks backwards so a removal doesn't shift elements still to be checked.
    for (int i = (int)m_effects->count() - 1; i >= 0; --i) {
        if (static_cast<BulletEffect*>(m_effects->objectAtIndex(i))->isFinished()) m_effects->removeObjectAtIndex(i);
    }
}

void Enemy::showStatusEffect(CCArmature* armature) {
    // One status effect at a time: the old one is stopped and removed first, and a NULL argument
    // just clears it.
    removeStatusEffect();
    m_statusEffect = armature;
    if (!armature) return;
    armature->getAnimation()->playByIndex(0);
    addChild(armature, kEffectZ);
}

void Enemy::showHitEffect(CCArmature* armature) {
    if (!armature) return;
    armature->getAnimation()->playByIndex(0);
    addChild(armature, kEffectZ);
}

void Enemy::removeStatusEffect() {
    if (!m_statusEffect) return;
    if (m_statusEffect->getAnimation()->isPlaying()) m_statusEffect->getAnimation()->stop();
    m_statusEffect->removeFromParentAndCleanup(true);
    m_statusEffect = NULL;
}

void Enemy::scaleDefence(float factor) {
    float lowered = m_baseDefence * factor;
    // Only lowers: with base 100, factor 0.8 gives 80, and a later 0.9 (90) leaves 80; a factor
    // above 1 never raises defence, and the result is truncated.
    if (lowered < m_defence) m_defence = (int)lowered;
}

void Enemy::resetDefence() { m_defence = m_baseDefence; }

void Enemy::showDeathArmatures(SEL_FrameEventCallFunc handler) {
    registerEffect("AnimTXMapSmoke");
    // The smoke takes the body armature's place, so later game-speed changes and the touch box act
    // on the smoke.
    if (m_bodyArmature) {
        if (m_bodyArmature->getAnimation()->isPlaying()) m_bodyArmature->getAnimation()->stop();
        m_bodyArmature->removeFromParentAndCleanup(true);
        m_bodyArmature = NULL;
    }
    m_bodyArmature = CCArmature::create("AnimTXMapSmoke");
    m_bodyArmature->setScale(2.0f);
    m_bodyArmature->getAnimation()->playByIndex(0);
    m_bodyArmature->setPosition(ccp(0, 0));
    addChild(m_bodyArmature, kArmatureZ);

    registerEffect("AnimTXMapGold");
    m_deathArmature = CCArmature::create("AnimTXMapGold");
    m_deathArmature->setScale(2.0f);
    m_deathArmature->getAnimation()->playByIndex(0);
    m_deathArmature->setPosition(ccp(0, 20));
    // The gold armature's frame event calls the type's handler, which marks the enemy finished;
    // the handler is also kept for checkStalledDeath.
    m_deathArmature->getAnimation()->setFrameEventCallFunc(this, handler);
    m_deathHandler = handler;
    addChild(m_deathArmature, kArmatureZ);
}

void Enemy::checkStalledDeath() {
    // Nothing to do before a death, after the handler has already run, or once finished.
    if (!m_deathArmature || !m_deathHandler || m_state == kStateFinished) return;
    if (m_deathArmature->getAnimation()->isPlaying()) return;
    CCLog("Enemy %d: the gold animation ended without a frame event; the enemy leaves now", m_enemyKey);
    SEL_FrameEventCallFunc handler = m_deathHandler;
    // Cleared before the call so the handler runs at most once; it receives a NULL bone and zero
    // frames.
    m_deathHandler = NULL;
    (this->*handler)(NULL, "", 0, 0);
}

void Enemy::die() {
    // A type's die calls this after showDeathArmatures; hiding the bar is what keeps hurt from
    // calling die again.
    showLockMark(false);
    hideBloodBar();
    if (m_scene) m_scene->showGoldEffect(getPosition(), m_reward);
    removeStatusEffect();
}

void Enemy::onDieFinished(CCBone*, const char*, int, int) {}

void Enemy::setBodySprite(CCSprite* sprite) {
    // Returning on the same sprite keeps the release below from freeing it before it would be
    // retained again.
    if (sprite == m_bodySprite) return;
    CC_SAFE_RELEASE(m_bodySprite);
    m_bodySprite = sprite;
    CC_SAFE_RETAIN(m_bodySprite);
}

void Enemy::showAppearEffect() {
    registerEffect("AnimTXMapGAppear");
    m_appearEffect = CCArmature::create("AnimTXMapGAppear");
    m_appearEffect->setAnchorPoint(ccp(0.5f, 0.3f));
    m_appearEffect->setScale(2.0f);
    m_appearEffect->getAnimation()->playByIndex(0);
    m_appearEffect->setPosition(ccp(10, 0));
    addChild(m_appearEffect, kArmatureZ);
}

// ---------------------------------------------------------------------------------------
// Touch

bool Enemy::ccTouchBegan(CCTouch* touch, CCEvent*) {
    // The build frame closes whatever the touch hits.
    if (m_scene && m_scene->getTowerSelectorLayer()) m_scene->getTowerSelectorLayer()->hide();
    // The box is the body armature's content size centred on the position, padded by 15 on each
    // side. Example: 100×80 at (200,300) spans x 135–265 and y 245–355.
    CCPoint location = touch->getLocation();
    CCPoint p = getPosition();
    CCSize s = m_bodyArmature ? m_bodyArmature->getContentSize() : CCSizeMake(0, 0);
    CCRect box = CCRectMake(p.x - s.width / 2 - 15, p.y - s.height / 2 - 15, s.width + 30, s.height + 30);
    // A miss returns false and leaves the touch to other delegates; a hit is swallowed, and
    // toggleLock runs only when a scene is set.
    if (!box.containsPoint(location)) return false;
    if (!m_scene) return true;
    toggleLock(m_scene);
    return true;
}

// ---------------------------------------------------------------------------------------
// What every type shares

bool Enemy::createTypeDisplay(int key, const char* armatureName, const CCPoint& anchor, float scale) {
    m_routeIndex = 0;
    m_state = kStateReady;
    CCSprite* body = CCSprite::create();
    setBodySprite(body);
    body->setPosition(ccp(0, 0));
    addChild(body);

    char folder[64];
    // Example: key 201 with AnimGRice loads texture/enemy/201/AnimGRice0.png, AnimGRice0.plist and
    // AnimGRice.ExportJson.
    snprintf(folder, sizeof(folder), "texture/enemy/%d/", key);
    std::string base = std::string(folder) + armatureName;
    CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
        (base + "0.png").c_str(), (base + "0.plist").c_str(), (base + ".ExportJson").c_str());
    m_bodyArmature = CCArmature::create(armatureName);
    m_bodyArmature->setAnchorPoint(anchor);
    m_bodyArmature->setScale(scale);
    m_bodyArmature->getAnimation()->playByIndex(0);
    m_bodyArmature->setPosition(ccp(0, 0));
    addChild(m_bodyArmature, kArmatureZ);
    return true;
}

bool Enemy::setupStatsFromWave(int levelId, int wave, int subWave, float factor) {
    // levelId packs the big level in the thousands and the little level below; both, like wave and
    // subWave, are 1-based. Example: 2005 reads big level index 1 and little level index 4.
    PTBigLevel* bigLevel = PTLevelManager::sharedPTLevelManager()->getBigLevel(levelId / 1000 - 1);
    PTLittleLevel* littleLevel = bigLevel ? bigLevel->getLittleLevel(levelId % 1000 - 1) : NULL;
    Wave* waveRecord = littleLevel ? littleLevel->getWave(wave - 1) : NULL;
    SubWave* record = waveRecord ? waveRecord->getSubWave(subWave - 1) : NULL;
    if (!record) {
        CCLog("Enemy %d: level %d has no wave %d enemy %d; stats left unset", m_enemyKey, levelId, wave, subWave);
        return false;
    }
    // The factor scales hit points and defence, truncated, but not speed or reward.
    int hp = (int)(factor * (float)record->getHp());
    if (hp < 1) {
        // An enemy without hit points would never walk, never be a target and never end.
        CCLog("Enemy %d: level %d wave %d enemy %d has %d hit points after the factor; it gets 1", m_enemyKey,
              levelId, wave, subWave, hp);
        hp = 1;
    }
    m_maxHp = hp;
    m_hp = hp;
    m_baseSpeed = (float)record->getSpeed();
    m_speed = m_baseSpeed;
    m_baseDefence = (int)(factor * (float)record->getDefence());
    m_defence = m_baseDefence;
    m_reward = record->getCommission();
    return true;
}
