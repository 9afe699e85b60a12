/*
 * The fourth intro page: it shows logo4 through IntroPageLayer and, once handed over, turns to
 * FifthCGLayer's scene.
 */
#include "ForthCGLayer.h"

#include "FifthCGLayer.h"

USING_NS_CC;

CCScene* ForthCGLayer::scene() {
    CCScene* scene = CCScene::create();
    ForthCGLayer* page = ForthCGLayer::create();
    if (page) scene->addChild(page);
    return scene;
}

bool ForthCGLayer::init() {
    if (!initWithPicture("UI/wait/logo4.png")) return false;
    startPage();
    return true;
}

void ForthCGLayer::handOver() { turnPageTo(FifthCGLayer::scene()); }
