// A timed condition a bullet leaves on an enemy or a tower: damage over time, slowing,
// stun or a raised attack. Its owner keeps it, steps it and drops it once finished.
#pragma once

#include "engine.h"

class AttackableInterface;
class Enemy;
class GameScene;
class Tower;

class BulletEffect : public cc::CCNode {
public:
    // Kinds of effect.
    enum { kLoseBlood = 1, kLoseSpeed = 2, kDizzy = 3, kAddTowerAttack = 5 };
    // targetKind of an effect on a tower.
    enum { kTargetTower = 3 };

    BulletEffect();

    virtual int getEffectType() const { return m_effectType; }
    virtual void setEffectType(int type) { m_effectType = type; }
    virtual int getTargetKind() const { return m_targetKind; }
    virtual void setTargetKind(int kind) { m_targetKind = kind; }
    virtual AttackableInterface* getTarget() const { return m_target; }
    virtual void setTarget(AttackableInterface* target) { m_target = target; }
    virtual Tower* getTargetTower() const { return m_targetTower; }
    virtual void setTargetTower(Tower* tower) { m_targetTower = tower; }
    virtual float getDuration() const { return m_duration; }
    virtual void setDuration(float duration) { m_duration = duration; }
    virtual bool isFinished() const { return m_finished; }
    virtual void setFinished(bool finished) { m_finished = finished; }
    virtual GameScene* getGameScene() const { return m_scene; }
    virtual void setGameScene(GameScene* scene) { m_scene = scene; }

    virtual void apply(float dt) = 0;
    virtual void finish() = 0;
    virtual float getValue() = 0;
    virtual void setValue(float value) = 0;

    bool init() override;
    // One step: finishes once dt exceeds the time left, otherwise counts down (scaled by
    // the game speed) and applies.
    void update(float dt) override;

    // The stacking rule every owner follows: merges `effect` into the first held effect
    // of its type, or appends it to `effects`. True when it was appended.
    static bool addToEffects(cc::CCArray* effects, BulletEffect* effect);

protected:
    // The target when it is an enemy, else null.
    Enemy* enemyTarget() const;

    int m_effectType;
    int m_targetKind;
    AttackableInterface* m_target;
    Tower* m_targetTower;
    float m_duration;
    bool m_finished;
    GameScene* m_scene;
};
