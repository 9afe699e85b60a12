/*
 * Shows the last intro picture through IntroPageLayer; when that base calls handOver, the
 * first-open flag is saved and flushed before the login scene takes over.
 */
#include "FifthCGLayer.h"

#include "LogInScene.h"
#include "ProgressStore.h"

USING_NS_CC;

CCScene* FifthCGLayer::scene() {
    CCScene* scene = CCScene::create();
    FifthCGLayer* page = FifthCGLayer::create();
    if (page) scene->addChild(page);
    return scene;
}

bool FifthCGLayer::init() {
    if (!initWithPicture("UI/wait/logo5.png")) return false;
    startPage();
    return true;
}

void FifthCGLayer::handOver() {
    CCUserDefault::sharedUserDefault()->setBoolForKey(ProgressStore::kNotFirstOpen, true);
    CCUserDefault::sharedUserDefault()->flush();
    CCScene* next = LogInScene::scene();
    // If the login scene cannot be built, the flag stays saved and this page stays on screen.
    if (!next) {
        CCLog("FifthCGLayer: the login screen could not be built");
        return;
    }
    CCDirector::sharedDirector()->replaceScene(next);
}
