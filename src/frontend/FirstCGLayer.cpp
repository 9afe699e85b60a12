/*
 * The first intro page: it shows logo1, runs ProgressStore's first-run set-up during init, and
 * turns to SecondCGLayer's scene once IntroPageLayer hands it over.
 */
#include "FirstCGLayer.h"

#include "ProgressStore.h"
#include "SecondCGLayer.h"

USING_NS_CC;

CCScene* FirstCGLayer::scene() {
    CCScene* scene = CCScene::create();
    FirstCGLayer* page = FirstCGLayer::create();
    if (page) scene->addChild(page);
    return scene;
}

bool FirstCGLayer::init() {
    if (!initWithPicture("UI/wait/logo1.png")) return false;
    ProgressStore::sharedProgressStore()->firstRunSetUp();
    startPage();
    return true;
}

void FirstCGLayer::handOver() { turnPageTo(SecondCGLayer::scene()); }
