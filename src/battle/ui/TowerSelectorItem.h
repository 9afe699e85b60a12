// One build button: the tower's picture, its gold icon and price; jumps in when shown and
// builds the tower on the remembered tile when pressed.
#pragma once

#include "engine.h"

class TowerSelectorItemLayer;
class GameScene;

class TowerSelectorItem : public cc::CCNode {
  public:
    TowerSelectorItem();

    static TowerSelectorItem* create(int towerKey);
    bool init() override;

    virtual int getTowerKey() { return m_towerKey; }
    virtual void setTowerKey(int key) { m_towerKey = key; }
    virtual int getIndex() { return m_index; }
    virtual void setIndex(int index) { m_index = index; }
    virtual TowerSelectorItemLayer* getOwnerLayer() { return m_ownerLayer; }
    virtual void setOwnerLayer(TowerSelectorItemLayer* layer) { m_ownerLayer = layer; }
    virtual float getTimer() { return m_timer; }
    virtual void setTimer(float timer) { m_timer = timer; }

    // The build price (TowerCommission of the level-1 row); 0 when the row is missing.
    int getPrice();
    void updatePrice();
    void show();
    void hide();
    void update(float dt) override;
    void jumpIn();
    void fadeInPrice();
    void onPressed(cc::CCObject* sender);

    cc::CCMenuItemImage* getButton() { return m_button; }
    cc::CCMenu* getMenu() { return m_menu; }
    cc::CCLabelAtlas* getPriceLabel() { return m_priceLabel; }
    cc::CCSprite* getGoldIcon() { return m_goldIcon; }

  private:
    GameScene* scene();

    int m_towerKey;
    int m_index;
    TowerSelectorItemLayer* m_ownerLayer;
    float m_timer;
    cc::CCMenuItemImage* m_button;
    cc::CCMenu* m_menu;
    cc::CCLabelAtlas* m_priceLabel;
    cc::CCSprite* m_goldIcon;
};
