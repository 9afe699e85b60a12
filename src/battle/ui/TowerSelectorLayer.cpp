/*
 * Draws the build marker: four copies of one corner picture, rotated and set 100 units above,
 * right, below and left of the layer's origin, transparent at first. showAt moves the whole layer
 * to the tile and fades the corners in. A second showAt at the same position hides the marker
 * instead. hide returns the layer to (0, 0) with the corners transparent.
 */
#include "TowerSelectorLayer.h"

USING_NS_CC;

namespace {
const char* const kCornerPicture = "UI/towerupgrade/PicMapTUIUpgrade1.png";
}

TowerSelectorLayer::TowerSelectorLayer() {
    for (int i = 0; i < 4; ++i)
        m_corners[i] = NULL;
}

bool TowerSelectorLayer::init() {
    if (!CCLayer::init())
        return false;
    const float rotations[4] = {90.0f, 180.0f, -90.0f, 0.0f};
    const CCPoint positions[4] = {ccp(0, 100), ccp(100, 0), ccp(0, -100), ccp(-100, 0)};
    for (int i = 0; i < 4; ++i) {
        CCSprite* corner = CCSprite::create(kCornerPicture);
        corner->setScale(2.0f);
        corner->setRotation(rotations[i]);
        corner->setPosition(positions[i]);
        corner->setOpacity(0);
        addChild(corner);
        m_corners[i] = corner;
    }
    return true;
}

void TowerSelectorLayer::showAt(const CCPoint& p) {
    // The comparison is exact, and hide parks the layer at (0, 0), so a showAt at (0, 0) after
    // hide takes this branch and leaves the marker hidden.
    if (getPositionX() == p.x && getPositionY() == p.y) {
        hide();
        return;
    }
    setPosition(p);
    setVisible(true);
    for (int i = 0; i < 4; ++i) {
        // A fade still running is stopped, so only the new fade drives each corner.
        m_corners[i]->stopAllActions();
        m_corners[i]->runAction(CCFadeIn::create(1.0f));
    }
}

void TowerSelectorLayer::hide() {
    setVisible(false);
    // Resetting to (0, 0) also gives showAt its next comparison point.
    setPosition(ccp(0, 0));
    for (int i = 0; i < 4; ++i) {
        m_corners[i]->stopAllActions();
        m_corners[i]->setOpacity(0);
    }
}
