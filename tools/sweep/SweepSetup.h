// What the two sweeps (level_sweep, strong_sweep) share: the command line's lists and level
// range, the headless game set-up with a scratch directory that goes when the run ends, and
// the list of shipped levels.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "CCTestHooks.h"
#include "GameManager.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "SimpleAudioEngine.h"
#include "engine.h"

namespace sweep {

// "1,2,3" -> {1, 2, 3}; empty items are skipped.
inline std::vector<int> parseList(const std::string& text) {
    std::vector<int> values;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) values.push_back(std::atoi(item.c_str()));
    return values;
}

// "FIRST-LAST" or a single level id.
inline void parseRange(const std::string& text, int* first, int* last) {
    size_t dash = text.find('-');
    *first = std::atoi(text.substr(0, dash).c_str());
    *last = dash == std::string::npos ? *first : std::atoi(text.substr(dash + 1).c_str());
}

// The options both sweeps take: --out FILE, --levels FIRST-LAST, --difficulties 1,2,3.
struct SweepOptions {
    std::string out;
    int first = 0, last = 1 << 30;
    std::vector<int> difficulties = {1, 2, 3};

    // Reads argv[i] (and its value) when it is one of these; false otherwise.
    bool read(int argc, char** argv, int& i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return false;
        if (arg == "--out") {
            out = argv[++i];
        } else if (arg == "--levels") {
            parseRange(argv[++i], &first, &last);
        } else if (arg == "--difficulties") {
            difficulties = parseList(argv[++i]);
        } else {
            return false;
        }
        return true;
    }
};

// A directory made in the system's temporary directory (TMPDIR when it is set) from the pattern
// ("name-XXXXXX") and removed with all it holds when this goes. `path()` is empty when it
// could not be made (the reason is printed).
class ScratchDir {
public:
    explicit ScratchDir(const char* pattern) {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error) {
            std::fprintf(stderr, "sweep: scratch directory: %s\n", error.message().c_str());
            return;
        }
        std::string text = (base / pattern).string();
        if (const char* made = mkdtemp(&text[0])) {
            m_path = made;
        } else {
            std::perror("sweep: scratch directory");
        }
    }
    ~ScratchDir() {
        if (m_path.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The game headless (dummy video and audio), its data read from the source tree
// (TS_RESOURCE_ROOT overrides it) and its progress and settings kept in a scratch directory,
// never the player's. The engine and the audio are shut down when this goes, before the
// scratch directory is removed.
class HeadlessGame {
public:
    HeadlessGame(const char* sourceRoot, const char* scratchPattern) : m_scratch(scratchPattern) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const char* root = std::getenv("TS_RESOURCE_ROOT");
        cc::CCFileUtils::sharedFileUtils()->setResourceRoot(root && *root ? root : sourceRoot);
        if (ready()) cc::CCFileUtils::sharedFileUtils()->setWritablePath(m_scratch.path());
    }
    ~HeadlessGame() {
        if (!ready()) return;
        cc::TestHooks::resetEngine();
        CocosDenshion::SimpleAudioEngine::end();
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
    bool ready() const { return !m_scratch.path().empty(); }

    // The shipped levels with ids from first to last, in the catalogue's order.
    static std::vector<int> levels(int first, int last) {
        std::vector<int> ids;
        PTLevelManager* catalogue = (GameManager::sharedGameManager(), PTLevelManager::sharedPTLevelManager());
        for (int b = 0; b < catalogue->getBigLevelCount(); ++b) {
            PTBigLevel* big = catalogue->getBigLevel(b);
            for (int l = 0; big && l < big->getLittleLevelCount(); ++l) {
                int id = big->getLittleLevel(l)->getLittleLevelID();
                if (id >= first && id <= last) ids.push_back(id);
            }
        }
        return ids;
    }

private:
    ScratchDir m_scratch;
};

}  // namespace sweep
