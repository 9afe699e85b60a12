// The game in the desktop loop (SDL's dummy video driver): the launch runs once, and the
// per-frame hook can drive it (a tap) and save a frame before the loop ends; a fixed frame
// time runs the frames back to back with that dt.
#include <sys/stat.h>

#include "FirstCGLayer.h"
#include "SecondCGLayer.h"
#include "ShellTestKit.h"

USING_NS_CC;

TEST_F(ShellTest, TheFrameHookDrivesTheGameInTheDesktopLoop) {
    std::vector<int> frames;
    bool firstPageAtStart = false;
    bool secondPageAfterTap = false;
    std::string shot = dir + "frame.png";
    DesktopOptions options;
    options.width = 480;
    options.height = 320;
    options.beforeFrame = [&](int frame) {
        frames.push_back(frame);
        if (frame == 1) firstPageAtStart = runningLayer<FirstCGLayer>() != nullptr;
        if (frame == 3) TestHooks::tap(960, 640);
        if (frame == 6) secondPageAfterTap = runningLayer<SecondCGLayer>() != nullptr;
        if (frame == 8 && CCRenderer::current()) CCRenderer::current()->requestScreenshot(shot);
        return frame < 12;
    };
    ccInstallDesktopPlatform(options);
    EXPECT_EQ(app.run(), 0);
    ccInstallDesktopPlatform(DesktopOptions());

    ASSERT_EQ(frames.size(), 12u);
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], (int)i + 1);
    EXPECT_TRUE(firstPageAtStart);
    EXPECT_TRUE(secondPageAfterTap);
    EXPECT_EQ(reporter.count(std::string("start ") + AnalyticsReporter::kApplicationKey + " []"), 1);
    struct stat st;
    ASSERT_EQ(stat(shot.c_str(), &st), 0);
    EXPECT_GT(st.st_size, 0);
}

// With a fixed frame time the loop runs every frame with exactly that dt (the first one too),
// so a scripted driver sees the game's own frame counts: page 1 hands over in frame 321 at
// 1/64 s a frame, as when the frames are stepped headless.
TEST_F(ShellTest, AFixedFrameTimeRunsEveryFrameWithThatDt) {
    const float kDt = 1.0f / 64;
    std::vector<float> dts;
    bool firstPageBeforeFrame321 = false;
    bool firstPageLeftInFrame321 = false;
    DesktopOptions options;
    options.width = 480;
    options.height = 320;
    options.fixedFrameTime = kDt;
    options.beforeFrame = [&](int frame) {
        if (frame > 1) dts.push_back(CCDirector::sharedDirector()->getDeltaTime());
        if (frame == 321) firstPageBeforeFrame321 = !inTransition() && runningLayer<FirstCGLayer>() != nullptr;
        if (frame == 322) firstPageLeftInFrame321 = runningLayer<SecondCGLayer>() != nullptr;
        return frame <= 330;
    };
    ccInstallDesktopPlatform(options);
    EXPECT_EQ(app.run(), 0);
    ccInstallDesktopPlatform(DesktopOptions());

    ASSERT_EQ(dts.size(), 330u);
    for (size_t i = 0; i < dts.size(); ++i) ASSERT_EQ(dts[i], kDt) << "frame " << i + 1;
    EXPECT_TRUE(firstPageBeforeFrame321);
    EXPECT_TRUE(firstPageLeftInFrame321);
}
