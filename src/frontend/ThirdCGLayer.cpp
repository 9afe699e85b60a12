/*
 * Builds the third intro page on its picture and starts it; on hand-over it turns to the scene of
 * ForthCGLayer.
 */
#include "ThirdCGLayer.h"

#include "ForthCGLayer.h"

USING_NS_CC;

CCScene* ThirdCGLayer::scene() {
    CCScene* scene = CCScene::create();
    ThirdCGLayer* page = ThirdCGLayer::create();
    if (page) scene->addChild(page);
    return scene;
}

bool ThirdCGLayer::init() {
    if (!initWithPicture("UI/wait/logo3.png")) return false;
    startPage();
    return true;
}

void ThirdCGLayer::handOver() { turnPageTo(ForthCGLayer::scene()); }
