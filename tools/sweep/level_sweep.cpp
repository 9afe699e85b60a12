// Level sweep: the scripted player (tests/battle/ScriptedPlayer.h) plays every shipped
// level on every difficulty headless at dt 1/64, as fast as the machine allows, and
// writes the table of results.
//
//   level_sweep [--out FILE] [--levels FIRST-LAST] [--difficulties 1,2,3] [--seed N] [--verbose]
//
// Run from anywhere: the game data is read from the source tree (TS_RESOURCE_ROOT
// overrides it). The table goes to FILE (default: level-sweep.md in the build tree).
// --verbose adds a line per battle (waves reached, builds, upgrades, gold, the towers).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "CCTestHooks.h"
#include "ScriptedPlayer.h"
#include "SweepSetup.h"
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

}  // namespace

int main(int argc, char** argv) {
    sweep::SweepOptions options;
    options.out = TS_SWEEP_TABLE;
    unsigned seed = 1;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (options.read(argc, argv, i)) {
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = (unsigned)std::strtoul(argv[++i], NULL, 10);
        } else {
            usage();
            return 2;
        }
    }

    // Progress and settings of the sweep go to a scratch directory, never the player's.
    sweep::HeadlessGame game(TS_SOURCE_ROOT, "level-sweep-XXXXXX");
    if (!game.ready()) return 1;
    std::vector<int> levels = sweep::HeadlessGame::levels(options.first, options.last);

    std::string table = sweepTableHeader();
    int played = 0, won = 0;
    ScriptedBattleResult densest;
    for (int difficulty : options.difficulties) {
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
    std::ofstream file(options.out);
    file << table;
    file.close();
    std::printf("%d of %d battles won; table written to %s\n", won, played, options.out.c_str());
    std::printf("densest moment: level %d, difficulty %d, wave %d, frame %d: %d enemies on the field\n",
                densest.levelId, densest.difficulty, densest.peakWave, densest.peakFrame, densest.peakEnemies);
    return file ? 0 : 1;
}
