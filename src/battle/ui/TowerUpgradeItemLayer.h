// The upgrade and sale buttons of a touched tower.
#pragma once

#include "engine.h"

class GameScene;
class Tower;
class TowerUpgradeItem;

class TowerUpgradeItemLayer : public cc::CCLayer {
  public:
    TowerUpgradeItemLayer();
    ~TowerUpgradeItemLayer() override;
    CREATE_FUNC(TowerUpgradeItemLayer);

    bool init() override;

    virtual GameScene* getGameScene() { return m_scene; }
    virtual void setGameScene(GameScene* scene) { m_scene = scene; }
    virtual int getTowerType() { return m_towerType; }
    // Type and level are passed to the items on the next showForTower, so set them before calling
    // it.
    virtual void setTowerType(int type) { m_towerType = type; }
    virtual int getLevel() { return m_level; }
    virtual void setLevel(int level) { m_level = level; }
    virtual Tower* getTower() { return m_tower; }
    virtual void setTower(Tower* tower) { m_tower = tower; }

    // Shows both buttons for the tower; the tower already shown: hidden.
    void showForTower(Tower* t);
    void hide();

    cc::CCArray* getItems() { return m_items; }
    TowerUpgradeItem* getSaleItem();
    TowerUpgradeItem* getUpgradeItem();

  private:
    // Handed to both items on every show.
    GameScene* m_scene;
    int m_towerType;
    int m_level;
    // Shown tower or null; showForTower compares against it to toggle, and hide does nothing while
    // it is null.
    Tower* m_tower;
    // Retained array with the sale item at index 0 and the upgrade item at index 1.
    cc::CCArray* m_items;
};
