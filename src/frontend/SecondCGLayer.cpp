/*
 * Builds the second intro page on its picture and starts it; on hand-over it turns to the third
 * page's scene.
 */
#include "SecondCGLayer.h"

#include "ThirdCGLayer.h"

USING_NS_CC;

CCScene* SecondCGLayer::scene() {
    CCScene* scene = CCScene::create();
    SecondCGLayer* page = SecondCGLayer::create();
    if (page) scene->addChild(page);
    return scene;
}

bool SecondCGLayer::init() {
    if (!initWithPicture("UI/wait/logo2.png")) return false;
    startPage();
    return true;
}

void SecondCGLayer::handOver() { turnPageTo(ThirdCGLayer::scene()); }
