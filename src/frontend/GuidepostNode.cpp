/*
 * Builds one level button whose look comes from the star count GameManager holds while init runs,
 * so a caller sets that count before each create. A count of 0 disables the button, which then
 * shows its lock picture. 1 to 3 shows the level number above three stars filled up to the count,
 * and 4 shows the number alone, centred. A press plays the select sound and reports the level to
 * the owner, if one was set.
 */
#include "GuidepostNode.h"

#include <string>

#include "GameManager.h"
#include "LittlelevelScene.h"
#include "TouchMenu.h"

USING_NS_CC;

GuidepostNode::GuidepostNode() : m_levelId(0), m_owner(NULL), m_button(NULL), m_number(NULL) {
    for (int i = 0; i < 3; ++i) m_stars[i] = NULL;
}

GuidepostNode::~GuidepostNode() {}

GuidepostNode* GuidepostNode::create(int levelId) {
    GuidepostNode* node = new GuidepostNode();
    // init reads the level id, so it is set before init runs.
    node->m_levelId = levelId;
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return NULL;
}

bool GuidepostNode::init() {
    if (!CCNode::init()) return false;

    m_button = CCMenuItemImage::create("UI/chooseLevel/unlock.png", "UI/chooseLevel/unlock.png",
                                       "UI/chooseLevel/lock.png", this, menu_selector(GuidepostNode::onPress));
    m_button->setScale(1.8f);
    TouchMenu* menu = TouchMenu::create(m_button, NULL);
    menu->setPosition(ccp(0, 0));
    addChild(menu);

    int s = GameManager::sharedGameManager()->getStarCount();
    if (s > 0) {
        // Only the last three digits are shown: level 3012 reads as 12.
        std::string number = std::to_string(m_levelId % 1000);
        m_number = CCLabelAtlas::create(number.c_str(), "UI/toolBar/UINumber.png", 27, 33, '0');
        m_number->setColor(ccc3(85, 240, 207));
        m_number->setAnchorPoint(ccp(0.5f, 0.5f));
        m_number->setScale(2.5f);
        m_number->setPosition(ccp(0, 20));
        addChild(m_number);
    } else {
        m_button->setEnabled(false);
    }
    if (s >= 1 && s <= 3) {
        const float xs[] = {-80, 0, 80};
        for (int i = 0; i < 3; ++i) {
            m_stars[i] = CCSprite::create(i < s ? "UI/chooseLevel/star.png" : "UI/chooseLevel/star2.png");
            m_stars[i]->setScale(1.3f);
            m_stars[i]->setPosition(ccp(xs[i], -80));
            addChild(m_stars[i]);
        }
    }
    if (s == 4) m_number->setPosition(ccp(0, 0));
    return true;
}

void GuidepostNode::onPress(CCObject*) {
    GameManager::sharedGameManager()->playSelectEffect();
    if (m_owner) m_owner->onGuidepost(m_levelId);
}
