// One button of the upgrade and sale menu, with its gold icon and price.
#pragma once

#include "engine.h"

class GameScene;
class Tower;

class TowerUpgradeItem : public cc::CCNode {
  public:
    TowerUpgradeItem();

    // isSell chooses the button that init builds; calling setSell afterwards does not rebuild it.
    static TowerUpgradeItem* create(bool isSell);
    bool init() override;

    virtual int getIndex() { return m_index; }
    virtual void setIndex(int index) { m_index = index; }
    virtual bool isSell() { return m_sell; }
    virtual void setSell(bool sell) { m_sell = sell; }
    virtual GameScene* getGameScene() { return m_scene; }
    virtual void setGameScene(GameScene* scene) { m_scene = scene; }
    virtual int getTowerType() { return m_towerType; }
    virtual void setTowerType(int type) { m_towerType = type; }
    virtual int getLevel() { return m_level; }
    virtual void setLevel(int level) { m_level = level; }
    virtual Tower* getTower() { return m_tower; }
    virtual void setTower(Tower* tower) { m_tower = tower; }
    virtual float getTimer() { return m_timer; }
    virtual void setTimer(float timer) { m_timer = timer; }

    void showForTower(Tower* t);
    void hide();
    void update(float dt) override;
    void jumpIn();
    void fadeInPrice();
    void onSellPressed(cc::CCObject* sender);
    void onUpgradePressed(cc::CCObject* sender);

    cc::CCMenuItemImage* getButton() { return m_button; }
    cc::CCMenu* getMenu() { return m_menu; }
    cc::CCSprite* getMaxLevelSign() { return m_maxLevelSign; }
    cc::CCSprite* getGoldIcon() { return m_goldIcon; }
    cc::CCLabelAtlas* getPriceLabel() { return m_priceLabel; }

  private:
    // Hides the range circle and both buttons.
    void hideMenus();

    // Jump-in delay selector: 1 jumps at once, 2 jumps after a tenth of a second, and any other
    // value never jumps.
    int m_index;
    bool m_sell;
    GameScene* m_scene;
    int m_towerType;
    // Level of the shown tower; the upgrade price is read from m_level + 1 and the sale price from
    // m_level.
    int m_level;
    // Shown tower, set by showForTower and cleared by hide; while it is null, the presses do
    // nothing.
    Tower* m_tower;
    // Seconds since the last hide; parked at 5 after the jump-in.
    float m_timer;
    cc::CCMenuItemImage* m_button;
    cc::CCMenu* m_menu;
    // Created only for the upgrade item; null on the sale item.
    cc::CCSprite* m_maxLevelSign;
    cc::CCSprite* m_goldIcon;
    cc::CCLabelAtlas* m_priceLabel;
};
