// Base of every tower type.
//
// Writing a new tower type:
//  - Most types are "common shape" armature towers: derive from TowerCommonShape
//    (TowerCommonShape.h), give its constructor a TowerArt row (art stem, body frame,
//    scale, anchor, quarter turn, optional ground sprite) and override `attack(float dt)`
//    (fire when `attackTimer > attackInterval`, call `playFiringArmature()`, arm the bullet
//    with `armBullet(bullet)`, hand it to `GameScene::addBullet` / `addTopBullet`, then
//    reset `attackTimer`; a bullet flying to a point goes through `shootPointFlight`, a
//    bursting one through `throwBurst`). The display, the upgrade rebuild and the firing
//    frame event come from TowerCommonShape; init, readyToAttack, findTarget and
//    updateAttackTimer are Tower's own.
//  - A type that never turns wraps its base in the TowerNoTurn<> mixin (TowerNoTurn.h).
//  - A type with its own art derives from Tower directly and overrides createDisplay,
//    showUpgrade (call `levelUpStandard()` first and `Tower::showUpgrade()` last) and
//    attack. readyToAttack, findTarget and updateAttackTimer have the standard rules
//    here; a type with other rules overrides them.
//  - Give the type a static `create()` (CREATE_FUNC) and register it once, in its .cpp:
//        TS_REGISTER_TOWER(TowerCreatorXxx, TowerXxx, 1xx)
//    (TowerFactory.h). The first registration of a key wins.
//  - Bullets derive from Bullet (Bullet.h); the hit helpers are in BulletHitHelper.h and
//    "register the export, then create the armature" is BattleArmature::create.
#pragma once

#include "engine.h"

class GameScene;
class AttackableInterface;
class BulletEffect;
class Bullet;
class BulletLandingBurst;

// Speed and burst radius of the three levels of a bursting type (Tower::throwBurst).
struct BurstStats {
    int speed[3];
    int radius[3];
};

class Tower : public cc::CCNode, public cc::CCTargetedTouchDelegate {
  public:
    Tower();
    ~Tower() override;

    virtual int getTowerKey();
    virtual void setTowerKey(int key);
    virtual int getTowerType();
    virtual void setTowerType(int type);
    virtual int getLevel();
    virtual void setLevel(int level);
    virtual int getEnhanceLevel();
    virtual void setEnhanceLevel(int level);
    virtual GameScene* getGameScene();
    virtual void setGameScene(GameScene* scene);
    virtual int getAttackRadius();
    virtual void setAttackRadius(int radius);
    virtual int getTurnSpeed();
    virtual void setTurnSpeed(int speed);
    virtual cc::CCNode* getTowerSprite();
    virtual cc::CCNode* getSecondSprite();
    virtual void setSecondSprite(cc::CCNode* node);
    virtual cc::CCArmature* getRemoveEffect();
    virtual void setRemoveEffect(cc::CCArmature* effect);
    virtual cc::CCNode* getBaseSprite();
    virtual float getAttackInterval();
    virtual void setAttackInterval(float interval);
    virtual float getAttackTimer();
    virtual void setAttackTimer(float timer);
    virtual float getAttackFactor();
    virtual void setAttackFactor(float factor);
    virtual int getAttackType();
    virtual void setAttackType(int type);
    virtual cc::CCArmature* getUpgradeEffect();
    virtual void setUpgradeEffect(cc::CCArmature* effect);

    virtual void createDisplay();
    virtual bool canUpgrade();
    virtual void showUpgrade();
    virtual void showBuildEffect();
    // The standard readiness: the timer starts at the interval (the first shot is due).
    virtual void readyToAttack();
    virtual bool isInRange(AttackableInterface* t);
    // The standard target rule (findStandardTarget).
    virtual AttackableInterface* findTarget();
    virtual AttackableInterface* getTarget();
    virtual void setTarget(AttackableInterface* t);
    virtual void clearTarget();
    // The standard timer (updateStandardTimer).
    virtual void updateAttackTimer(float dt);
    virtual void attack(float dt) = 0;
    virtual void turnToTarget();
    virtual void stopTurning();
    virtual void onTargetRemoved(AttackableInterface* t);
    virtual bool needTurn();
    virtual bool isAimed();
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    virtual void onGameSpeedChanged(float oldSpeed, float newSpeed);
    virtual void removeSelf(cc::CCBone* bone, const char* eventName, int originFrame, int currentFrame);
    virtual void showRemoveEffect();

    bool init() override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    void removeFinishedEffects();
    void onTurnFinished();
    void addEffect(BulletEffect* e);

    // The effects acting on the tower (for tests and tools).
    cc::CCArray* getEffects() { return m_effects; }
    // A turn is running.
    bool isTurning() const { return m_turning; }
    // Sold: waiting for the smoke's frame event, no longer aiming, firing or opening menus.
    bool isLeaving() const { return m_leaving; }

  protected:
    // The standard target rule: the locked enemy in range (visible or not), else the
    // visible in-range enemy nearest the goal (below 100000; ties keep the earlier one).
    AttackableInterface* findStandardTarget();
    // attackTimer += dt x game speed.
    void updateStandardTimer(float dt);
    // Below level 3: level + 1, radius and interval scaled by the new level's row.
    void levelUpStandard();
    // Standard arming: scene, factor, limits and luck of the enhance row, level, target,
    // position at the tower. Speed, rotation and the layer are the type's.
    void armBullet(Bullet* bullet);
    // The throw of the bursting types (tower 104 and the TowerBurstThrower family) at a
    // set target: the bullet (null: nothing happens) is armed, gets the speed and burst
    // radius of its level from the table, the target's kind, the body's rotation and the
    // target's position, flies there and joins the scene's upper bullet layer; the timer
    // restarts.
    void throwBurst(BulletLandingBurst* bullet, const BurstStats& stats);
    // Replaces the turning body (removing the old one); keeps nothing of the old one.
    void setTowerSprite(cc::CCNode* node);
    void setBaseSprite(cc::CCNode* node);
    float currentGameSpeed();

    int m_towerKey;
    int m_towerType;
    int m_level;
    int m_enhanceLevel;
    GameScene* m_scene;
    int m_attackRadius;
    int m_turnSpeed;
    cc::CCNode* m_towerSprite;
    cc::CCNode* m_secondSprite;
    cc::CCArmature* m_removeEffect;
    cc::CCNode* m_baseSprite;
    float m_attackInterval;
    float m_attackTimer;
    float m_attackFactor;
    int m_attackType;
    cc::CCArmature* m_upgradeEffect;
    bool m_turning;
    AttackableInterface* m_target;
    cc::CCArray* m_effects;
    bool m_leaving;
    bool m_removed;
};
