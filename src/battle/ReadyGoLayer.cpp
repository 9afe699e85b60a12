/*
 * init builds a transparent background, the ready picture off screen to the left and a tiny,
 * transparent go picture, then play runs three separate action sequences on them. The go sequence
 * is the longest and ends by calling onFinished.
 */
#include "ReadyGoLayer.h"

#include "GameScene.h"

USING_NS_CC;

ReadyGoLayer::ReadyGoLayer() : m_scene(NULL), m_background(NULL), m_readySprite(NULL), m_goSprite(NULL) {}

bool ReadyGoLayer::init() {
    if (!CCLayer::init()) return false;
    m_scene = NULL;

    m_background = CCSprite::create("UI/MainScene/bg2.png");
    m_background->setScaleX(2000);
    m_background->setScaleY(1500);
    m_background->setPosition(ccp(960, 640));
    m_background->setOpacity(0);
    addChild(m_background);

    m_readySprite = CCSprite::create("UI/MainScene/ready.png");
    m_readySprite->setScale(2.0f);
    m_readySprite->setPosition(ccp(-300, 900));
    addChild(m_readySprite);

    m_goSprite = CCSprite::create("UI/MainScene/go.png");
    m_goSprite->setScale(0.01f);
    m_goSprite->setPosition(ccp(960, 650));
    addChild(m_goSprite);
    m_goSprite->setOpacity(0);

    play();
    return true;
}

void ReadyGoLayer::play() {
    m_background->runAction(CCFadeIn::create(0.2f));

    // Ready waits 0.2 s, slides in by 0.3 s, holds until 0.9 s and leaves to the right, fading, by
    // 1.0 s.
    m_readySprite->runAction(CCSequence::create(
        CCDelayTime::create(0.2f), CCMoveTo::create(0.1f, ccp(960, 900)), CCDelayTime::create(0.6f),
        CCSpawn::create(CCMoveTo::create(0.1f, ccp(2020, 900)), CCFadeOut::create(0.1f), NULL), NULL));

    // Go waits 0.6 s, fades in while growing to 2.5, settles at 2.0, holds 0.3 s and leaves to the
    // right. onFinished therefore fires after 1.3 s, once the other two sequences are done.
    m_goSprite->runAction(CCSequence::create(
        CCDelayTime::create(0.6f), CCSpawn::create(CCFadeIn::create(0.2f), CCScaleTo::create(0.2f, 2.5f), NULL),
        CCScaleTo::create(0.1f, 2.0f), CCDelayTime::create(0.3f),
        CCSpawn::create(CCFadeOut::create(0.1f), CCMoveTo::create(0.1f, ccp(2020, 650)), NULL),
        CCCallFunc::create(this, callfunc_selector(ReadyGoLayer::onFinished)), NULL));
}

void ReadyGoLayer::onFinished() {
    // Without a scene the layer only removes itself.
    if (m_scene) m_scene->setSpawnInterval(GameScene::kFirstInterval);
    removeFromParentAndCleanup(true);
}
