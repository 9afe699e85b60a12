// The bar at the top of the battle: gold, wave out of the wave count and the figure's
// hit points as digit labels.
#pragma once

#include "engine.h"

namespace cc {
class CCArmature;
class CCLabelAtlas;
class CCMenu;
class CCSprite;
}  // namespace cc

class GameScene;

class ToolBar : public cc::CCLayer {
public:
    ToolBar();
    CREATE_FUNC(ToolBar);

    bool init() override;

    void setGoldNumber(int gold);
    void setWaveAndHp(int waveCount, int waveNumber, int hp);

    // Pause button: the button sound, then the battle's pause.
    void onPauseTapped(cc::CCObject* sender);
    // x1 button: double speed; the battle's spawn interval is halved.
    void onSpeedX1Tapped(cc::CCObject* sender);
    // x2 button: back to normal speed.
    void onSpeedX2Tapped(cc::CCObject* sender);
    // A coin of a gold hand-over reached the bar: coin 2 pays with the bar's gold
    // animation and sound, coin 3 plays the map gold animation, the others nothing.
    void onGoldArrived(int coinIndex, int gold);
    // The x1 button shows again (replay).
    void resetSpeedButtons();

    cc::CCMenu* getPauseMenu() const { return m_pauseMenu; }
    cc::CCMenu* getSpeedX1Menu() const { return m_speedX1Menu; }
    cc::CCMenu* getSpeedX2Menu() const { return m_speedX2Menu; }
    cc::CCArmature* getUiGoldEffect() const { return m_uiGoldEffect; }
    cc::CCArmature* getMapGoldEffect() const { return m_mapGoldEffect; }

    cc::CCLabelAtlas* getGoldLabel() const { return m_goldLabel; }
    cc::CCLabelAtlas* getWaveCountLabel() const { return m_waveCountLabel; }
    cc::CCLabelAtlas* getWaveNumberLabel() const { return m_waveNumberLabel; }
    cc::CCLabelAtlas* getHpLabel() const { return m_hpLabel; }

private:
    // A digit label at the position with the anchor.
    cc::CCLabelAtlas* addDigits(const cc::CCPoint& position, const cc::CCPoint& anchor);
    // A picture at the position, scaled.
    cc::CCSprite* addPicture(const char* file, const cc::CCPoint& position, float scaleX, float scaleY);
    // A one-button menu at the position.
    cc::CCMenu* addButton(const char* normal, const char* selected, float scale, const cc::CCPoint& position,
                          cc::SEL_MenuHandler handler);
    // The battle this bar belongs to (its parent), or null.
    GameScene* gameScene() const;
    // Replaces a gold animation of the bar by a new one of the export.
    void replaceGoldEffect(cc::CCArmature*& slot, const char* name, float scale, const cc::CCPoint& position, int z);

    cc::CCSprite* m_wavesIcon;
    cc::CCMenu* m_speedX1Menu;
    cc::CCMenu* m_speedX2Menu;
    cc::CCLabelAtlas* m_goldLabel;
    cc::CCLabelAtlas* m_waveCountLabel;
    cc::CCLabelAtlas* m_waveNumberLabel;
    cc::CCLabelAtlas* m_hpLabel;
    cc::CCArmature* m_uiGoldEffect;
    cc::CCArmature* m_mapGoldEffect;
    cc::CCMenu* m_pauseMenu;
};
