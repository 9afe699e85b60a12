/*
 * Helpers for a menu item's gold icon and price label, both created fully transparent. jumpIn runs
 * the caller's callback 0.1 s into a 0.3 s jump; stopJump halts the item, icon and label together.
 */
#include "MenuPriceTag.h"

#include <cstdio>

USING_NS_CC;

namespace MenuPriceTag {

CCSprite* addGoldIcon(CCNode* item) {
    CCSprite* icon = CCSprite::create("UI/toolBar/PicTXMapUIGold1.png");
    icon->setPosition(ccp(915, 755));
    icon->setOpacity(0);
    item->addChild(icon);
    return icon;
}

CCLabelAtlas* addPriceLabel(CCNode* item, const char* text) {
    CCLabelAtlas* label = CCLabelAtlas::create(text, "UI/toolBar/UINumber.png", 27, 33, '0');
    label->setAnchorPoint(ccp(0, 0.5f));
    label->setPosition(ccp(940, 745));
    label->setColor(ccc3(255, 255, 0));
    label->setOpacity(0);
    item->addChild(label);
    return label;
}

void setPrice(CCLabelAtlas* label, int price) {
    char text[32];
    snprintf(text, sizeof(text), "%d", price);
    label->setString(text);
}

void jumpIn(CCNode* item, CCCallFunc* fadeInPrice) {
    CCFiniteTimeAction* jump = CCJumpTo::create(0.3f, ccp(item->getPositionX(), kJumpHeightY), 100.0f, 1);
    CCFiniteTimeAction* fade = CCSequence::create(CCDelayTime::create(0.1f), fadeInPrice, NULL);
    item->runAction(CCSpawn::create(jump, fade, NULL));
}

void fadeIn(CCSprite* goldIcon, CCLabelAtlas* priceLabel) {
    goldIcon->runAction(CCFadeIn::create(0.2f));
    priceLabel->runAction(CCFadeIn::create(0.2f));
}

void stopJump(CCNode* item, CCSprite* goldIcon, CCLabelAtlas* priceLabel) {
    item->stopAllActions();
    goldIcon->stopAllActions();
    priceLabel->stopAllActions();
    // Only y is reset to 0; x stays where it was.
    item->setPosition(ccp(item->getPositionX(), 0));
}

}  // namespace MenuPriceTag
