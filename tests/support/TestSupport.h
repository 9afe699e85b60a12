// Shared fixture helpers for engine-driven tests.
#pragma once

#include <gtest/gtest.h>

#include "CCTestHooks.h"
#include "engine.h"

// Resets the engine before and after each test, so cases never see each other's scenes.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        cc::TestHooks::resetEngine();
        cc::ccRandomSeed(12345);
    }
    void TearDown() override {
        cc::TestHooks::resetEngine();
        cc::TestHooks::stopCapturingLog();
    }
    // Runs a new scene holding `layer` (if any) and enters it.
    cc::CCScene* runScene(cc::CCNode* layer = nullptr) {
        cc::CCScene* scene = cc::CCScene::create();
        if (layer) scene->addChild(layer);
        cc::CCDirector::sharedDirector()->runWithScene(scene);
        return scene;
    }
};
