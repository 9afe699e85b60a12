// The base of everything a tower can shoot: enemies and treasures. Holds the target's
// kind, hit points, hit box, defence and path ends, draws its health bar and lock mark.
#pragma once

#include "engine.h"

namespace cc {
class CCArmature;
class CCProgressTimer;
class CCSprite;
}  // namespace cc

class GameScene;

class AttackableInterface : public cc::CCNode {
public:
    // Kinds of target.
    enum { kTargetEnemy = 1, kTargetTreasure = 2 };

    AttackableInterface();
    ~AttackableInterface() override;

    bool init() override;

    virtual int getTargetType() const { return m_targetType; }
    virtual void setTargetType(int type) { m_targetType = type; }
    virtual int getMaxHp() const { return m_maxHp; }
    virtual void setMaxHp(int maxHp) { m_maxHp = maxHp; }
    virtual int getHp() const { return m_hp; }
    virtual void setHp(int hp) { m_hp = hp; }
    virtual cc::CCRect getHitRect() const { return m_hitRect; }
    virtual void setHitRect(const cc::CCRect& rect) { m_hitRect = rect; }
    virtual int getBaseDefence() const { return m_baseDefence; }
    virtual void setBaseDefence(int defence) { m_baseDefence = defence; }
    virtual int getDefence() const { return m_defence; }
    virtual void setDefence(int defence) { m_defence = defence; }
    virtual cc::CCPoint getStartPosition() const { return m_startPosition; }
    virtual void setStartPosition(const cc::CCPoint& point) { m_startPosition = point; }
    virtual cc::CCPoint getEndPosition() const { return m_endPosition; }
    virtual void setEndPosition(const cc::CCPoint& point) { m_endPosition = point; }

    // Applies the damage rule, refreshes the bar and dies at zero hit points.
    virtual void hurt(int attack, int attackType) = 0;
    // Keeps a lasting effect animation on the target.
    virtual void showStatusEffect(cc::CCArmature* armature) = 0;
    virtual bool isAlive();
    // A one-off hit animation; nothing here.
    virtual void showHitEffect(cc::CCArmature* armature);
    // Drops the lasting effect animation; nothing here.
    virtual void removeStatusEffect();

    // Removes the current lock mark and, when `show`, puts a new one on.
    void showLockMark(bool show);
    // Where the health bar stands, relative to the target.
    cc::CCPoint getBloodBarPosition();
    // Fill := hp / maxHp; a ratio that is not positive keeps the last fill.
    void updateBloodBar();

    // The damage of one hit: defence varied by the roll `r` in [0, 1], then reduced
    // against the attack and scaled by `factor` (the attack/armour pairing).
    static int computeDamage(int attack, int defence, float factor, float r);
    // A roll in [0, 1] from the battle's random source.
    static float rollUnit();

protected:
    int m_targetType;
    int m_maxHp;
    int m_hp;
    cc::CCRect m_hitRect;
    int m_baseDefence;
    int m_defence;
    cc::CCPoint m_startPosition;
    cc::CCPoint m_endPosition;

    cc::CCArmature* m_bodyArmature;
    cc::CCArmature* m_deathArmature;
    cc::CCSprite* m_bloodBarBack;
    cc::CCSprite* m_bloodBarMiddle;
    cc::CCProgressTimer* m_bloodBar;
    cc::CCArmature* m_lockMark;

    // Moves the three health-bar nodes.
    void setBloodBarPosition(const cc::CCPoint& position);
    // Hides the three health-bar nodes (at the death).
    void hideBloodBar();
    // The lock touch: unlocks this target when it is the scene's locked one, locks it
    // otherwise, and drops or puts on the lock mark to match.
    void toggleLock(GameScene* scene);

public:
    // Read access for the battle code and tests.
    cc::CCArmature* getBodyArmature() const { return m_bodyArmature; }
    cc::CCArmature* getDeathArmature() const { return m_deathArmature; }
    cc::CCSprite* getBloodBarBack() const { return m_bloodBarBack; }
    cc::CCProgressTimer* getBloodBar() const { return m_bloodBar; }
    cc::CCArmature* getLockMark() const { return m_lockMark; }
};
