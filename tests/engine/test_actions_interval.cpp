// Interval actions, composites and speed: timing, landing points and the short turn.
#include <cmath>
#include <limits>
#include <vector>

#include "TestSupport.h"

USING_NS_CC;

namespace {

// Steps of 1/64 s are exact in binary, so 16 steps are exactly 0.25 s and the step counts below
// are whole.
const float kDt = 1.0f / 64.0f;

// Counts calls and remembers the frame and position of each.
class Probe : public CCNode {
public:
    static Probe* create() {
        Probe* p = new Probe();
        p->init();
        p->autorelease();
        return p;
    }
    // Records the fixture's step count, not an engine counter, with the position at the moment of
    // the call.
    void hit() {
        frames.push_back(frame);
        positions.push_back(getPosition());
    }
    // Advanced by ActionTest::step before each engine step, so a call during step n records n;
    // tests reset it to 0 to count from a new start.
    int frame = 0;
    std::vector<int> frames;
    std::vector<CCPoint> positions;
};

class ActionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        node = Probe::create();
        runScene(node);
    }
    // Steps one frame at a time (the probe knows the frame number) until the node has
    // no action left; returns the frame on which the last action ended, or -1.
    int runUntilIdle(int maxFrames = 10000) {
        for (int i = 1; i <= maxFrames; ++i) {
            step();
            // Returns the probe's counter, which counts from its last reset, not from the start of
            // this call.
            if (node->numberOfRunningActions() == 0) return node->frame;
        }
        return -1;
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Incremented first, so call-backs fired inside this engine step see this step's
            // number.
            ++node->frame;
            TestHooks::step(kDt, 1);
        }
    }
    CCCallFunc* hitCall() { return CCCallFunc::create(node, callfunc_selector(Probe::hit)); }
    Probe* node = nullptr;
};

// The classic convention: an action of duration d ends on step ceil(d / dt) + 1.
int expectedEndFrame(float d) { return (int)std::ceil(d / kDt - 1e-4f) + 1; }

}  // namespace

TEST_F(ActionTest, CompletionLandsOneFrameAfterStartPlusDuration) {
    // Worked ends: 0.25 s is 16 steps, ending on step 17; 0.1 s is 6.4 steps, rounded up to 7,
    // ending on 8. The tolerance of one covers durations like 0.57 that are not whole steps.
    const float durations[] = {0.25f, 0.57f, 1.3f, 0.1f};
    for (float d : durations) {
        SCOPED_TRACE(d);
        // Reset so each duration counts from its own first step.
        node->frame = 0;
        node->stopAllActions();
        node->runAction(CCDelayTime::create(d));
        int end = runUntilIdle();
        EXPECT_NEAR(end, expectedEndFrame(d), 1);
    }
}

TEST_F(ActionTest, MoveToLandsExactlyOnItsEndPoint) {
    struct Case {
        CCPoint from, to;
        float duration;
    } cases[] = {
        {CCPoint(0.1f, 0.7f), CCPoint(123.456f, -78.9f), 0.37f},
        {CCPoint(1000.3f, 11.1f), CCPoint(0.3f, 1279.9f), 1.0f / 3.0f},
        {CCPoint(-5, -5), CCPoint(1919.99f, 640.01f), 2.7f},
    };
    for (const Case& c : cases) {
        node->setPosition(c.from);
        node->runAction(CCMoveTo::create(c.duration, c.to));
        ASSERT_NE(runUntilIdle(), -1);
        // Exact equality: the move must land on the stored end point, not on a start plus a
        // rounded fraction of the distance.
        EXPECT_EQ(node->getPositionX(), c.to.x);
        EXPECT_EQ(node->getPositionY(), c.to.y);
    }
}

TEST_F(ActionTest, MoveStartsFromWhereTheNodeIsAndPassesThroughTheMiddle) {
    node->setPosition(100, 100);
    node->runAction(CCMoveTo::create(1.0f, CCPoint(164, 36)));
    step();  // elapsed 0: still at the start
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    step(32);  // elapsed 0.5
    // 32 more steps give elapsed 32/64 = 0.5, so x is 100 + 64 x 0.5 and y is 100 - 64 x 0.5 = 68.
    EXPECT_FLOAT_EQ(node->getPositionX(), 132);
    EXPECT_FLOAT_EQ(node->getPositionY(), 68);
}

TEST_F(ActionTest, ZeroLengthAndZeroDurationMovesComplete) {
    node->setPosition(50, 60);
    // A move to where the node already is still lasts its full duration, ending near step 33.
    node->runAction(CCMoveTo::create(0.5f, CCPoint(50, 60)));
    EXPECT_NEAR(runUntilIdle(), expectedEndFrame(0.5f), 1);

    node->frame = 0;
    node->runAction(CCMoveTo::create(0.0f, CCPoint(7, 8)));
    EXPECT_EQ(runUntilIdle(), 1) << "a zero-duration move ends on its first step";
    EXPECT_EQ(node->getPositionX(), 7);
    EXPECT_EQ(node->getPositionY(), 8);
}

TEST_F(ActionTest, InvalidDurationIsLoggedAndTakenAsZero) {
    TestHooks::startCapturingLog();
    node->setPosition(1, 1);
    float zero = 0.0f;
    node->runAction(CCMoveTo::create(zero / zero, CCPoint(9, 9)));  // length 0 at speed 0
    node->frame = 0;
    // 0/0 is NaN; it is logged and taken as zero, so the move ends on the first step at its
    // target.
    EXPECT_EQ(runUntilIdle(), 1);
    EXPECT_EQ(node->getPositionX(), 9);
    EXPECT_TRUE(TestHooks::logContains("invalid duration"));
}

TEST_F(ActionTest, BezierAndJumpEndExactlyAndJumpRisesOnTheWay) {
    ccBezierConfig bezier;
    bezier.controlPoint_1 = CCPoint(300, 900);
    bezier.controlPoint_2 = CCPoint(100, 1100);
    bezier.endPosition = CCPoint(170, 1200);
    node->setPosition(960.5f, 640.25f);
    node->runAction(CCBezierTo::create(1.5f, bezier));
    ASSERT_NE(runUntilIdle(), -1);
    EXPECT_EQ(node->getPositionX(), 170);
    EXPECT_EQ(node->getPositionY(), 1200);

    node->setPosition(0, 170);
    node->runAction(CCJumpTo::create(0.5f, CCPoint(64, 170), 100, 1));
    step(17);  // elapsed 0.25: top of the hop
    // 16/64 = 0.25 s of a 0.5 s single hop: x is half of 64 and y is 170 plus the full height 100.
    EXPECT_FLOAT_EQ(node->getPositionX(), 32);
    EXPECT_FLOAT_EQ(node->getPositionY(), 270);
    ASSERT_NE(runUntilIdle(), -1);
    EXPECT_EQ(node->getPositionX(), 64);
    EXPECT_EQ(node->getPositionY(), 170);
}

TEST_F(ActionTest, ScaleAndFadesReachTheirEnds) {
    node->setScale(1.0f);
    node->setOpacity(0);
    node->runAction(CCSpawn::create(CCScaleTo::create(0.2f, 2.5f), CCFadeIn::create(0.2f), NULL));
    // The first step has elapsed 0, so the fade has not begun.
    step(1);
    EXPECT_EQ(node->getOpacity(), 0);
    ASSERT_NE(runUntilIdle(), -1);
    EXPECT_EQ(node->getScaleX(), 2.5f);
    EXPECT_EQ(node->getScaleY(), 2.5f);
    EXPECT_EQ(node->getOpacity(), 255);

    node->runAction(CCFadeOut::create(0.5f));
    step(17);  // halfway
    // 17 steps are 0.25 of 0.5 s; half of 255 is 127.5, hence the tolerance.
    EXPECT_NEAR(node->getOpacity(), 127, 1);
    ASSERT_NE(runUntilIdle(), -1);
    EXPECT_EQ(node->getOpacity(), 0);
}

// -------------------------------------------------------------------- the short turn

TEST_F(ActionTest, RotateToTakesTheShortWay) {
    // Worked cases: 0 to 270 turns -90 instead of +270; 350 to 10 turns +20 and ends at 370; 0 to
    // 180 ends at 180 and 0 to -180 at -180; -350 to 10 is already there and stays at -350.
    struct Case {
        float from, to, end;
    } cases[] = {
        {0, 90, 90},       {0, 270, -90},    {350, 10, 370},  {10, 350, -10},
        {-350, 10, -350},  {810, 0, 0},      {0, 180, 180},   {0, -180, -180},
        {180, 360, 360},   {360, 180, 180},  {-90, 180, -180}, {-400, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        node->setRotation(c.from);
        node->runAction(CCRotateTo::create(0.25f, c.to));
        ASSERT_NE(runUntilIdle(), -1);
        EXPECT_FLOAT_EQ(node->getRotation(), c.end);
    }
}

TEST_F(ActionTest, RepeatedHalfTurnsKeepTurningClockwise) {
    node->setRotation(0);
    // Each CCRotateTo is an exact half turn, where either way is equally short; every pass must
    // keep turning forward.
    node->runAction(CCRepeatForever::create(
        CCSequence::create(CCRotateTo::create(0.5f, 180), CCRotateTo::create(0.5f, 360), NULL)));
    float prev = node->getRotation();
    float turned = 0;
    // 191 moving steps at 360 degrees per second, 5.625 each, make 1074.375, which is 3 x 360 -
    // 180/32.
    for (int i = 0; i < 3 * 64; ++i) {
        step();
        // Wraps each step's change into (-180, 180], so a reading that jumps from 360 to 0 counts
        // as no turn rather than a backward one.
        float delta = std::fmod(node->getRotation() - prev, 360.0f);
        if (delta > 180) delta -= 360;
        if (delta <= -180) delta += 360;
        ASSERT_GE(delta, -1e-3f) << "turned back at frame " << node->frame;
        turned += delta;
        prev = node->getRotation();
    }
    // Three seconds at half a turn per 0.5 s; the first frame only sets the start pose.
    EXPECT_NEAR(turned, 3 * 360.0f - 180.0f / 32, 1e-2f);
}

// -------------------------------------------------------------------- sequences

TEST_F(ActionTest, SequenceOfOnlyAnInstantFiresOnTheFirstStep) {
    // An instant alone in a sequence fires on step 1, and the sequence then ends.
    node->runAction(CCSequence::create(hitCall(), NULL));
    step();
    ASSERT_EQ(node->frames.size(), 1u);
    EXPECT_EQ(node->frames[0], 1);
    step(10);
    EXPECT_EQ(node->frames.size(), 1u) << "fires once";
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, InstantsInsideASequenceFireOnTheStepThatReachesThem) {
    node->setPosition(0, 0);
    node->runAction(CCSequence::create(hitCall(), CCMoveTo::create(0.25f, CCPoint(16, 0)), hitCall(),
                                       CCMoveTo::create(0.25f, CCPoint(16, 32)), hitCall(), NULL));
    int end = runUntilIdle();
    // Calls fall on steps 1, 17 and 33: each 0.25 s move is 16 steps, and the call after it fires
    // on the step that finishes it.
    ASSERT_EQ(node->frames.size(), 3u);
    EXPECT_EQ(node->frames[0], 1);
    EXPECT_EQ(node->frames[1], 17);
    EXPECT_EQ(node->frames[2], 33);
    EXPECT_EQ(end, 33);
    // Each call sees the move before it finished exactly.
    EXPECT_EQ(node->positions[1].x, 16);
    EXPECT_EQ(node->positions[1].y, 0);
    EXPECT_EQ(node->positions[2].y, 32);
}

TEST_F(ActionTest, LaterSequenceMembersStartFromWhereTheEarlierOnesLeftTheNode) {
    node->setPosition(0, 0);
    CCArray* steps = CCArray::create();
    steps->addObject(CCMoveTo::create(0.25f, CCPoint(64, 0)));
    steps->addObject(CCMoveTo::create(0.5f, CCPoint(64, 64)));
    node->runAction(CCSequence::create(steps));
    // Step 17 finishes the first move at (64, 0); 16 more steps are half of the second, so y is
    // 32.
    step(17 + 16);  // second move halfway
    EXPECT_FLOAT_EQ(node->getPositionX(), 64);
    EXPECT_FLOAT_EQ(node->getPositionY(), 32);
}

TEST_F(ActionTest, SpawnEndsWithItsLongestMemberAndFiresItsInstantOnce) {
    node->setPosition(0, 0);
    CCSpawn* spawn = CCSpawn::create(CCMoveTo::create(0.25f, CCPoint(10, 10)), CCScaleTo::create(0.5f, 2.0f),
                                     CCSequence::create(CCDelayTime::create(0.125f), hitCall(), NULL), NULL);
    // A spawn lasts as long as its longest member, the 0.5 s scale.
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
    node->runAction(CCSequence::createWithTwoActions(spawn, hitCall()));
    int end = runUntilIdle();
    EXPECT_EQ(end, expectedEndFrame(0.5f));
    ASSERT_EQ(node->frames.size(), 2u) << "the spawn's inner call must not fire again";
    // The inner 0.125 s delay is 8 steps, so its call fires on step 9; the outer call fires on the
    // spawn's last step, 33.
    EXPECT_EQ(node->frames[0], 9);
    EXPECT_EQ(node->frames[1], end);
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getPositionX(), 10);
}

TEST_F(ActionTest, RepeatForeverCarriesTheExcessTimeIntoTheNextPass) {
    // 0.1 s is not a whole number of frames; restarting from zero each pass would lose
    // up to a frame per pass (about 91 calls in 10 s instead of 100).
    node->runAction(CCRepeatForever::create(CCSequence::create(CCDelayTime::create(0.1f), hitCall(), NULL)));
    step(641);  // elapsed 10 s
    // 641 steps span 640 intervals, and 10 / 0.1 gives 100 calls; the tolerance allows for 0.1 not
    // being exact in binary.
    EXPECT_NEAR((int)node->frames.size(), 100, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatForeverOfAWholeNumberOfFramesKeepsItsPeriod) {
    node->runAction(CCRepeatForever::create(CCSequence::create(CCDelayTime::create(0.5f), hitCall(), NULL)));
    step(200);
    ASSERT_GE(node->frames.size(), 5u);
    // 0.5 s is exactly 32 steps, so the gap between calls never changes.
    for (size_t i = 1; i < node->frames.size(); ++i) EXPECT_EQ(node->frames[i] - node->frames[i - 1], 32);
}

// -------------------------------------------------------------------- speed

TEST_F(ActionTest, SpeedStepsItsInnerActionWithScaledTime) {
    node->setPosition(0, 0);
    CCSpeed* speed = CCSpeed::create(CCMoveTo::create(1.0f, CCPoint(64, 0)), 2.0f);
    speed->setTag(101);
    node->runAction(speed);
    step(9);  // inner elapsed 8 x dt x 2 = 0.25
    // x is 64 x 0.25 = 16.
    EXPECT_FLOAT_EQ(node->getPositionX(), 16);

    // Rescaling mid-flight changes the remaining time at once: 0.75 s of inner time left
    // at half speed is 96 more frames.
    CCSpeed* found = dynamic_cast<CCSpeed*>(node->getActionByTag(101));
    ASSERT_EQ(found, speed);
    // Scales the current speed of 2 by 0.5 / 2, giving 0.5.
    found->setSpeed(found->getSpeed() * 0.5f / 2.0f);
    EXPECT_FLOAT_EQ(found->getSpeed(), 0.5f);
    step(8);
    // 8 steps at half speed add 8/64 x 0.5 = 0.0625 s of inner time, 0.3125 in all, so x is 20.
    EXPECT_FLOAT_EQ(node->getPositionX(), 20);
    node->frame = 0;
    // The 0.6875 s of inner time left take 1.375 s at half speed, 88 steps.
    EXPECT_NEAR(runUntilIdle(), 88, 1);
    EXPECT_EQ(node->getPositionX(), 64);
}

TEST_F(ActionTest, SpeedZeroFreezesWithoutNaNAndResumes) {
    node->setPosition(10, 10);
    CCSpeed* speed = CCSpeed::create(CCMoveTo::create(0.5f, CCPoint(74, 10)), 1.0f);
    node->runAction(speed);
    step(9);
    float x = node->getPositionX();
    // With speed 0 the inner time stops: the move neither advances nor ends and no NaN appears.
    speed->setSpeed(0);
    step(500);
    EXPECT_EQ(node->getPositionX(), x);
    EXPECT_TRUE(std::isfinite(node->getPositionY()));
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    // Back at speed 1 the move resumes and still lands exactly on 74.
    speed->setSpeed(1);
    ASSERT_NE(runUntilIdle(), -1);
    EXPECT_EQ(node->getPositionX(), 74);
}

TEST_F(ActionTest, MoveOfInfiniteDurationNeverAdvancesAndNeverMakesNaN) {
    node->setPosition(160, 80);
    float zeroSpeed = 0.0f;
    float duration = 160.0f / zeroSpeed;  // a leg begun while stunned
    ASSERT_TRUE(std::isinf(duration));
    // Under a speed of 0 and then 2, the infinite move never leaves 160, the call after it never
    // fires and the action keeps running.
    CCSpeed* speed = CCSpeed::create(
        CCSequence::create(CCMoveTo::create(duration, CCPoint(320, 80)), hitCall(), NULL), 0.0f);
    node->runAction(speed);
    step(100);
    speed->setSpeed(2.0f);
    step(1000);
    EXPECT_EQ(node->getPositionX(), 160);
    EXPECT_EQ(node->getPositionY(), 80);
    EXPECT_TRUE(node->frames.empty());
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, InvalidSpeedIsLoggedAndIgnored) {
    TestHooks::startCapturingLog();
    CCSpeed* speed = CCSpeed::create(CCDelayTime::create(1), 1.5f);
    // NaN, negative and infinite speeds are each refused with a log, leaving 1.5.
    speed->setSpeed(std::numeric_limits<float>::quiet_NaN());
    speed->setSpeed(-1);
    speed->setSpeed(std::numeric_limits<float>::infinity());
    EXPECT_EQ(speed->getSpeed(), 1.5f);
    EXPECT_TRUE(TestHooks::logContains("invalid speed"));
}

TEST_F(ActionTest, ALongFrameFiresEveryInstantItPassesOnce) {
    // No frame-time clamp: a stalled frame must not skip call-backs nor repeat them.
    node->runAction(CCSequence::create(CCDelayTime::create(0.1f), hitCall(), CCDelayTime::create(0.1f), hitCall(),
                                       NULL));
    node->runAction(CCSpeed::create(
        CCRepeatForever::create(CCSequence::create(CCDelayTime::create(0.25f), hitCall(), NULL)), 2.0f));
    // The first step is at elapsed 0 and fires nothing.
    TestHooks::step(kDt, 1);
    EXPECT_TRUE(node->frames.empty());
    TestHooks::step(1.0f, 1);  // 1 s: both sequence calls plus 8 passes of the repeat at speed 2
    // In the one long step the sequence's 0.2 s pass with both its calls, and the repeat at speed
    // 2 gets 2 s of inner time, eight 0.25 s passes; the sequence ends, the repeat stays.
    EXPECT_EQ(node->frames.size(), 2u + 8u);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}
