// Tower 103: lays a beam along its aim that hurts everything on its edges.
#pragma once

#include "TowerCommonShape.h"

class TowerJinGuBang : public TowerCommonShape {
  public:
    TowerJinGuBang();
    CREATE_FUNC(TowerJinGuBang);

    // Fires one beam along the body's rotation once the timer has passed the interval.
    void attack(float dt) override;
};
