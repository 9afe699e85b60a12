// The result panel shown over the battle when it ends. For now it only keeps the
// result it was made with (win, level, stars, points).
#pragma once

#include "engine.h"

class BattleEndLayer : public cc::CCLayer {
public:
    BattleEndLayer();

    static BattleEndLayer* create(bool win, int levelId, int stars, int points);
    bool init() override;

    virtual int getLevelId() const { return m_levelId; }
    virtual void setLevelId(int levelId) { m_levelId = levelId; }
    virtual bool isWin() const { return m_win; }
    virtual void setWin(bool win) { m_win = win; }
    virtual int getStars() const { return m_stars; }
    virtual void setStars(int stars) { m_stars = stars; }
    virtual float getPoints() const { return m_points; }
    virtual void setPoints(float points) { m_points = points; }

private:
    int m_levelId;
    bool m_win;
    int m_stars;
    float m_points;
};
