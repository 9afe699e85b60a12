/*
 * Base of the intro pages. initWithPicture centres the picture at double size, startPage arms
 * touches and the frame update, and update calls the page's handOver once elapsed passes 5 s.
 */
#include "IntroPageLayer.h"

USING_NS_CC;

const float IntroPageLayer::kPageTurnSeconds = 1.0f;

IntroPageLayer::IntroPageLayer() : elapsed(0.0f) {}

bool IntroPageLayer::initWithPicture(const char* picture) {
    if (!CCLayer::init()) return false;
    elapsed = 0.0f;
    CCSprite* sprite = CCSprite::create(picture);
    if (sprite) {
        sprite->setScale(2.0f);
        sprite->setPosition(ccp(960, 640));
        addChild(sprite);
    } else {
        // A missing picture is only logged: the page still counts down and hands over.
        CCLog("IntroPageLayer: cannot show %s", picture);
    }
    return true;
}

void IntroPageLayer::startPage() {
    setTouchEnabled(true);
    scheduleUpdate();
}

void IntroPageLayer::update(float dt) {
    elapsed += dt;
    // A tap sets elapsed to exactly 5, so the next frame's dt carries it into this window. Setting
    // it to 10 puts it past the 6 s bound, so handOver is not called again.
    if (elapsed > 5.0f && elapsed < 6.0f) {
        // Only once: the page may still get frames while its scene is being replaced.
        elapsed = 10.0f;
        handOver();
    }
}

bool IntroPageLayer::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

void IntroPageLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void IntroPageLayer::ccTouchEnded(CCTouch*, CCEvent*) { elapsed = 5.0f; }

void IntroPageLayer::registerWithTouchDispatcher() {
    // Registered as swallowing, so the touches it claims reach no delegate behind the page.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -128, true);
}

void IntroPageLayer::turnPageTo(CCScene* next) {
    if (!next) {
        CCLog("IntroPageLayer: the next page could not be built");
        return;
    }
    CCDirector::sharedDirector()->replaceScene(CCTransitionPageTurn::create(kPageTurnSeconds, next, false));
}
