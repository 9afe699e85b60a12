// The "ready", "go" countdown at the start of every battle and replay. Its end opens
// the spawning (the first interval) and removes the layer.
#pragma once

#include "engine.h"

class GameScene;

namespace cc {
class CCSprite;
}

class ReadyGoLayer : public cc::CCLayer {
public:
    ReadyGoLayer();
    CREATE_FUNC(ReadyGoLayer);

    bool init() override;
    virtual GameScene* getGameScene() const { return m_scene; }
    virtual void setGameScene(GameScene* scene) { m_scene = scene; }

    void play();
    void onFinished();

    cc::CCSprite* getBackground() const { return m_background; }
    cc::CCSprite* getReadySprite() const { return m_readySprite; }
    cc::CCSprite* getGoSprite() const { return m_goSprite; }

private:
    GameScene* m_scene;
    cc::CCSprite* m_background;
    cc::CCSprite* m_readySprite;
    cc::CCSprite* m_goSprite;
};
