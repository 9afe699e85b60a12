/*
 * Marks a touched tower with four corner pieces that fade in and a range circle that grows to the
 * tower's attack radius. showForTower moves the layer onto the tower, computes the target scale
 * and starts the circle at half of it. update then grows the circle by a twelfth of the target
 * each frame until it lands exactly on the target. Showing the same tower again hides the layer.
 */
#include "TowerUpgradeLayer.h"

#include "Tower.h"

USING_NS_CC;

TowerUpgradeLayer::TowerUpgradeLayer()
    : m_scene(NULL), m_tower(NULL), m_targetScale(0.0f), m_rangeCircle(NULL) {
    for (int i = 0; i < 4; ++i)
        m_corners[i] = NULL;
}

bool TowerUpgradeLayer::init() {
    if (!CCLayer::init())
        return false;
    m_tower = NULL;
    m_scene = NULL;
    m_rangeCircle = CCSprite::create("UI/towerupgrade/PicMapTUIUpRange.png");
    m_rangeCircle->setPosition(ccp(0, 0));
    addChild(m_rangeCircle);
    // Corner i takes rotations[i] at positions[i]: top, right, bottom and left, 100 units from the
    // centre.
    const float rotations[4] = {90.0f, 180.0f, -90.0f, 0.0f};
    const CCPoint positions[4] = {ccp(0, 100), ccp(100, 0), ccp(0, -100), ccp(-100, 0)};
    for (int i = 0; i < 4; ++i) {
        CCSprite* corner = CCSprite::create("UI/towerupgrade/PicMapTUIUpgrade1.png");
        corner->setScale(2.0f);
        corner->setRotation(rotations[i]);
        corner->setPosition(positions[i]);
        addChild(corner);
        m_corners[i] = corner;
    }
    return true;
}

void TowerUpgradeLayer::showForTower(Tower* t) {
    if (!t)
        return;
    if (t == m_tower) {
        hide();
        return;
    }
    unscheduleUpdate();
    m_rangeCircle->setOpacity(255);
    m_tower = t;
    setPosition(t->getPosition());
    setVisible(true);
    scheduleUpdate();
    for (int i = 0; i < 4; ++i) {
        // Stopping first keeps a fade left over from an earlier show from running alongside the
        // new one.
        m_corners[i]->stopAllActions();
        m_corners[i]->runAction(CCFadeIn::create(1.0f));
    }
    float halfWidth = m_rangeCircle->getContentSize().width / 2;
    if (halfWidth <= 0) {
        CCLog("TowerUpgradeLayer: the range picture has no size, the circle is not scaled");
        halfWidth = 1.0f;
    }
    // Example: a picture 200 wide gives halfWidth 100, and an attack radius of 150 gives a target
    // of 1.8, so the circle starts at 0.9.
    m_targetScale = (float)t->getAttackRadius() / halfWidth + 0.3f;
    m_rangeCircle->setScale(m_targetScale / 2);
}

void TowerUpgradeLayer::hide() {
    setVisible(false);
    m_tower = NULL;
    unscheduleUpdate();
}

void TowerUpgradeLayer::update(float dt) {
    float scale = m_rangeCircle->getScale();
    if (scale == m_targetScale)
        return;
    float step = m_targetScale / 12;
    // Continuing the example, steps of 0.15 take 0.9 to 1.65 in five frames; the sixth frame snaps
    // to 1.8, and later frames return early.
    if (m_targetScale <= scale + step) {
        m_rangeCircle->setScale(m_targetScale);
    } else {
        m_rangeCircle->setScale(scale + step);
    }
}
