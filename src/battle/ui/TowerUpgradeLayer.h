// The range circle and corner frame shown on a touched tower.
#pragma once

#include "engine.h"

class GameScene;
class Tower;

class TowerUpgradeLayer : public cc::CCLayer {
  public:
    TowerUpgradeLayer();
    CREATE_FUNC(TowerUpgradeLayer);

    bool init() override;

    virtual GameScene* getGameScene() { return m_scene; }
    virtual void setGameScene(GameScene* scene) { m_scene = scene; }
    virtual Tower* getTower() { return m_tower; }
    virtual void setTower(Tower* tower) { m_tower = tower; }
    virtual float getTargetScale() { return m_targetScale; }
    virtual void setTargetScale(float scale) { m_targetScale = scale; }

    // The range of the tower, growing in; the tower already shown: hidden.
    void showForTower(Tower* t);
    void hide();
    void update(float dt) override;

    cc::CCSprite* getRangeCircle() { return m_rangeCircle; }
    cc::CCSprite* getCorner(int index) { return m_corners[index]; }

  private:
    GameScene* m_scene;
    Tower* m_tower;
    float m_targetScale;
    cc::CCSprite* m_rangeCircle;
    cc::CCSprite* m_corners[4];
};
