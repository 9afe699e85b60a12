// Where the game's data is found (DataRoot), on trees of scratch folders: the working directory
// first, else the program's folder or the nearest folder above it; only a folder with the whole
// data counts; without one the lookup fails with a message that names what it looked for and
// where.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DataRoot.h"
#include "ScratchDir.h"

namespace fs = std::filesystem;

namespace {

const char* const kFolders[] = {"conf", "texture", "UI", "treasure", "music"};
const char* const kKeyFile = "conf/littleLevelOutline.xml";

// The game's data in `dir`, all of it but the part named by `without` (a folder, the key file,
// or "" for nothing left out); `asFile` is made a plain file where a folder belongs.
void makeData(const fs::path& dir, const std::string& without = "", const std::string& asFile = "") {
    fs::create_directories(dir);
    for (const char* folder : kFolders) {
        if (without == folder) continue;
        if (asFile == folder) {
            std::ofstream(dir / folder) << "not a folder";
        } else {
            fs::create_directories(dir / folder);
        }
    }
    if (without == kKeyFile || without == "conf") return;
    if (asFile == kKeyFile) {
        fs::create_directories(dir / kKeyFile);
    } else {
        std::ofstream(dir / kKeyFile) << "<root/>";
    }
}

// True when a folder above the scratch folder holds the game's data: then a lookup from inside
// the scratch folder cannot fail, and the cases that expect it to are skipped.
bool dataAbove(const std::string& scratch) {
    return DataRoot::find("", scratch).found;
}

class DataRootTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch.ok()) << scratch.error(); }
    fs::path at(const std::string& relative) const { return fs::path(scratch.path()) / relative; }
    tstest::ScratchDir scratch{"ts-data-root"};
};

// ---- A folder with only part of the data does not count --------------------------------------

struct PartCase {
    const char* name;
    const char* without;  // the part left out
    const char* asFile;   // the part that is of the wrong kind
};

class DataRootPartTest : public DataRootTest, public ::testing::WithParamInterface<PartCase> {};

TEST_P(DataRootPartTest, AFolderWithOnlyPartOfTheDataDoesNotHoldIt) {
    const PartCase& c = GetParam();
    makeData(at("whole"));
    makeData(at("part"), c.without, c.asFile);
    EXPECT_TRUE(DataRoot::holdsGameData(at("whole").string()));
    EXPECT_FALSE(DataRoot::holdsGameData(at("part").string()));
    if (dataAbove(scratch.path())) return;  // the lookup below would find the data above
    DataRoot::Lookup lookup = DataRoot::find(at("part").string(), at("part").string());
    EXPECT_FALSE(lookup.found) << lookup.root;
}

const PartCase kPartCases[] = {
    {"NoConf", "conf", ""},
    {"NoTexture", "texture", ""},
    {"NoUI", "UI", ""},
    {"NoTreasure", "treasure", ""},
    {"NoMusic", "music", ""},
    {"NoLevelOutline", kKeyFile, ""},
    {"LevelOutlineIsAFolder", "", kKeyFile},
    {"MusicIsAFile", "", "music"},
};

INSTANTIATE_TEST_SUITE_P(Parts, DataRootPartTest, ::testing::ValuesIn(kPartCases),
                         [](const ::testing::TestParamInfo<PartCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Where the lookup looks, and in which order ----------------------------------------------

struct LookupCase {
    const char* name;
    std::vector<const char*> whole;  // folders (under the scratch folder) that hold the data
    std::vector<const char*> part;   // folders that hold all of it but the music
    const char* workingDir;
    const char* programDir;  // "" : the program's folder is not known
    const char* expected;    // the folder found; nullptr: the lookup fails
};

class DataRootLookupTest : public DataRootTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(DataRootLookupTest, FindsTheNearestFolderThatHoldsTheData) {
    const LookupCase& c = GetParam();
    if (!c.expected && *c.programDir && dataAbove(scratch.path())) {
        GTEST_SKIP() << "a folder above " << scratch.path()
                     << " holds the game's data, so no lookup from here fails";
    }
    for (const char* dir : c.whole) makeData(at(dir));
    for (const char* dir : c.part) makeData(at(dir), "music");
    const std::string workingDir = at(c.workingDir).string();
    fs::create_directories(workingDir);
    std::string programDir;
    if (*c.programDir) {
        programDir = at(c.programDir).string();
        fs::create_directories(programDir);
    }

    DataRoot::Lookup lookup = DataRoot::find(workingDir, programDir);

    if (c.expected) {
        ASSERT_TRUE(lookup.found) << lookup.message;
        EXPECT_EQ(at(c.expected).string() + "/", lookup.root);
        EXPECT_EQ("", lookup.message);
        return;
    }
    EXPECT_FALSE(lookup.found) << lookup.root;
    EXPECT_EQ("", lookup.root);
    // What was looked for: every data folder and the key file; where: both starting folders.
    for (const char* folder : kFolders) EXPECT_NE(std::string::npos, lookup.message.find(folder)) << folder;
    EXPECT_NE(std::string::npos, lookup.message.find(kKeyFile));
    EXPECT_NE(std::string::npos, lookup.message.find("working directory " + workingDir)) << lookup.message;
    if (programDir.empty()) {
        EXPECT_NE(std::string::npos, lookup.message.find("not next to the program")) << lookup.message;
    } else {
        EXPECT_NE(std::string::npos,
                  lookup.message.find("program's folder " + programDir + " and every folder above"))
            << lookup.message;
    }
}

const LookupCase kLookupCases[] = {
    {"TheWorkingDirectory", {"game"}, {}, "game", "elsewhere/app", "game"},
    {"TheWorkingDirectoryBeforeTheProgramsFolders",
     {"game", "other"},
     {},
     "game",
     "other/build/dev/app",
     "game"},
    {"TheProgramsOwnFolder", {"game"}, {}, "elsewhere", "game", "game"},
    {"ThreeFoldersAboveTheProgramAsInTheBuildTree", {"repo"}, {}, "elsewhere", "repo/build/dev/app", "repo"},
    {"TheNearestFolderAboveTheProgram",
     {"outer", "outer/inner"},
     {},
     "elsewhere",
     "outer/inner/bin",
     "outer/inner"},
    {"PartOfTheDataInTheWorkingDirectoryIsPassedOver",
     {"repo"},
     {"game"},
     "game",
     "repo/build/dev/app",
     "repo"},
    {"PartOfTheDataAboveTheProgramIsPassedOver",
     {"repo"},
     {"repo/build"},
     "elsewhere",
     "repo/build/dev/app",
     "repo"},
    {"AnUnknownProgramFolderLeavesTheWorkingDirectory", {"game"}, {}, "game", "", "game"},
    {"FoldersAboveTheWorkingDirectoryAreNotLookedIn", {"repo"}, {}, "repo/sub", "elsewhere/app", nullptr},
    {"NoDataAnywhere", {}, {"game"}, "game", "elsewhere/app", nullptr},
    {"NoDataAndNoProgramFolder", {}, {}, "elsewhere", "", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Places, DataRootLookupTest, ::testing::ValuesIn(kLookupCases),
                         [](const ::testing::TestParamInfo<LookupCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
