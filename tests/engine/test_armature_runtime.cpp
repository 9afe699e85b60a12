#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "CCArmature.h"
#include "CCSprite.h"
#include "CCSpriteFrameCache.h"
#include "TestSupport.h"

USING_NS_CC;

// Fixture export "Hero" (tests/fixtures/engine/Hero.ExportJson):
//   bones: body (display arm_body.png 40x20), head (child of body, arm_head.png 20x20),
//          fx (arm_fx.png 10x10).
//   movement 0 "attack": 20 frames, no loop, sc 1. Events in timeline order:
//          start@0(body) b5@5(body) h5@5(head) b12@12(body) h13@13(head) end@20(body).
//          body moves x 0 -> 20 and turns 90 degrees clockwise at frame 20; head sits at
//          (0, 20) in body space.
//   movement 1 "idle": 8 frames, loops, sc 0.5. Events tick@0, tock@4 (body); fx hidden
//          from frame 0 to 4.
namespace {

const std::string kDir = std::string(TS_TEST_FIXTURES) + "/engine/";
const std::string kPng = kDir + "Hero0.png";
const std::string kPlist = kDir + "Hero0.plist";
const std::string kJson = kDir + "Hero.ExportJson";

const std::vector<std::string> kAttackEvents = {"start", "b5", "h5", "b12", "h13", "end"};

struct Recorder : CCObject {
    std::vector<std::string> events;
    std::vector<CCBone*> bones;
    CCArmature* armature = nullptr;
    std::string removeOn;   // event that removes the armature from its parent
    std::string stopOn;     // event that stops the animation
    std::string replayOn;   // event that plays movement 0 again (once)
    bool releaseOnRemove = false;

    void onEvent(CCBone* bone, const char* name, int originFrame, int currentFrame) {
        events.push_back(name);
        bones.push_back(bone);
        if (removeOn == name && armature) {
            armature->removeFromParentAndCleanup(true);
            if (releaseOnRemove) {
                armature->release();
                armature = nullptr;
            }
        }
        if (stopOn == name && armature) armature->getAnimation()->stop();
        if (replayOn == name && armature) {
            replayOn.clear();
            armature->getAnimation()->playByIndex(0);
        }
    }
};

class ArmatureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        CCArmatureDataManager::purge();
    }
    void TearDown() override {
        CCArmatureDataManager::purge();
        EngineTest::TearDown();
    }
    static void registerHero() {
        CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(kPng.c_str(), kPlist.c_str(),
                                                                                kJson.c_str());
    }
    // A running scene with a layer holding a fresh "Hero" armature that reports to `rec`.
    CCArmature* heroInScene(Recorder* rec) {
        registerHero();
        CCArmature* a = CCArmature::create("Hero");
        EXPECT_NE(a, nullptr);
        CCLayer* layer = CCLayer::create();
        layer->addChild(a);
        runScene(layer);
        rec->armature = a;
        a->getAnimation()->setFrameEventCallFunc(rec, frameEvent_selector(Recorder::onEvent));
        return a;
    }
    // Runs frames of dt until the animation stops (or a frame limit).
    static int runUntilStopped(CCArmature* a, float dt, int limit = 10000) {
        int frames = 0;
        while (a->getAnimation()->isPlaying() && frames < limit) {
            TestHooks::step(dt);
            ++frames;
        }
        return frames;
    }
    static CCPoint bonePosition(CCArmature* a, int bone) {
        CCAffineTransform t = a->boneAt(bone)->nodeToParentTransform();
        return CCPoint(t.tx, t.ty);
    }
};

}  // namespace

TEST_F(ArmatureTest, RegistrationLoadsDataAndFramesOnce) {
    // Work on a copy so the second registration can be shown not to read the export again.
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    std::string dir = fu->getWritablePath();
    std::string text;
    ASSERT_TRUE(fu->readFile(kJson, text));
    std::string copy = dir + "HeroCopy.ExportJson";
    ASSERT_TRUE(fu->writeFileAtomically(copy, text));

    CCArmatureDataManager* m = CCArmatureDataManager::sharedArmatureDataManager();
    m->addArmatureFileInfo(kPng.c_str(), kPlist.c_str(), copy.c_str());
    EXPECT_TRUE(m->isFileLoaded(copy.c_str()));
    ASSERT_NE(m->getArmatureData("Hero"), nullptr);
    EXPECT_EQ(m->getArmatureData("Hero")->movements.size(), 2u);
    for (const char* f : {"arm_body.png", "arm_head.png", "arm_fx.png"}) {
        EXPECT_NE(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(f), nullptr) << f;
    }

    std::remove(copy.c_str());
    TestHooks::startCapturingLog();
    for (int i = 0; i < 3; ++i) m->addArmatureFileInfo(kPng.c_str(), kPlist.c_str(), copy.c_str());
    EXPECT_TRUE(TestHooks::capturedLog().empty());
    EXPECT_NE(m->getArmatureData("Hero"), nullptr);

    // After a purge the data is gone and the (now missing) file is read again.
    CCArmatureDataManager::purge();
    m = CCArmatureDataManager::sharedArmatureDataManager();
    EXPECT_EQ(m->getArmatureData("Hero"), nullptr);
    m->addArmatureFileInfo(kPng.c_str(), kPlist.c_str(), copy.c_str());
    EXPECT_TRUE(TestHooks::logContains("HeroCopy.ExportJson"));
    EXPECT_FALSE(m->isFileLoaded(copy.c_str()));
    m->addArmatureFileInfo(kPng.c_str(), kPlist.c_str(), kJson.c_str());
    EXPECT_NE(m->getArmatureData("Hero"), nullptr);
}

TEST_F(ArmatureTest, ContentSizeIsTheFirstFrameBoxAndAnchorIsRelativeToIt) {
    registerHero();
    CCArmature* a = CCArmature::create("Hero");
    ASSERT_NE(a, nullptr);
    // body (-20,-10)-(20,10), head (-10,10)-(10,30), fx (-5,-5)-(5,5): box (-20,-10) 40 x 40.
    EXPECT_FLOAT_EQ(a->getContentSize().width, 40.0f);
    EXPECT_FLOAT_EQ(a->getContentSize().height, 40.0f);
    EXPECT_FLOAT_EQ(a->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(a->getAnchorPoint().y, 0.25f);

    CCLayer* layer = CCLayer::create();
    layer->addChild(a);
    a->setPosition(ccp(300, 200));
    a->setScale(-2.0f, 2.0f);
    EXPECT_FLOAT_EQ(a->getContentSize().width, 40.0f);  // unscaled
    // The armature's own origin (node space (20, 10)) stays at the node position.
    CCPoint origin = a->convertToWorldSpace(ccp(20, 10));
    EXPECT_NEAR(origin.x, 300.0f, 1e-4);
    EXPECT_NEAR(origin.y, 200.0f, 1e-4);

    a->setScale(1.0f);
    a->setAnchorPoint(ccp(0.5f, 0.5f));  // box centre at the position
    CCPoint centre = a->convertToWorldSpace(ccp(20, 20));
    EXPECT_NEAR(centre.x, 300.0f, 1e-4);
    EXPECT_NEAR(centre.y, 200.0f, 1e-4);
    a->setAnchorPoint(ccp(0, 0));  // box corner at the position
    CCPoint corner = a->convertToWorldSpace(ccp(0, 0));
    EXPECT_NEAR(corner.x, 300.0f, 1e-4);
    EXPECT_NEAR(corner.y, 200.0f, 1e-4);
}

TEST_F(ArmatureTest, NonLoopingMovementEndsHoldsItsLastFrameAndRestarts) {
    Recorder rec;
    CCArmature* a = heroInScene(&rec);
    CCArmatureAnimation* anim = a->getAnimation();
    anim->playByIndex(0, -1, -1, -1, 10000);
    EXPECT_TRUE(anim->isPlaying());

    int frames = runUntilStopped(a, 1.0f / 60.0f);
    EXPECT_EQ(frames, 20);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(rec.events, kAttackEvents);
    // Last pose: body at x 20 (+ origin offset 20), turned 90 degrees clockwise, so the head
    // (0, 20) in body space lands at (20 + 20, 0).
    CCPoint body = bonePosition(a, 0), head = bonePosition(a, 1);
    EXPECT_NEAR(body.x - 20, 20.0f, 1e-3);
    EXPECT_NEAR(head.x - 20, 40.0f, 1e-3);
    EXPECT_NEAR(head.y - 10, 0.0f, 1e-3);

    TestHooks::step(1.0f / 60.0f, 30);
    EXPECT_EQ(rec.events.size(), kAttackEvents.size());
    EXPECT_NEAR(bonePosition(a, 1).x - 20, 40.0f, 1e-3);

    // Playing again restarts from frame 0 with all events.
    rec.events.clear();
    anim->playByIndex(0);
    EXPECT_NEAR(bonePosition(a, 0).x - 20, 0.0f, 1e-3);
    EXPECT_TRUE(anim->isPlaying());
    runUntilStopped(a, 1.0f / 64.0f);
    EXPECT_EQ(rec.events, kAttackEvents);
    // The bone handed to the callback is the one whose keyframe carries the event.
    ASSERT_EQ(rec.bones.size(), 12u);
    EXPECT_EQ(rec.bones[6 + 2]->getName(), "head");
    EXPECT_EQ(rec.bones[6 + 3]->getName(), "body");
}

// Each event exactly once per pass and in order, whatever the frame time and speed.
TEST_F(ArmatureTest, EventsAreDeliveredOnceEachEvenWhenUpdatesSkipKeyframes) {
    struct Case { float dt; float speed; } cases[] = {
        {1.0f / 60.0f, 1.0f}, {1.0f / 64.0f, 1.0f}, {1.0f / 60.0f, 2.0f}, {0.1f, 1.0f},
        {0.1f, 2.0f},         {0.25f, 2.0f},        {1.0f, 1.0f},         {3.0f, 2.0f},
    };
    for (const Case& c : cases) {
        TestHooks::resetEngine();
        Recorder rec;
        CCArmature* a = heroInScene(&rec);
        a->getAnimation()->setSpeedScale(c.speed);  // before play: applies to it
        a->getAnimation()->playByIndex(0);
        int frames = runUntilStopped(a, c.dt);
        EXPECT_EQ(rec.events, kAttackEvents) << "dt " << c.dt << " speed " << c.speed;
        int expectedFrames = (int)std::ceil(20.0 / (c.dt * 60.0 * c.speed) - 1e-6);
        EXPECT_EQ(frames, expectedFrames) << "dt " << c.dt << " speed " << c.speed;
    }
}

TEST_F(ArmatureTest, LoopingEventsAlternateOncePerPassAcrossWrapArounds) {
    // "idle": 8 frames at sc 0.5, tick@0 and tock@4: one event every 4 frames = every 8/60 s at speed 1.
    struct Case { float dt; float speed; int steps; } cases[] = {
        {1.0f / 60.0f, 1.0f, 100}, {1.0f / 60.0f, 2.0f, 100}, {0.3f, 1.0f, 10}, {0.3f, 2.0f, 10}, {5.0f, 2.0f, 2},
    };
    for (const Case& c : cases) {
        TestHooks::resetEngine();
        Recorder rec;
        CCArmature* a = heroInScene(&rec);
        a->getAnimation()->setSpeedScale(c.speed);
        a->getAnimation()->playByIndex(1);
        TestHooks::step(c.dt, c.steps);
        EXPECT_TRUE(a->getAnimation()->isPlaying());
        double frames = (double)c.dt * 60.0 * 0.5 * c.speed * c.steps;
        size_t expected = (size_t)std::floor(frames / 4.0 + 1e-9) + 1;
        ASSERT_EQ(rec.events.size(), expected) << "dt " << c.dt << " speed " << c.speed;
        for (size_t i = 0; i < rec.events.size(); ++i) {
            EXPECT_EQ(rec.events[i], i % 2 == 0 ? "tick" : "tock") << i;
        }
    }
}

TEST_F(ArmatureTest, LoopArgumentOverridesTheExport) {
    Recorder rec;
    CCArmature* a = heroInScene(&rec);
    a->getAnimation()->playByIndex(1, -1, -1, 0);  // idle played once
    int frames = runUntilStopped(a, 1.0f / 60.0f, 100);
    EXPECT_EQ(frames, 16);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"tick", "tock"}));
    a->getAnimation()->playByIndex(0, -1, -1, 1);  // attack looped
    TestHooks::step(1.0f / 60.0f, 30);  // one pass and half of the next
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    std::vector<std::string> want = {"tick", "tock"};
    want.insert(want.end(), kAttackEvents.begin(), kAttackEvents.end());
    want.insert(want.end(), {"start", "b5", "h5"});
    EXPECT_EQ(rec.events, want);
}

TEST_F(ArmatureTest, SpeedScaleAppliesMidMovement) {
    Recorder rec;
    CCArmature* a = heroInScene(&rec);
    CCArmatureAnimation* anim = a->getAnimation();
    anim->playByIndex(0);
    TestHooks::step(1.0f / 64.0f, 16);  // 15 frames
    EXPECT_NEAR(anim->getCurrentFrame(), 15.0f, 1e-4);
    anim->setSpeedScale(0.5f);
    EXPECT_FLOAT_EQ(anim->getSpeedScale(), 0.5f);
    TestHooks::step(1.0f / 64.0f, 4);  // 4 x 0.46875
    EXPECT_NEAR(anim->getCurrentFrame(), 16.875f, 1e-4);
    anim->setSpeedScale(4.0f);
    TestHooks::step(1.0f / 64.0f);
    EXPECT_NEAR(anim->getCurrentFrame(), 20.0f, 1e-4);  // 16.875 + 3.75 passes the end: held at 20
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->getSpeedScale(), 4.0f);
}

TEST_F(ArmatureTest, AnimatesOnlyWhileRunningAndNotPaused) {
    registerHero();
    CCArmature* loose = CCArmature::create("Hero");
    loose->retain();
    loose->getAnimation()->playByIndex(0);
    Recorder rec;
    CCArmature* a = heroInScene(&rec);
    a->getAnimation()->playByIndex(0);
    a->setVisible(false);  // hidden armatures still animate
    TestHooks::step(1.0f / 64.0f, 5);
    EXPECT_NEAR(a->getAnimation()->getCurrentFrame(), 4.6875f, 1e-4);
    EXPECT_FLOAT_EQ(loose->getAnimation()->getCurrentFrame(), 0.0f);  // never in the tree

    CCDirector::sharedDirector()->pause();
    TestHooks::step(1.0f / 64.0f, 10);
    EXPECT_NEAR(a->getAnimation()->getCurrentFrame(), 4.6875f, 1e-4);
    CCDirector::sharedDirector()->resume();
    TestHooks::step(1.0f / 64.0f, 2);
    EXPECT_GT(a->getAnimation()->getCurrentFrame(), 4.6875f);

    a->retain();
    a->removeFromParentAndCleanup(false);
    float at = a->getAnimation()->getCurrentFrame();
    size_t events = rec.events.size();
    TestHooks::step(1.0f / 64.0f, 10);
    EXPECT_FLOAT_EQ(a->getAnimation()->getCurrentFrame(), at);
    EXPECT_EQ(rec.events.size(), events);
    a->release();
    loose->release();
}

// A callback may remove the armature (and drop the last reference), stop it or restart it;
// nothing else of that update is delivered afterwards. Run under ASan.
TEST_F(ArmatureTest, CallbacksMayRemoveStopOrRestartTheArmature) {
    struct Case { const char* what; float dt; float speed; bool remove, release, stop, replay; } cases[] = {
        {"remove, small dt", 1.0f / 60.0f, 1.0f, true, false, false, false},
        {"remove and release, one big update", 1.0f, 2.0f, true, true, false, false},
        {"remove and release, small dt", 1.0f / 60.0f, 2.0f, true, true, false, false},
        {"stop, one big update", 1.0f, 1.0f, false, false, true, false},
        {"replay, one big update", 1.0f, 1.0f, false, false, false, true},
    };
    for (const Case& c : cases) {
        TestHooks::resetEngine();
        Recorder* rec = new Recorder();
        CCArmature* a = heroInScene(rec);
        if (c.release) a->retain();  // the recorder's own reference, dropped in the callback
        rec->releaseOnRemove = c.release;
        if (c.remove) rec->removeOn = "b5";
        if (c.stop) rec->stopOn = "b5";
        if (c.replay) rec->replayOn = "b5";
        a->getAnimation()->setSpeedScale(c.speed);
        a->getAnimation()->playByIndex(0);
        TestHooks::step(c.dt, 40);
        if (c.replay) {
            // Restarted inside the first pass: that update stops; the new pass runs in full.
            std::vector<std::string> want = {"start", "b5"};
            want.insert(want.end(), kAttackEvents.begin(), kAttackEvents.end());
            EXPECT_EQ(rec->events, want) << c.what;
        } else {
            EXPECT_EQ(rec->events, (std::vector<std::string>{"start", "b5"})) << c.what;
        }
        if (c.stop) {
            EXPECT_FALSE(a->getAnimation()->isPlaying());
        }
        rec->release();
    }
}

TEST_F(ArmatureTest, LiveArmatureKeepsWorkingAfterPurges) {
    Recorder rec;
    CCArmature* a = heroInScene(&rec);
    a->getAnimation()->playByIndex(0);
    TestHooks::step(1.0f / 60.0f, 3);
    CCArmatureDataManager::purge();
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
    CCTextureCache::sharedTextureCache()->removeAllTextures();
    EXPECT_EQ(CCArmatureDataManager::sharedArmatureDataManager()->getArmatureData("Hero"), nullptr);

    runUntilStopped(a, 1.0f / 60.0f);
    EXPECT_EQ(rec.events, kAttackEvents);
    a->getAnimation()->playByIndex(1);
    TestHooks::step(1.0f / 60.0f, 14);  // 7 frames: tick@0, tock@4
    EXPECT_EQ(rec.events.back(), "tock");
    EXPECT_EQ(rec.events.size(), kAttackEvents.size() + 2);

    // Registering again loads everything afresh.
    registerHero();
    ASSERT_NE(CCArmatureDataManager::sharedArmatureDataManager()->getArmatureData("Hero"), nullptr);
    CCArmature* b = CCArmature::create("Hero");
    EXPECT_FLOAT_EQ(b->getContentSize().width, 40.0f);
}

TEST_F(ArmatureTest, BrokenExportsFailCleanly) {
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    std::string good;
    ASSERT_TRUE(fu->readFile(kJson, good));
    auto swap = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    struct Case { const char* what; std::string text; } cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"not an object", "[1, 2]"},
        {"no armature_data", swap("\"armature_data\"", "\"armatures\"")},
        {"dr missing", swap("\"dr\": 20", "\"duration\": 20")},
        {"dr zero", swap("\"dr\": 20", "\"dr\": 0")},
        {"fi not a number", swap("\"fi\": 5", "\"fi\": \"5\"")},
        {"bone without name", swap("\"name\": \"fx\"", "\"nom\": \"fx\"")},
    };
    TestHooks::startCapturingLog();
    int n = 0;
    for (const Case& c : cases) {
        std::string path = fu->getWritablePath() + "Broken" + std::to_string(n++) + ".ExportJson";
        ASSERT_TRUE(fu->writeFileAtomically(path, c.text));
        TestHooks::clearLog();
        CCArmatureDataManager::purge();
        CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(kPng.c_str(), kPlist.c_str(),
                                                                                path.c_str());
        EXPECT_TRUE(TestHooks::logContains("Broken")) << c.what;
        EXPECT_EQ(CCArmatureDataManager::sharedArmatureDataManager()->getArmatureData("Hero"), nullptr) << c.what;
        // Creating the armature anyway gives an empty, harmless node.
        CCArmature* a = CCArmature::create("Hero");
        ASSERT_NE(a, nullptr) << c.what;
        a->getAnimation()->playByIndex(0);
        EXPECT_FALSE(a->getAnimation()->isPlaying());
        EXPECT_FLOAT_EQ(a->getContentSize().width, 0.0f);
        runScene(a);
        TestHooks::step(1.0f / 60.0f, 3);
    }
}
