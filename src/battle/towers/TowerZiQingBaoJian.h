// Tower 108: never turns; each shot sends five sword beams at 72-degree steps.
#pragma once

#include "TowerCommonShape.h"
#include "TowerNoTurn.h"

class TowerZiQingBaoJian : public TowerNoTurn<TowerCommonShape> {
  public:
    TowerZiQingBaoJian();
    CREATE_FUNC(TowerZiQingBaoJian);

    // The common init, then five swords.
    bool init() override;
    // Fires the swords once the timer has passed the interval.
    void attack(float dt) override;

    virtual int getSwordCount();
    virtual void setSwordCount(int count);

  protected:
    int m_swordCount;
};
