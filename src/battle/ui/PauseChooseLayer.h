// The pause menu over a running battle: continue (also the close button), replay the level,
// or return to the level choice. Its opening animation (0.57 s) ends by pausing the director;
// until then the battle goes on under it. While it is shown it takes every touch that its own
// buttons do not.
#pragma once

#include "engine.h"

class GameScene;

class PauseChooseLayer : public cc::CCLayer {
public:
    PauseChooseLayer();
    CREATE_FUNC(PauseChooseLayer);

    bool init() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchMoved(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchEnded(cc::CCTouch* touch, cc::CCEvent* event) override;
    void registerWithTouchDispatcher() override;
    virtual GameScene* getGameScene() const { return m_scene; }
    virtual void setGameScene(GameScene* scene) { m_scene = scene; }

    // The opening animation; it ends in onShown.
    void show();
    // Pauses the director.
    void onShown();
    // Continue and close: the battle goes on.
    void onContinue(cc::CCObject* sender);
    // Replay: the level starts again with its countdown.
    void onRestart(cc::CCObject* sender);
    // Return: the level choice of the battle's chapter, without the tower choice.
    void onReturn(cc::CCObject* sender);

    // Whether the opening has ended (the director was paused by it).
    bool isOpened() const { return m_opened; }
    cc::CCSprite* getBackground() const { return m_background; }
    cc::CCSprite* getPanel() const { return m_panel; }
    cc::CCMenu* getContinueMenu() const { return m_continueMenu; }
    cc::CCMenu* getRestartMenu() const { return m_restartMenu; }
    cc::CCMenu* getReturnMenu() const { return m_returnMenu; }
    cc::CCMenu* getCloseMenu() const { return m_closeMenu; }

private:
    cc::CCMenu* addButton(const char* picture, const cc::CCPoint& position, cc::SEL_MenuHandler handler,
                          cc::CCMenuItemImage** item);
    // Off the scene with its actions stopped; the scene forgets it.
    void close();

    GameScene* m_scene;
    cc::CCSprite* m_background;
    cc::CCSprite* m_panel;
    cc::CCMenu* m_continueMenu;
    cc::CCMenu* m_restartMenu;
    cc::CCMenu* m_returnMenu;
    cc::CCMenu* m_closeMenu;
    cc::CCMenuItemImage* m_continueItem;
    cc::CCMenuItemImage* m_restartItem;
    cc::CCMenuItemImage* m_returnItem;
    cc::CCMenuItemImage* m_closeItem;
    bool m_opened;
};
