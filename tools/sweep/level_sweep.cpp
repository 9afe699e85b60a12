// Level sweep: the scripted player (tests/battle/ScriptedPlayer.h) plays every shipped
// level on every difficulty headless at dt 1/64, as fast as the machine allows, and
// writes the table of results.
//
//   level_sweep [--out FILE] [--levels FIRST-LAST] [--difficulties 1,2,3] [--seed N] [--verbose]
//
// Run from anywhere: the game data is read from the source tree (TS_RESOURCE_ROOT
// overrides it). The table goes to FILE (default: level-sweep.md in the build tree).
// --verbose adds a line per battle (waves reached, builds, upgrades, gold, the towers).
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "CCTestHooks.h"
#include "GameManager.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "ScriptedPlayer.h"
#include "SimpleAudioEngine.h"
#include "engine.h"

USING_NS_CC;

namespace {

// Ten game-minutes more than any shipped level needs: a battle still running then is
// reported as having no end.
const int kMaxFrames = 64 * 60 * 30;

void usage() {
    std::fprintf(stderr,
                 "usage: level_sweep [--out FILE] [--levels FIRST-LAST] [--difficulties 1,2,3] [--seed N] [--verbose]\n");
}

std::vector<int> parseList(const std::string& text) {
    std::vector<int> values;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty()) values.push_back(std::atoi(item.c_str()));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = TS_SWEEP_TABLE;
    int first = 0, last = 1 << 30;
    std::vector<int> difficulties = {1, 2, 3};
    unsigned seed = 1;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--levels" && hasValue) {
            std::string range = argv[++i];
            size_t dash = range.find('-');
            first = std::atoi(range.substr(0, dash).c_str());
            last = dash == std::string::npos ? first : std::atoi(range.substr(dash + 1).c_str());
        } else if (arg == "--difficulties" && hasValue) {
            difficulties = parseList(argv[++i]);
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--seed" && hasValue) {
            seed = (unsigned)std::strtoul(argv[++i], NULL, 10);
        } else {
            usage();
            return 2;
        }
    }

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* root = std::getenv("TS_RESOURCE_ROOT");
    CCFileUtils::sharedFileUtils()->setResourceRoot(root && *root ? root : TS_SOURCE_ROOT);
    // Progress and settings of the sweep go to a scratch directory, never the player's.
    char scratch[] = "/tmp/level-sweep-XXXXXX";
    const char* dir = mkdtemp(scratch);
    if (!dir) {
        std::perror("level_sweep: scratch directory");
        return 1;
    }
    CCFileUtils::sharedFileUtils()->setWritablePath(dir);

    std::vector<int> levels;
    PTLevelManager* catalogue = (GameManager::sharedGameManager(), PTLevelManager::sharedPTLevelManager());
    for (int b = 0; b < catalogue->getBigLevelCount(); ++b) {
        PTBigLevel* big = catalogue->getBigLevel(b);
        for (int l = 0; big && l < big->getLittleLevelCount(); ++l) {
            int id = big->getLittleLevel(l)->getLittleLevelID();
            if (id >= first && id <= last) levels.push_back(id);
        }
    }

    std::string table = sweepTableHeader();
    int played = 0, won = 0;
    ScriptedBattleResult densest;
    for (int difficulty : difficulties) {
        for (int levelId : levels) {
            TestHooks::resetEngine();
            ScriptedBattleResult result = playScriptedBattle(levelId, difficulty, seed, kMaxFrames);
            TestHooks::resetEngine();
            std::string row = sweepTableRow(result);
            table += row;
            std::fputs(row.c_str(), stdout);
            if (verbose)
                std::printf("    wave %d/%d, %d builds, %d upgrades, gold %d, peak %d enemies (wave %d, frame %d); "
                            "towers %s\n",
                            result.wave, result.waveCount, result.builds, result.upgrades, result.goldLeft,
                            result.peakEnemies, result.peakWave, result.peakFrame, result.towers.c_str());
            std::fflush(stdout);
            ++played;
            if (result.won) ++won;
            if (result.peakEnemies > densest.peakEnemies) densest = result;
        }
    }
    std::ofstream file(out);
    file << table;
    file.close();
    std::printf("%d of %d battles won; table written to %s\n", won, played, out.c_str());
    std::printf("densest moment: level %d, difficulty %d, wave %d, frame %d: %d enemies on the field\n",
                densest.levelId, densest.difficulty, densest.peakWave, densest.peakFrame, densest.peakEnemies);

    std::string cmd = std::string("rm -rf '") + dir + "'";
    if (system(cmd.c_str()) != 0) {
    }
    CocosDenshion::SimpleAudioEngine::end();
    return file ? 0 : 1;
}
