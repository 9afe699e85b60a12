#include "BattleEndLayer.h"

USING_NS_CC;

BattleEndLayer::BattleEndLayer() : m_levelId(0), m_win(false), m_stars(0), m_points(0) {}

BattleEndLayer* BattleEndLayer::create(bool win, int levelId, int stars, int points) {
    BattleEndLayer* layer = new BattleEndLayer();
    layer->m_win = win;
    layer->m_levelId = levelId;
    layer->m_stars = stars;
    layer->m_points = (float)points;
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return NULL;
}

bool BattleEndLayer::init() { return CCLayer::init(); }
