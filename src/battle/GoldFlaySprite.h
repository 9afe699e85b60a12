// One flying coin of a gold hand-over: it waits its start delay, flies a random curve to
// the tool bar's gold icon and reports its arrival to the battle (the second coin pays).
#pragma once

#include "engine.h"

class GameScene;

class GoldFlaySprite : public cc::CCSprite {
public:
    static const char* const kCoinFile;
    // Where every coin lands, next to the tool bar's gold icon.
    static const cc::CCPoint kEndPoint;
    // Seconds of flight at normal speed.
    static const float kFlightTime;

    GoldFlaySprite();

    // A coin of the group (index 1, 2 or 3) paying `gold`; null when the picture fails.
    static GoldFlaySprite* create(int coinIndex, int gold, const char* file);

    // Counts the time since the coin's update started and starts the flight once the
    // coin's delay has passed.
    void update(float dt) override;

    virtual GameScene* getGameScene() const { return m_scene; }
    virtual void setGameScene(GameScene* scene) { m_scene = scene; }
    virtual int getCoinIndex() const { return m_coinIndex; }
    virtual void setCoinIndex(int index) { m_coinIndex = index; }
    virtual int getGold() const { return m_gold; }
    virtual void setGold(int gold) { m_gold = gold; }
    virtual bool isStarted() const { return m_started; }
    virtual void setStarted(bool started) { m_started = started; }
    virtual float getElapsed() const { return m_elapsed; }
    virtual void setElapsed(float elapsed) { m_elapsed = elapsed; }
    bool initWithFile(const char* file) override;

    // Schedules the coin's frame update.
    void start();
    // The flight: a bezier of kFlightTime / the game speed of this moment.
    void fly();
    // Leaves the layer and hands the coin to the battle.
    void onArrived();

    // Seconds that must have passed (strictly) before a coin of the index starts.
    static float startDelay(int coinIndex);

private:
    GameScene* m_scene;
    int m_coinIndex;
    int m_gold;
    bool m_started;
    float m_elapsed;
};
