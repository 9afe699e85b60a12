// The game program finds its data wherever it is started: the built program, started from a
// scratch folder that holds no data (by its full path, and through a link in that folder), draws
// its first intro page from the data of the source tree, saves its screenshot and reads its
// settings file where the player named them (relative to the working directory), and reads no
// file in vain. A copy of the program with no data near it stops before opening a window, with
// one message that says what it looked for and where, and a failing status.
//
// The program runs as a child process with SDL's dummy video driver, which draws in memory as a
// window would and saves the same frame; no display is needed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ArtBoxes.h"
#include "ChildProcess.h"
#include "DataRoot.h"
#include "ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// The first intro page fills a 960 x 640 window one to one (the design canvas is twice that,
// the page's picture is drawn at twice its size).
const char* const kFirstPage = "UI/wait/logo1.png";
const char* const kWindowSize = "960x640";

// The launch of `program` in `start`, its player's files in `home` (a first start), saving its
// 30th frame to shot.png, a path relative to `start`; extra arguments follow.
tstest::ChildRun launch(const std::string& program, const std::string& start, const std::string& home,
                        const std::vector<std::string>& extra = {}) {
    std::vector<std::string> argv = {program, "--size",       kWindowSize, "--frames",
                                     "30",    "--screenshot", "shot.png"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    tstest::ChildOptions options;
    options.workingDir = start;
    options.env = {{"XDG_DATA_HOME", home}, {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
    options.seconds = 90;  // a sanitizer build starts slowly; a hung start costs no more than this
    return tstest::runChild(argv, home + "/game.log", options);
}

// The pixels of a 16 x 16 grid over the frame that differ from the first page's picture by more
// than a blend's rounding, each one described for the failure message (a black frame or the
// missing-picture checker differs nearly everywhere).
std::vector<std::string> differencesFromFirstPage(const ArtPicture& frame) {
    ArtPicture page(kFirstPage);
    std::vector<std::string> differences;
    if (!page.loaded() || page.width() != frame.width() || page.height() != frame.height()) {
        differences.push_back("the frame is " + std::to_string(frame.width()) + "x" +
                              std::to_string(frame.height()) + ", the page " + std::to_string(page.width()) +
                              "x" + std::to_string(page.height()));
        return differences;
    }
    const int kTolerance = 8;
    for (int gy = 0; gy < 16; ++gy) {
        for (int gx = 0; gx < 16; ++gx) {
            int x = (2 * gx + 1) * frame.width() / 32, y = (2 * gy + 1) * frame.height() / 32;
            ArtPixel got = frame.at(x, y), want = page.at(x, y);
            if (std::abs(got.r - want.r) > kTolerance || std::abs(got.g - want.g) > kTolerance ||
                std::abs(got.b - want.b) > kTolerance) {
                differences.push_back("(" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                                      std::to_string(got.r) + "," + std::to_string(got.g) + "," +
                                      std::to_string(got.b) + " instead of " + std::to_string(want.r) + "," +
                                      std::to_string(want.g) + "," + std::to_string(want.b));
            }
        }
    }
    return differences;
}

class DataRootLaunchTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.ok()) << scratch.error();
        start = scratch.path() + "/start";
        home = scratch.path() + "/home";
        fs::create_directories(start);
        fs::create_directories(home);
    }
    tstest::ScratchDir scratch{"ts-data-root-launch"};
    std::string start;  // the working directory: no data here
    std::string home;   // the player's files: none yet
};

TEST_P(DataRootLaunchTest, TheProgramStartedAwayFromItsDataDrawsTheFirstPage) {
    const bool throughLink = GetParam();
    if (!DataRoot::find("", fs::path(TS_GAME_PROGRAM).parent_path().string()).found) {
        GTEST_SKIP() << TS_GAME_PROGRAM << " is built outside the source tree: no data lies above it";
    }
    std::string program = TS_GAME_PROGRAM;
    if (throughLink) {
        // A link in the start folder: the folder the program was started from holds no data, the
        // folder of its real file leads to it.
        program = start + "/tangseng";
        fs::create_symlink(TS_GAME_PROGRAM, program);
    }
    // The player's settings file, named relative to the start folder; its bad value is reported
    // with the path the game read it from.
    std::ofstream(start + "/my-server.ini") << "[gateway]\ntimeout_ms = 0\n";

    tstest::ChildRun run = launch(program, start, home, {"--config", "my-server.ini"});

    ASSERT_TRUE(run.ended) << "the game still ran after 90 s:\n" << run.output;
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("cannot read")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("Missing or unreadable picture")) << run.output;
    const std::string settings = fs::canonical(start).string() + "/my-server.ini:2: timeout_ms";
    EXPECT_NE(std::string::npos, run.output.find(settings))
        << "the settings file was not read from " << settings << ":\n"
        << run.output;

    const std::string shot = start + "/shot.png";
    ASSERT_TRUE(fs::exists(shot)) << "no frame in the start folder:\n" << run.output;
    ArtPicture frame(shot);
    ASSERT_TRUE(frame.loaded()) << shot;
    std::vector<std::string> differences = differencesFromFirstPage(frame);
    EXPECT_TRUE(differences.empty()) << differences.size() << " probed pixels differ from " << kFirstPage
                                     << ", first " << differences.front();
}

INSTANTIATE_TEST_SUITE_P(Start, DataRootLaunchTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ThroughALink" : "ByItsFullPath");
                         });

TEST(DataRootLaunch, ACopyWithNoDataNearItStopsBeforeOpeningAWindow) {
    tstest::ScratchDir scratch("ts-data-root-copy");
    ASSERT_TRUE(scratch.ok()) << scratch.error();
    const std::string dir = fs::canonical(scratch.path()).string();
    if (DataRoot::find("", dir).found) {
        GTEST_SKIP() << "a folder above " << dir << " holds the game's data, so a copy there finds it";
    }
    const std::string copy = dir + "/tangseng";
    fs::copy_file(TS_GAME_PROGRAM, copy);
    const std::string home = dir + "/home";
    fs::create_directories(home);

    tstest::ChildRun run = launch(copy, dir, home);

    ASSERT_TRUE(run.ended) << "the copy still ran after 90 s:\n" << run.output;
    EXPECT_EQ(1, run.status) << run.output;
    // One message: what was looked for, and where.
    EXPECT_NE(std::string::npos,
              run.output.find("cannot find its data (the folders conf, texture, UI, treasure and "
                              "music, with conf/littleLevelOutline.xml): looked in the working "
                              "directory " +
                              dir + " and in the program's folder " + dir + " and every folder above it."))
        << run.output;
    EXPECT_EQ(1, std::count(run.output.begin(), run.output.end(), '\n')) << run.output;
    // No window: no frame was drawn, so none was saved, and nothing of the game was read.
    EXPECT_FALSE(fs::exists(dir + "/shot.png"));
    EXPECT_EQ(std::string::npos, run.output.find("cannot read")) << run.output;
}

}  // namespace
