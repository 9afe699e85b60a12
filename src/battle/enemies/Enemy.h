// The base of the enemy types: walks its route from tile centre to tile centre, ticks its
// effects, takes hits, dies with a reward, and can be locked by a touch.
#pragma once

#include "AttackableInterface.h"

class BulletEffect;
class GameScene;

namespace cc {
class CCBone;
}

class Enemy : public AttackableInterface, public cc::CCTargetedTouchDelegate {
public:
    // Enemy states.
    enum { kStateWalking = 1, kStateReady = 4, kStateFinished = 5 };
    // Directions of a leg.
    enum { kDirectionRight = 1, kDirectionDown = 2, kDirectionLeft = 3, kDirectionUp = 4, kDirectionNone = 5 };
    // Speed-action tags: the walk, and actions on the body sprite.
    enum { kWalkActionTag = 101, kBodyActionTag = 102 };
    // Seconds between two ticks.
    static const float kTickInterval;

    Enemy();
    ~Enemy() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual int getEnemyKey() const { return m_enemyKey; }
    virtual void setEnemyKey(int key) { m_enemyKey = key; }
    virtual int getRouteIndex() const { return m_routeIndex; }
    virtual void setRouteIndex(int index) { m_routeIndex = index; }
    virtual int getReward() const { return m_reward; }
    virtual void setReward(int reward) { m_reward = reward; }
    virtual float getBaseSpeed() const { return m_baseSpeed; }
    virtual void setBaseSpeed(float speed) { m_baseSpeed = speed; }
    virtual float getSpeed() const { return m_speed; }
    virtual void setSpeed(float speed) { m_speed = speed; }
    virtual int getState() const { return m_state; }
    virtual void setState(int state) { m_state = state; }
    virtual cc::CCArray* getRoute() const { return m_route; }
    // Holds the route (the enemy releases the route it holds when it goes); routes are
    // normally set through initRoute.
    virtual void setRoute(cc::CCArray* route);
    virtual GameScene* getGameScene() const { return m_scene; }
    virtual void setGameScene(GameScene* scene) { m_scene = scene; }
    virtual int getArmorType() const { return m_armorType; }
    virtual void setArmorType(int type) { m_armorType = type; }
    virtual cc::CCArmature* getStatusEffect() const { return m_statusEffect; }
    virtual void setStatusEffect(cc::CCArmature* effect) { m_statusEffect = effect; }

    // The per-tick step: removal once finished, the goal, the effects, the walk.
    virtual void tick(float dt);
    virtual bool createDisplay() = 0;
    virtual bool setupFromWave(int levelId, int wave, int subWave, float factor) = 0;
    // Begins the next leg when standing on a tile centre.
    virtual void moveAlongRoute(float dt);
    virtual void scaleSpeed(float factor);
    virtual void changeSpeed(float newSpeed);
    virtual void resetSpeed();
    virtual void scaleDefence(float factor);
    virtual void resetDefence();
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    virtual void onGameSpeedChanged(float oldSpeed, float newSpeed);
    // The common part of the death: no lock mark, no bar, the reward, no status effect.
    virtual void die();

    void hurt(int attack, int attackType) override;
    void showStatusEffect(cc::CCArmature* armature) override;
    bool isAlive() override;
    void showHitEffect(cc::CCArmature* armature) override;
    void removeStatusEffect() override;

    void removeFinishedEffects();
    static int getDirection(float fromX, float fromY, float toX, float toY);
    // Keeps the first tile of every straight run and every tile of the last run; sets
    // the start, the end and the position.
    void initRoute(cc::CCArray* tiles);
    float getDistanceToEnd();
    void addEffect(BulletEffect* effect);
    void setBodySprite(cc::CCSprite* sprite);
    void onDieFinished(cc::CCBone* bone, const char* eventName, int originFrame, int currentFrame);
    void showAppearEffect();

    // The attack/armour type factor of the damage rule.
    static float typeFactor(int attackType, int armorType);

    cc::CCArray* getEffects() const { return m_effects; }
    cc::CCSprite* getBodySprite() const { return m_bodySprite; }
    cc::CCArmature* getAppearEffect() const { return m_appearEffect; }

protected:
    // The types' body: an empty body sprite and the type's armature from
    // "texture/enemy/<key>/", anchored, scaled and playing.
    bool createTypeDisplay(int key, const char* armatureName, const cc::CCPoint& anchor, float scale);
    // The types' stats from the sub-wave record, scaled by the difficulty factor.
    bool setupStatsFromWave(int levelId, int wave, int subWave, float factor);
    // The types' death: the smoke takes the body's place and the gold plays above it,
    // its frame event ending the enemy through `handler`.
    void showDeathArmatures(cc::SEL_FrameEventCallFunc handler);
    // Runs the frame-event handler once, with a log line, when the gold animation has
    // stopped without delivering its event.
    void checkStalledDeath();

    int m_enemyKey;
    int m_routeIndex;
    int m_reward;
    float m_baseSpeed;
    float m_speed;
    int m_state;
    cc::CCArray* m_route;
    GameScene* m_scene;
    int m_armorType;
    cc::CCArmature* m_statusEffect;
    cc::CCSprite* m_bodySprite;
    cc::CCArmature* m_appearEffect;
    cc::CCArray* m_effects;
    cc::SEL_FrameEventCallFunc m_deathHandler;
};
