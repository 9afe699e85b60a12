// The four-cornered build marker shown on the touched free tile.
#pragma once

#include "engine.h"

class TowerSelectorLayer : public cc::CCLayer {
  public:
    TowerSelectorLayer();
    CREATE_FUNC(TowerSelectorLayer);

    bool init() override;
    // Shown there with the corners fading in; at the position it already stands: hidden.
    void showAt(const cc::CCPoint& p);
    // Invisible at (0, 0), corners transparent.
    void hide();

    cc::CCSprite* getCorner(int index) { return m_corners[index]; }

  private:
    cc::CCSprite* m_corners[4];
};
