/*
 * A chapter's pop-up picture: create sets the chapter id before init, because init builds the
 * image file name from it. show grows and fades the picture in; hide turns the map's touches off,
 * marks the node as closing and shrinks the picture, and when that ends onHidden tells the map and
 * removes the node. A press on the picture opens the level choice at entryLevel.
 */
#include "MainSceneNode.h"

#include <string>

#include "GameManager.h"
#include "LittlelevelScene.h"
#include "MainScene.h"
#include "ProgressStore.h"

USING_NS_CC;

MainSceneNode::MainSceneNode() : m_bigLevelId(0), m_owner(NULL), m_closing(false), m_picture(NULL) {}

MainSceneNode::~MainSceneNode() {}

MainSceneNode* MainSceneNode::create(int bigLevelId) {
    MainSceneNode* node = new MainSceneNode();
    node->m_bigLevelId = bigLevelId;
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return NULL;
}

bool MainSceneNode::init() {
    if (!CCNode::init()) return false;
    m_closing = false;
    // For chapter 3 this gives "UI/MainScene/biglevel3.png".
    std::string file = "UI/MainScene/biglevel" + std::to_string(m_bigLevelId) + ".png";
    m_picture = CCMenuItemImage::create(file.c_str(), file.c_str(), this, menu_selector(MainSceneNode::onPicture));
    CCMenu* menu = CCMenu::create(m_picture, NULL);
    addChild(menu, 100);
    // The picture starts 100 higher, transparent and almost zero in size, which show then grows to
    // a scale of 3.8.
    m_picture->setPosition(m_picture->getPosition() + ccp(0, 100));
    m_picture->setOpacity(0);
    m_picture->setScale(0.01f);
    return true;
}

void MainSceneNode::show() {
    m_picture->runAction(CCSpawn::create(CCFadeIn::create(0.2f), CCScaleTo::create(0.2f, 3.8f), NULL));
}

void MainSceneNode::hide() {
    if (m_owner) m_owner->setTouchEnabled(false);
    m_closing = true;
    m_picture->runAction(CCSequence::create(
        CCSpawn::create(CCFadeOut::create(0.2f), CCScaleTo::create(0.2f, 0.01f), NULL),
        CCCallFunc::create(this, callfunc_selector(MainSceneNode::onHidden)), NULL));
}

void MainSceneNode::onHidden() {
    // The retain keeps the node alive through removeFromParent, in case its parent holds the last
    // reference to it.
    retain();
    if (m_owner) {
        m_owner->hideOverlay();
        // The map must not keep a pointer to a node that leaves it.
        m_owner->onPopupHidden(this);
    }
    removeFromParent();
    release();
}

int MainSceneNode::entryLevel(int bigLevelId, int furthestLevelId) {
    // Chapter 2 with furthest 2005 gives 2005; with furthest 3002 it gives 2001, the chapter's
    // first level.
    if (furthestLevelId / 1000 == bigLevelId) return furthestLevelId;
    return bigLevelId * 1000 + 1;
}

void MainSceneNode::onPicture(CCObject*) {
    CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect("music/select.mp3");
    int level = entryLevel(m_bigLevelId, GameManager::sharedGameManager()->getUnlockedLittleLevel());
    CCDirector::sharedDirector()->replaceScene(LittlelevelScene::scene(level, false));
    // The guide flag is cleared only when the map is in guide mode, and flush writes it out right
    // away.
    if (m_owner && m_owner->isGuide()) {
        CCUserDefault::sharedUserDefault()->setBoolForKey(ProgressStore::kFirstOpenMainScene, false);
        CCUserDefault::sharedUserDefault()->flush();
    }
}
