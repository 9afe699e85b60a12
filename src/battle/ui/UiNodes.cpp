/*
 * Builders that create a picture or a one-button menu, place and scale it, add it to the given
 * parent and return it.
 */
#include "UiNodes.h"

USING_NS_CC;

namespace UiNodes {

CCSprite* addPicture(CCNode* parent, const char* file, const CCPoint& position, float scaleX, float scaleY) {
    CCSprite* sprite = CCSprite::create(file);
    sprite->setPosition(position);
    sprite->setScaleX(scaleX);
    sprite->setScaleY(scaleY);
    parent->addChild(sprite);
    return sprite;
}

CCMenu* addButton(CCNode* parent, const char* normal, const char* selected, float scale, const CCPoint& position,
                  CCObject* target, SEL_MenuHandler handler, CCMenuItemImage** item) {
    CCMenuItemImage* button = CCMenuItemImage::create(normal, selected, target, handler);
    button->setScale(scale);
    // The button stays at the menu's origin; only the menu is moved to position.
    if (item) *item = button;
    CCMenu* menu = CCMenu::create(button, NULL);
    menu->setPosition(position);
    parent->addChild(menu);
    return menu;
}

}  // namespace UiNodes
