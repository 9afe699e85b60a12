// Base of every bullet type.
//
// Writing a new bullet type:
//  - Derive from Bullet; add `static XxxBullet* create(int bulletType, int level)` (new,
//    init, autorelease; delete and null when init fails) and `virtual bool init(int, int)`
//    that calls `Bullet::init()` first, stores type and level and builds the display node
//    (`setBulletNode` + addChild).
//  - Override `update(float)`: empty for bullets that end through their hit routine (the
//    base update ends the bullet at once), or the whole flight for self-moving bullets.
//  - A bullet that flies by an action: `runFlight(point, speed, callfunc_selector(X::hit))`
//    runs MoveTo + CallFunc inside a CCSpeed of tag 1 at the current game speed, and the
//    base `onGameSpeedChanged` rescales that action; nothing more to override.
//  - The hit routine tests `getTarget()` (the scene clears it when the target leaves),
//    hurts with `calculateAttack()` and `getAttackType()`, then calls `endBullet()`, the
//    standard end (the bullet may be freed afterwards: touch nothing after it).
//  - A bullet whose damage waits for an armature frame event calls
//    `watchArmature(armature)` after starting it and `checkWatchedArmature()` from its
//    update; if the armature stops without the event, `onMissedFrameEvent()` runs once
//    (override it to run the hit; the default only ends the bullet) with a log line.
//    Call `stopWatchingArmature()` when the event arrives.
//  - Add `using Bullet::init;` next to `init(int, int)` (it hides the engine's init()).
//  - Area, edge and circle tests: BulletHitHelper.h.
#pragma once

#include "engine.h"

class GameScene;
class AttackableInterface;

class Bullet : public cc::CCNode {
  public:
    Bullet();
    ~Bullet() override;

    virtual int getBulletType();
    virtual void setBulletType(int type);
    virtual int getLevel();
    virtual void setLevel(int level);
    virtual GameScene* getGameScene();
    virtual void setGameScene(GameScene* scene);
    virtual AttackableInterface* getTarget();
    virtual void setTarget(AttackableInterface* target);
    virtual int getAttackLowerLimit();
    virtual void setAttackLowerLimit(int value);
    virtual int getAttackTopLimit();
    virtual void setAttackTopLimit(int value);
    virtual int getAttackLuck();
    virtual void setAttackLuck(int value);
    virtual float getAttackFactor();
    virtual void setAttackFactor(float factor);
    virtual int getAttackType();
    virtual void setAttackType(int type);
    virtual void clearEffects();
    virtual void clearTarget();
    // Rescales the running flight (the CCSpeed of tag 1 on the bullet) by new / old.
    virtual void onGameSpeedChanged(float oldSpeed, float newSpeed);

    bool init() override;
    // Default: the standard end in the first frame. Types override it.
    void update(float dt) override;

    void setBulletNode(cc::CCNode* node);
    cc::CCNode* getBulletNode() const { return m_bulletNode; }
    // The attack value of one hit (consumes one roll of the battle's random source).
    int calculateAttack();

    bool isFinished() const { return m_finished; }
    cc::CCArray* getEffects() { return m_effects; }

    // The standard end: finished, out of its parent (actions and schedules stop) and out of
    // the scene's bullet list. Runs once; the bullet lives on until the frame's pool drain.
    void endBullet();

    // Which value the attack formula takes as the random share r in [0, 1]; tests replace
    // it through the battle's random source.
    static float attackRoll();

  protected:
    // MoveTo(point) + CallFunc(hit) inside a CCSpeed of tag 1 at the current game speed;
    // the duration is distance / speed seconds.
    void runFlight(const cc::CCPoint& point, float speed, cc::SEL_CallFunc hit);
    float currentGameSpeed();

    // Safety net for bullets whose damage waits for a frame event.
    void watchArmature(cc::CCArmature* armature);
    void stopWatchingArmature();
    // Called once, with a log line, when the watched armature stopped without its event.
    virtual void onMissedFrameEvent();
    // For update() overrides of watching bullets: checks the watched armature.
    void checkWatchedArmature();

    // Plays a bullet sound once (the full path of the file, as every battle sound).
    static void playSound(const char* file);
    // A one-off armature "<folder>/<name>" at the position with the scale, animation 0
    // playing (hit, burst and status effects).
    static cc::CCArmature* effectArmature(const char* folder, const char* name, float scale,
                                          const cc::CCPoint& position = cc::CCPoint(0, 0));

    int m_bulletType;
    int m_level;
    GameScene* m_scene;
    AttackableInterface* m_target;
    int m_attackLowerLimit;
    int m_attackTopLimit;
    int m_attackLuck;
    float m_attackFactor;
    int m_attackType;
    bool m_finished;
    cc::CCArray* m_effects;
    cc::CCNode* m_bulletNode;
    cc::CCArmature* m_watchedArmature; // retained while watched
};
