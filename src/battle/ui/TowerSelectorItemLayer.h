// The row of build buttons, one per tower chosen for the level.
#pragma once

#include "engine.h"

class GameScene;
class TowerSelectorItem;

class TowerSelectorItemLayer : public cc::CCLayer {
  public:
    TowerSelectorItemLayer();
    ~TowerSelectorItemLayer() override;
    CREATE_FUNC(TowerSelectorItemLayer);

    bool init() override;

    virtual bool isShown() { return m_shown; }
    virtual void setShown(bool shown) { m_shown = shown; }
    virtual GameScene* getGameScene() { return m_scene; }
    virtual void setGameScene(GameScene* scene) { m_scene = scene; }

    // One button per chosen tower of the scene's level, laid out in a row.
    void buildItems();
    void show();
    void hide();
    // Hides the scene's build marker.
    void hideFrame();

    cc::CCArray* getItems() { return m_items; }
    // x of button i (0-based) in a row of n.
    static float itemX(int i, int n);

  private:
    bool m_shown;
    GameScene* m_scene;
    cc::CCArray* m_items;
};
