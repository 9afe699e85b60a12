// Tower 106: each shot releases a volley of arrows (1, 3 or 5 by level) fanned around its aim.
#pragma once

#include "TowerCommonShape.h"

class TowerJiuChiDingPa : public TowerCommonShape {
  public:
    TowerJiuChiDingPa();
    CREATE_FUNC(TowerJiuChiDingPa);

    // The common init, then one arrow a shot.
    bool init() override;
    // The common upgrade; below level 3 the volley grows to 3 (level 2) or 5 (level 3).
    void showUpgrade() override;
    // Releases the volley once the timer has passed the interval.
    void attack(float dt) override;

    virtual int getArrowCount();
    virtual void setArrowCount(int count);

    // Flight speed of the arrows of a tower level: 700, 800, 1000.
    static int arrowSpeedForLevel(int level);

  protected:
    int m_arrowCount;
};
