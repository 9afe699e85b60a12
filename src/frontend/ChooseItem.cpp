/*
 * Builds one tower icon as a button inside a TouchMenu, so a press reaches it while a drag still
 * reaches the view beneath. The picture names come from the tower id. The button starts disabled
 * until setUsable enables it. A press calls the owning layer: a strip icon asks it to select the
 * tower, and a chosen copy asks it to deselect and then removes itself.
 */
#include "ChooseItem.h"

#include <string>

#include "ChooseLayer.h"
#include "GameManager.h"
#include "TouchMenu.h"

USING_NS_CC;

ChooseItem::ChooseItem() : m_towerId(0), m_owner(NULL), m_chosen(false), m_button(NULL) {}

ChooseItem::~ChooseItem() {}

ChooseItem* ChooseItem::create(int towerId) {
    ChooseItem* item = new ChooseItem();
    item->m_towerId = towerId;
    if (item->init()) {
        item->autorelease();
        return item;
    }
    delete item;
    return NULL;
}

bool ChooseItem::init() {
    if (!CCNode::init()) return false;
    m_chosen = false;
    // Integer division drops the last digit; for example, tower 1011 uses UI/ChooseTower/101.png
    // and 101a.png.
    std::string key = std::to_string(m_towerId / 10);
    std::string normal = "UI/ChooseTower/" + key + ".png";
    std::string disabled = "UI/ChooseTower/" + key + "a.png";
    m_button = CCMenuItemImage::create(normal.c_str(), normal.c_str(), disabled.c_str(), this,
                                       menu_selector(ChooseItem::onPress));
    m_button->setScale(2.0f);
    m_button->setEnabled(false);
    m_button->setPosition(ccp(0, 0));
    addChild(TouchMenu::create(m_button, NULL));
    return true;
}

void ChooseItem::setUsable(bool usable) { m_button->setEnabled(usable); }

bool ChooseItem::isUsable() const { return m_button->isEnabled(); }

void ChooseItem::shrink() { m_button->setScale(1.5f); }

void ChooseItem::onPress(CCObject*) {
    GameManager::sharedGameManager()->playSelectEffect();
    CocosDenshion::SimpleAudioEngine* audio = CocosDenshion::SimpleAudioEngine::sharedEngine();
    if (m_chosen) {
        // The menu keeps this item alive until the press has been handled.
        if (m_owner) m_owner->deselectTower(this);
        removeFromParent();
        audio->playEffect("music/choose2.mp3");
    } else {
        if (m_owner) m_owner->selectTower(m_towerId);
        audio->playEffect("music/choose.mp3");
    }
}
