// A treasure: an obstacle of the map with hit points. Towers shoot it once the player
// locks it by a touch; destroyed, it pays its commission through the flying coins and its
// area becomes buildable.
#pragma once

#include "AttackableInterface.h"

class BulletEffect;
class GameScene;
class PTMapTileObject;

namespace cc {
class CCBone;
}

class Treasure : public AttackableInterface, public cc::CCTargetedTouchDelegate {
public:
    // Touch priority: asked before the battle layer.
    enum { kTouchPriority = 10 };
    // Side of the square that takes the lock touch.
    static const float kTouchSize;

    Treasure();
    ~Treasure() override;
    CREATE_FUNC(Treasure);

    // A treasure for one treasure object of the map (its properties, hit points,
    // defence, commission, drop ids, position and picture), for the battle `scene`.
    static Treasure* createFromMapObject(PTMapTileObject* object, int levelId, GameScene* scene);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void hurt(int attack, int attackType) override;
    // A treasure shows no lasting effect.
    void showStatusEffect(cc::CCArmature* armature) override;

    virtual int getTreasureID() const { return m_treasureID; }
    virtual void setTreasureID(int id) { m_treasureID = id; }
    virtual GameScene* getGameScene() const { return m_scene; }
    virtual void setGameScene(GameScene* scene) { m_scene = scene; }
    virtual int getMatrix() const { return m_matrix; }
    virtual void setMatrix(int matrix) { m_matrix = matrix; }
    virtual int getCommission() const { return m_commission; }
    virtual void setCommission(int commission) { m_commission = commission; }
    // Drops the finished effects and steps the others. The battle never calls it: effects
    // put on a treasure are held but do not act.
    virtual void updateEffects(float dt);
    // Toggles the lock when the touch falls on the treasure's square.
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;

    // The picture (one of four, drawn at random); the health bar moves down to it.
    void setupDisplay(int bigLevelId, int treasureId);
    void addDropID(int dropId);
    // Smoke and gold, the commission, the area freed. Runs once.
    void die();
    // The gold animation's frame event: the treasure leaves the battle.
    void onDieFrameEvent(cc::CCBone* bone, const char* eventName, int originFrame, int currentFrame);
    // Merges the effect into a held one of its type, or keeps it.
    void addEffect(BulletEffect* effect);
    void removeFinishedEffects();

    cc::CCArray* getDropIds() const { return m_dropIds; }
    cc::CCArray* getEffects() const { return m_effects; }
    cc::CCSprite* getDisplaySprite() const { return m_displaySprite; }
    // True once die() has run.
    bool isDying() const { return m_dying; }

private:
    // While dying: a gold animation that stopped without its frame event still ends the
    // treasure (with a log line).
    void checkStalledDeath(float dt);
    // What the frame event does; runs once.
    void leaveBattle();

    int m_treasureID;
    GameScene* m_scene;
    int m_matrix;
    int m_commission;
    cc::CCArray* m_dropIds;
    cc::CCSprite* m_displaySprite;
    cc::CCArray* m_effects;
    bool m_dying;
    bool m_left;
};
