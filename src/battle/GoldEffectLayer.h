// The layer of the flying coins: every gold payment of the battle (a kill, a destroyed
// treasure) becomes three coins that fly to the tool bar; the second one pays.
#pragma once

#include "engine.h"

class GameScene;

class GoldEffectLayer : public cc::CCLayer {
public:
    GoldEffectLayer();
    CREATE_FUNC(GoldEffectLayer);

    bool init() override;

    virtual GameScene* getGameScene() const { return m_scene; }
    virtual void setGameScene(GameScene* scene) { m_scene = scene; }

    // Launches coins 1, 2 and 3 from `from`, paying `gold`.
    void showGold(const cc::CCPoint& from, int gold);

private:
    GameScene* m_scene;
};
