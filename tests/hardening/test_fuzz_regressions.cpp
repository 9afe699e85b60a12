// Every input kept for a fuzz target (tests/fixtures/fuzz/<target>/: those that once crashed or
// hung it) and the hostile fixtures go through the target's entry point again: no crash, no
// hang, no leak, no sanitizer report.
#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "TestSupport.h"

namespace {

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != ".." && name != "README.md") out.push_back(dir + "/" + name);
        }
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void replay(tsfuzz::FuzzFunction run, const std::vector<std::string>& files) {
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        std::string bytes = readAll(f);
        EXPECT_EQ(0, run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
}

}  // namespace

TEST(FuzzRegressions, KeptInputsOfEveryTargetReplayCleanly) {
    cc::TestHooks::startCapturingLog();  // the readers' complaints are expected here
    size_t total = 0;
    for (const tsfuzz::FuzzTarget& t : tsfuzz::allTargets()) {
        std::vector<std::string> files = filesIn(std::string(TS_TEST_FIXTURES) + "/fuzz/" + t.name);
        total += files.size();
        replay(t.run, files);
    }
    cc::TestHooks::stopCapturingLog();
    RecordProperty("replayed", static_cast<int>(total));
}

TEST(FuzzRegressions, HostileFixturesGoThroughTheFuzzEntryPoints) {
    const std::string hostile = std::string(TS_TEST_FIXTURES) + "/hostile/";
    cc::TestHooks::startCapturingLog();  // the readers' complaints are expected here
    replay(tsfuzz::fuzzTmx, filesIn(hostile + "maps"));
    replay(tsfuzz::fuzzArmature, filesIn(hostile + "anim"));
    replay(tsfuzz::fuzzUserDefault, {hostile + "UserDefault.xml"});
    cc::TestHooks::stopCapturingLog();
}
