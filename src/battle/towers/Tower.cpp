/*
 * A tower is a CCNode whose update drives its battle loop: it advances the attack timer in game
 * time, ticks its bullet effects, keeps or replaces its target, rotates its sprite with a tagged
 * CCSpeed action and calls attack(dt) once aimed within 10 degrees. Targeting prefers the scene's
 * locked target, then the visible in-range enemy with the smallest getDistanceToEnd. m_target,
 * m_turning and m_attackTimer are shared by update, the turning helpers and the firing helpers.
 * Leaving starts with showRemoveEffect, which sets m_leaving and stops updates, and the smoke's
 * frame event then calls removeSelf.
 */
#include "Tower.h"

#include <cmath>
#include <cstdio>

#include "AttackableInterface.h"
#include "BattleArmature.h"
#include "Bullet.h"
#include "BulletEffect.h"
#include "BulletLandingBurst.h"
#include "Enemy.h"
#include "GameScene.h"
#include "GeometryHelper.h"
#include "TowerEnhanceLevel.h"
#include "TowerLevel.h"
#include "TowerLevelManager.h"
#include "TowerSelectorItemLayer.h"
#include "TowerSelectorLayer.h"
#include "TowerUpgradeItemLayer.h"
#include "TowerUpgradeLayer.h"

USING_NS_CC;

namespace {
// Tag of the CCSpeed-wrapped turn action, so that stopTurning and onGameSpeedChanged can find it
// on the tower sprite.
const int kTurnActionTag = 1;
// Targeted-delegate priority used in onEnter; the delegate swallows, so a touch this tower claims
// reaches no later delegate.
const int kTowerTouchPriority = 10;
// Half side of the square touch area, so 80 gives a 160-by-160 box centred on the tower's
// position.
const float kTouchHalfBox = 80.0f;
// Starting best distance in findStandardTarget, so an enemy whose getDistanceToEnd is 100000 or
// more is never picked.
const float kNoTarget = 100000.0f;
} // namespace

// Only zeroes the fields; init then sets the working defaults, such as -1 for key and type and 1
// for the attack factor.
Tower::Tower()
    : m_towerKey(0), m_towerType(0), m_level(0), m_enhanceLevel(0), m_scene(NULL), m_attackRadius(0),
      m_turnSpeed(0), m_towerSprite(NULL), m_secondSprite(NULL), m_removeEffect(NULL), m_baseSprite(NULL),
      m_attackInterval(0.0f), m_attackTimer(0.0f), m_attackFactor(0.0f), m_attackType(0),
      m_upgradeEffect(NULL), m_turning(false), m_target(NULL), m_effects(NULL), m_leaving(false),
      m_removed(false) {}

// Releases the effects array retained in init, after removeAllObjects drops the array's hold on
// each effect.
Tower::~Tower() {
    if (m_effects) {
        m_effects->removeAllObjects();
        m_effects->release();
    }
}

int Tower::getTowerKey() {
    return m_towerKey;
}
void Tower::setTowerKey(int key) {
    m_towerKey = key;
}
int Tower::getTowerType() {
    return m_towerType;
}
void Tower::setTowerType(int type) {
    m_towerType = type;
}
int Tower::getLevel() {
    return m_level;
}
void Tower::setLevel(int level) {
    m_level = level;
}
int Tower::getEnhanceLevel() {
    return m_enhanceLevel;
}
void Tower::setEnhanceLevel(int level) {
    m_enhanceLevel = level;
}
GameScene* Tower::getGameScene() {
    return m_scene;
}
void Tower::setGameScene(GameScene* scene) {
    m_scene = scene;
}
int Tower::getAttackRadius() {
    return m_attackRadius;
}
void Tower::setAttackRadius(int radius) {
    m_attackRadius = radius;
}
int Tower::getTurnSpeed() {
    return m_turnSpeed;
}
void Tower::setTurnSpeed(int speed) {
    m_turnSpeed = speed;
}
CCNode* Tower::getTowerSprite() {
    return m_towerSprite;
}
CCNode* Tower::getSecondSprite() {
    return m_secondSprite;
}
void Tower::setSecondSprite(CCNode* node) {
    m_secondSprite = node;
}
CCArmature* Tower::getRemoveEffect() {
    return m_removeEffect;
}
void Tower::setRemoveEffect(CCArmature* effect) {
    m_removeEffect = effect;
}
CCNode* Tower::getBaseSprite() {
    return m_baseSprite;
}
float Tower::getAttackInterval() {
    return m_attackInterval;
}
void Tower::setAttackInterval(float interval) {
    m_attackInterval = interval;
}
float Tower::getAttackTimer() {
    return m_attackTimer;
}
void Tower::setAttackTimer(float timer) {
    m_attackTimer = timer;
}
float Tower::getAttackFactor() {
    return m_attackFactor;
}
void Tower::setAttackFactor(float factor) {
    m_attackFactor = factor;
}
int Tower::getAttackType() {
    return m_attackType;
}
void Tower::setAttackType(int type) {
    m_attackType = type;
}
CCArmature* Tower::getUpgradeEffect() {
    return m_upgradeEffect;
}
void Tower::setUpgradeEffect(CCArmature* effect) {
    m_upgradeEffect = effect;
}

// Resets the targeting, turning, timer and leaving state; the attack factor starts at 1, and
// armBullet copies it onto each bullet.
bool Tower::init() {
    if (!CCNode::init())
        return false;
    m_towerKey = -1;
    m_towerType = -1;
    setAnchorPoint(ccp(0.5f, 0.5f));
    m_level = 0;
    m_scene = NULL;
    m_target = NULL;
    m_attackRadius = 0;
    m_turnSpeed = 0;
    m_removeEffect = NULL;
    m_turning = false;
    m_attackInterval = 100000.0f;
    m_attackTimer = 0.0f;
    // The array is created and retained only once, so a second init keeps the same array and its
    // effects.
    if (!m_effects) {
        m_effects = CCArray::create();
        m_effects->retain();
    }
    m_attackFactor = 1.0f;
    m_attackType = 4;
    m_leaving = false;
    m_removed = false;
    return true;
}

// Replacing the sprite removes the old one from its parent with cleanup. The new node is not added
// here, so callers add it first, as createDisplay does.
void Tower::setTowerSprite(CCNode* node) {
    if (m_towerSprite && m_towerSprite != node)
        m_towerSprite->removeFromParentAndCleanup(true);
    m_towerSprite = node;
}

void Tower::setBaseSprite(CCNode* node) {
    if (m_baseSprite && m_baseSprite != node)
        m_baseSprite->removeFromParentAndCleanup(true);
    m_baseSprite = node;
}

void Tower::createDisplay() {
    char name[64];
    // For tower type 12 the frame name is "texture/tower/12level1.png", looked up in the sprite
    // frame cache.
    snprintf(name, sizeof(name), "texture/tower/%dlevel1.png", m_towerType);
    CCSprite* sprite = CCSprite::createWithSpriteFrameName(name);
    sprite->setPosition(ccp(0, 0));
    addChild(sprite);
    setTowerSprite(sprite);
}

// Levels 0, 1 and 2 can still go up, and levelUpStandard also stops at 3.
bool Tower::canUpgrade() {
    return m_level < 3;
}

// Any previous upgrade or build effect is stopped and removed first, since both share
// m_upgradeEffect.
void Tower::showUpgrade() {
    if (m_upgradeEffect) {
        if (m_upgradeEffect->getAnimation()->isPlaying())
            m_upgradeEffect->getAnimation()->stop();
        m_upgradeEffect->removeFromParentAndCleanup(true);
        m_upgradeEffect = NULL;
    }
    CCArmature* effect = BattleArmature::create("texture/Effect", "AnimUpgradeTX");
    effect->setScale(2.5f);
    effect->setRotation(-90.0f);
    effect->setPosition(ccp(-50, 0));
    effect->getAnimation()->playByIndex(0);
    addChild(effect, 2);
    m_upgradeEffect = effect;
    // Clearing the flag lets the next update start a new turn if needTurn still holds.
    m_turning = false;
}

// Uses the same slot as showUpgrade, so a build effect and an upgrade effect replace each other.
void Tower::showBuildEffect() {
    if (m_upgradeEffect) {
        if (m_upgradeEffect->getAnimation()->isPlaying())
            m_upgradeEffect->getAnimation()->stop();
        m_upgradeEffect->removeFromParentAndCleanup(true);
        m_upgradeEffect = NULL;
    }
    CCArmature* effect = BattleArmature::create("texture/Effect", "YanWu");
    effect->setScale(1.8f);
    effect->setRotation(-90.0f);
    effect->setPosition(ccp(0, 0));
    effect->getAnimation()->playByIndex(0);
    addChild(effect, 2);
    m_upgradeEffect = effect;
}

// A null or dead target is never in range; otherwise the attack circle around the tower's position
// is tested against the target's hit rect.
bool Tower::isInRange(AttackableInterface* t) {
    if (!t || !t->isAlive())
        return false;
    CCRect rect = t->getHitRect();
    // The hit rect is relative to the target, so origin (-20, -20) on a target at (300, 100)
    // becomes (280, 80).
    rect.origin = rect.origin + t->getPosition();
    return isCircleIntersectRect(getPosition(), (float)m_attackRadius, rect);
}

AttackableInterface* Tower::getTarget() {
    return m_target;
}

// Null clears the target, but an out-of-range target is ignored and the previous target stays.
void Tower::setTarget(AttackableInterface* t) {
    if (!t) {
        m_target = NULL;
        return;
    }
    if (isInRange(t))
        m_target = t;
}

void Tower::clearTarget() {
    m_target = NULL;
}

// m_target is a plain pointer that this class never retains, so this removal notice is what clears
// it; removing any other target leaves it alone.
void Tower::onTargetRemoved(AttackableInterface* t) {
    if (t && t == m_target)
        m_target = NULL;
}

float Tower::currentGameSpeed() {
    return m_scene ? m_scene->getGameSpeed() : 1.0f;
}

// Starts one rotation toward the target and sets m_turning, which onTurnFinished clears when the
// sequence's call-func runs.
void Tower::turnToTarget() {
    if (!m_target || !m_towerSprite)
        return;
    float a = (float)getAngle(getPosition(), m_target->getPosition());
    float r = m_towerSprite->getRotation();
    float d = normalizeAngle(a - r);
    // The duration is the angle over the turn speed: 90 degrees left at a turn speed of 180 takes
    // 0.5 s, or 0.25 s of real time at game speed 2.
    float duration = fabsf(d) / (float)m_turnSpeed;
    CCRotateTo* rotate = CCRotateTo::create(duration, a);
    CCSequence* sequence =
        CCSequence::create(rotate, CCCallFunc::create(this, callfunc_selector(Tower::onTurnFinished)), NULL);
    // Wrapping the turn in CCSpeed lets onGameSpeedChanged rescale a turn already under way.
    CCSpeed* speed = CCSpeed::create(sequence, currentGameSpeed());
    speed->setTag(kTurnActionTag);
    m_towerSprite->runAction(speed);
    m_turning = true;
}

// A stopped action never reaches its call-func, so the flag is cleared here directly.
void Tower::stopTurning() {
    if (m_towerSprite)
        m_towerSprite->stopActionByTag(kTurnActionTag);
    onTurnFinished();
}

void Tower::onTurnFinished() {
    m_turning = false;
}

// A turn is needed only when the target's bearing and the sprite's rotation differ by at least 1
// degree.
bool Tower::needTurn() {
    if (!m_target || !m_towerSprite)
        return false;
    float a = (float)getAngle(getPosition(), m_target->getPosition());
    float d = normalizeAngle(a - normalizeAngle(m_towerSprite->getRotation()));
    return fabsf(d) >= 1.0f;
}

// Firing is allowed inside 10 degrees, wider than needTurn's 1: with the target at 45 degrees and
// the sprite at 40, the tower keeps turning and can already fire.
bool Tower::isAimed() {
    if (!m_target || !m_towerSprite)
        return false;
    float a = (float)getAngle(getPosition(), m_target->getPosition());
    float d = normalizeAngle(a - m_towerSprite->getRotation());
    return fabsf(d) < 10.0f;
}

void Tower::removeFinishedEffects() {
    if (!m_effects)
        return;
    // Walks backwards so that removing an item does not shift the ones still to be checked.
    for (int i = (int)m_effects->count() - 1; i >= 0; --i) {
        BulletEffect* e = static_cast<BulletEffect*>(m_effects->objectAtIndex((unsigned int)i));
        if (e->isFinished())
            m_effects->removeObjectAtIndex((unsigned int)i);
    }
}

// Ignores a null effect or a missing array and leaves the adding to BulletEffect::addToEffects.
void Tower::addEffect(BulletEffect* e) {
    if (!e || !m_effects)
        return;
    BulletEffect::addToEffects(m_effects, e);
}

// Returns at once for a leaving tower; showRemoveEffect also unschedules updates.
void Tower::update(float dt) {
    if (m_leaving)
        return;
    // 1. attack timer
    updateAttackTimer(dt);
    // 2. effects
    removeFinishedEffects();
    if (m_effects->count() > 0) {
        // Iterates over a copy, so an effect's update can change m_effects without disturbing this
        // loop.
        CCArray* snapshot = CCArray::createWithArray(m_effects);
        CCObject* obj = NULL;
        CCARRAY_FOREACH(snapshot, obj) {
            static_cast<BulletEffect*>(obj)->update(dt);
        }
    }
    // 3. the player's lock
    AttackableInterface* locked = m_scene ? m_scene->getLockedTarget() : NULL;
    // A locked target of any target type takes over when it is visible and in range, whereas
    // findStandardTarget accepts only an enemy-type lock.
    if (locked && locked != m_target && locked->isVisible() && isInRange(locked))
        m_target = locked;
    // 4. validation
    if (m_target && (!m_target->isAlive() || !isInRange(m_target) || !m_target->isVisible()))
        m_target = NULL;
    // 5. turn and fire
    if (m_target) {
        // Within 1 degree any running turn is stopped; otherwise a turn starts only if none is in
        // progress, and firing depends on isAimed alone.
        if (!needTurn()) {
            stopTurning();
        } else if (!m_turning) {
            turnToTarget();
        }
        if (isAimed())
            attack(dt);
    } else {
        // 6. a new target, used from the next frame on
        AttackableInterface* found = findTarget();
        if (found)
            m_target = found;
    }
}

// A locked enemy in range wins without a visibility check; otherwise the visible in-range enemy
// with the smallest getDistanceToEnd is chosen.
AttackableInterface* Tower::findStandardTarget() {
    AttackableInterface* locked = m_scene ? m_scene->getLockedTarget() : NULL;
    if (locked && locked->getTargetType() == AttackableInterface::kTargetEnemy && isInRange(locked))
        return locked;
    if (!m_scene)
        return NULL;
    CCArray* enemies = m_scene->getEnemies();
    if (!enemies || enemies->count() == 0)
        return NULL;
    AttackableInterface* best = NULL;
    float bestDistance = kNoTarget;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(enemies, obj) {
        Enemy* enemy = static_cast<Enemy*>(obj);
        if (!isInRange(enemy) || !enemy->isVisible())
            continue;
        float distance = enemy->getDistanceToEnd();
        // The strict less-than keeps the first enemy in array order on a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = enemy;
        }
    }
    return best;
}

// The timer grows in game time, so dt 0.016 at speed 2 adds 0.032.
void Tower::updateStandardTimer(float dt) {
    m_attackTimer += dt * currentGameSpeed();
}

// Sets the timer to the full interval, and throwBurst puts it back to 0 after a shot.
void Tower::readyToAttack() {
    m_attackTimer = m_attackInterval;
}

// Update calls this only while no target is held.
AttackableInterface* Tower::findTarget() {
    return findStandardTarget();
}

void Tower::updateAttackTimer(float dt) {
    updateStandardTimer(dt);
}

// The level rises before the row lookup, so with a missing row the level is still raised while
// range and interval stay the same.
void Tower::levelUpStandard() {
    if (m_level >= 3)
        return;
    m_level += 1;
    TowerLevel* row = TowerLevelManager::sharedTowerLevelManager()->findTowerLevel(m_towerType, m_level);
    if (!row) {
        CCLog("Tower %d: no TowerInBattle row for level %d, range and interval kept", m_towerType, m_level);
        return;
    }
    // The multipliers compound on the current values and the radius is truncated, so 150 × 1.15 =
    // 172.5 becomes 172.
    m_attackRadius = (int)(m_attackRadius * row->getTowerAttackRadius());
    m_attackInterval = m_attackInterval * row->getTowerAttackInterval();
}

// Damage limits and luck come from the enhance row for this tower type and enhance level;
// everything else is copied from the tower.
void Tower::armBullet(Bullet* bullet) {
    if (!bullet)
        return;
    bullet->setGameScene(m_scene);
    bullet->setAttackFactor(getAttackFactor());
    TowerEnhanceLevel* row =
        TowerLevelManager::sharedTowerLevelManager()->findTowerEnhanceLevel(m_towerType, m_enhanceLevel);
    if (row) {
        bullet->setAttackLowerLimit((int)row->getTowerAttackLowerLimit());
        bullet->setAttackTopLimit((int)row->getTowerAttackTopLimit());
        bullet->setAttackLuck(row->getTowerAttackLuck());
    } else {
        CCLog("Tower %d: no TowerEnhance row for level %d, the bullet deals no damage", m_towerType,
              m_enhanceLevel);
    }
    bullet->setLevel(getLevel());
    bullet->setTarget(getTarget());
    bullet->setPosition(getPosition());
}

// Expects a current target, since the target's type and position are read without a check.
void Tower::throwBurst(BulletLandingBurst* bullet, const BurstStats& stats) {
    if (!bullet)
        return;
    armBullet(bullet);
    int level = bullet->getLevel();
    // Levels 0 and 1 use index 0, level 2 uses index 1, and level 3 and above use index 2 of the
    // speed and radius tables.
    int index = level >= 3 ? 2 : (level == 2 ? 1 : 0);
    bullet->setSpeed(stats.speed[index]);
    bullet->setSplashRadius(stats.radius[index]);
    bullet->setTargetType(m_target->getTargetType());
    if (m_towerSprite)
        bullet->setRotation(m_towerSprite->getRotation());
    bullet->setTargetPosition(m_target->getPosition());
    bullet->flyToTargetPosition();
    // Without a scene the bullet is armed and launched but added to no node here.
    if (m_scene)
        m_scene->addTopBullet(bullet);
    // Each throw restarts the attack timer from 0.
    m_attackTimer = 0.0f;
}

// Every touch that reaches this tower hides the selector layers, even a touch outside its box.
bool Tower::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    (void)event;
    if (m_scene) {
        if (m_scene->getTowerSelectorLayer())
            m_scene->getTowerSelectorLayer()->hide();
        if (m_scene->getTowerSelectorItemLayer())
            m_scene->getTowerSelectorItemLayer()->hide();
    }
    CCPoint p = touch->getLocation();
    CCRect box(getPositionX() - kTouchHalfBox, getPositionY() - kTouchHalfBox, 2 * kTouchHalfBox,
               2 * kTouchHalfBox);
    // Returning false leaves the touch to the other delegates, such as other towers.
    if (!box.containsPoint(p))
        return false;
    // A sold tower only waits for its smoke: it takes the touch but opens nothing.
    if (m_leaving || !m_scene)
        return true;
    // The item layer gets the type and level before showForTower is called.
    if (m_scene->getTowerUpgradeLayer())
        m_scene->getTowerUpgradeLayer()->showForTower(this);
    m_scene->delayGuideHint();
    TowerUpgradeItemLayer* items = m_scene->getTowerUpgradeItemLayer();
    if (items) {
        items->setTowerType(m_towerType);
        items->setLevel(m_level);
        items->showForTower(this);
    }
    return true;
}

// Rescales only a turn in progress, by the speed ratio: old 1 and new 2 double its CCSpeed. An old
// speed of 0 is skipped to avoid dividing by zero.
void Tower::onGameSpeedChanged(float oldSpeed, float newSpeed) {
    if (!m_towerSprite || oldSpeed == 0.0f)
        return;
    CCSpeed* speed = dynamic_cast<CCSpeed*>(m_towerSprite->getActionByTag(kTurnActionTag));
    if (speed)
        speed->setSpeed(speed->getSpeed() * newSpeed / oldSpeed);
}

// This is the smoke's frame-event callback; m_removed makes the removal happen once even if more
// frame events arrive.
void Tower::removeSelf(CCBone* bone, const char* eventName, int originFrame, int currentFrame) {
    (void)bone;
    (void)eventName;
    (void)originFrame;
    (void)currentFrame;
    if (m_removed)
        return;
    m_removed = true;
    if (m_scene) {
        // With a scene, the scene does the removal; otherwise the tower detaches itself with
        // cleanup.
        m_scene->removeTower(this);
    } else {
        removeFromParentAndCleanup(true);
    }
}

// Hides the tower's sprites and plays the smoke in the remove-effect slot, after stopping and
// removing any previous remove effect.
void Tower::showRemoveEffect() {
    if (m_removeEffect) {
        if (m_removeEffect->getAnimation()->isPlaying())
            m_removeEffect->getAnimation()->stop();
        m_removeEffect->removeFromParentAndCleanup(true);
        m_removeEffect = NULL;
    }
    if (m_towerSprite)
        m_towerSprite->setVisible(false);
    if (m_secondSprite)
        m_secondSprite->setVisible(false);
    CCArmature* smoke = BattleArmature::create("texture/Effect", "YanWu");
    smoke->setScale(1.8f);
    smoke->setRotation(-90.0f);
    smoke->getAnimation()->playByIndex(0);
    smoke->setPosition(ccp(0, 0));
    // removeSelf runs from this callback when the smoke animation fires a frame event.
    smoke->getAnimation()->setFrameEventCallFunc(this, frameEvent_selector(Tower::removeSelf));
    addChild(smoke, 2);
    m_removeEffect = smoke;
    // Leaving: no more aiming, firing or menus until the smoke's event removes the tower.
    m_leaving = true;
    if (m_towerSprite)
        m_towerSprite->stopActionByTag(kTurnActionTag);
    m_turning = false;
    // Stops the per-frame update, so no targeting or firing happens during the smoke.
    unscheduleUpdate();
}

void Tower::onEnter() {
    CCNode::onEnter();
    // Registered as a swallowing targeted delegate at priority 10; onExit removes it so a tower
    // that has left the scene gets no more touches.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTowerTouchPriority, true);
}

void Tower::onExit() {
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    CCNode::onExit();
}
