// Level sweep with the stronger player (StrongPlayer.h): every shipped level on every
// difficulty and seed, headless at dt 1/64, a search over a few strategies per battle and each
// tower type alone. Writes the best result per battle, a summary per chapter and difficulty,
// the table of towers that win alone at full hit points, and the balance checks.
//
//   strong_sweep [--out FILE] [--levels FIRST-LAST] [--difficulties 1,2,3] [--seeds 1,2,3]
//                [--jobs N] [--all-singles]
//
// The battles are split over N worker processes (default 4), each the same program started
// with --worker K/N. Every tower type alone is tried on difficulty 3 (and everywhere with
// --all-singles); elsewhere the search stops at the first that wins at full hit points.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "StrongPlayer.h"
#include "SweepSetup.h"
#include "engine.h"

USING_NS_CC;

namespace {

// The frame cap for each search: at 64 frames a game-second this is 30 game-minutes, 64 * 60 * 30
// = 115200 frames.
const int kMaxFrames = 64 * 60 * 30;

// One battle for a worker to play: a level id, a difficulty and a seed.
struct Task {
    int level, difficulty;
    unsigned seed;
};

// One line of a worker's rows file, read back by readRows. The fields come in the order runWorker
// writes them; won is 0 or 1, and solo holds the tower keys that won alone at full hit points
// (empty when the file holds "-").
struct Row {
    int level = 0, difficulty = 0;
    unsigned seed = 0;
    int won = 0, hp = 0, maxHp = 0, stars = 0, tried = 0;
    float time = 0;
    std::string strategy;
    std::vector<int> solo;
};

// Joins the keys with single spaces, so {104, 118} gives "104 118". With no keys it returns
// `empty`, so a tab-separated or table column is never blank.
std::string joinKeys(const std::vector<int>& keys, const char* empty) {
    if (keys.empty()) return empty;
    std::string s;
    for (int k : keys) s += (s.empty() ? "" : " ") + std::to_string(k);
    return s;
}

void usage() {
    std::fprintf(stderr,
                 "usage: strong_sweep [--out FILE] [--levels FIRST-LAST] [--difficulties 1,2,3] [--seeds 1,2,3] "
                 "[--jobs N] [--all-singles]\n");
}

// Each worker builds the same task list (difficulty, then level, then seed) and takes every n-th
// task starting at k. The workers split the work this way without talking to each other. It
// returns 1 when the game cannot be set up or the rows stream has failed.
int runWorker(int k, int n, const sweep::SweepOptions& options, const std::vector<int>& seeds, bool allSingles,
              const std::string& rowsFile) {
    sweep::HeadlessGame game(TS_SOURCE_ROOT, "strong-sweep-XXXXXX");
    if (!game.ready()) return 1;
    std::vector<int> levels = sweep::HeadlessGame::levels(options.first, options.last);
    // Hard battles first spread the load: tasks are dealt round-robin over the workers.
    std::vector<Task> tasks;
    for (int d : options.difficulties)
        for (int id : levels)
            for (int s : seeds) tasks.push_back(Task{id, d, (unsigned)s});
    std::ofstream out(rowsFile);
    // With 4 workers and 10 tasks, worker 1 plays tasks 1, 5 and 9.
    for (size_t i = (size_t)k; i < tasks.size(); i += (size_t)n) {
        const Task& t = tasks[i];
        // The last argument tries every tower type alone when --all-singles is set or on
        // difficulty 3.
        StrongSearchResult r = searchStrongBattle(t.level, t.difficulty, t.seed, kMaxFrames, allSingles || t.difficulty == 3);
        // Eleven tab-separated fields in the order readRows parses them; an empty solo list is
        // written as "-".
        out << t.level << '\t' << t.difficulty << '\t' << t.seed << '\t' << (r.best.won ? 1 : 0) << '\t' << r.best.hp
            << '\t' << r.best.maxHp << '\t' << r.best.stars << '\t' << r.tried << '\t' << r.best.gameTime << '\t'
            << r.bestStrategy << '\t' << joinKeys(r.soloFullHp, "-") << '\n';
        // Flushing after each battle puts its row on disk as soon as it ends.
        out.flush();
        std::printf("[%d] %d d%d s%u: %s %d/%d wave %d/%d (%s; %d runs) alone at full hp: %s\n", k, t.level,
                    t.difficulty, t.seed, r.best.won ? "won" : "lost", r.best.hp, r.best.maxHp, r.best.wave,
                    r.best.waveCount, r.bestStrategy.c_str(), r.tried, joinKeys(r.soloFullHp, "none").c_str());
        std::fflush(stdout);
    }
    return out ? 0 : 1;
}

// Appends one Row per line that has at least 11 fields and skips shorter lines. It returns false
// only when the file cannot be opened, so an empty file gives no rows and true.
bool readRows(const std::string& file, std::vector<Row>& rows) {
    std::ifstream in(file);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ls(line);
        std::string item;
        while (std::getline(ls, item, '\t')) f.push_back(item);
        if (f.size() < 11) continue;
        Row r;
        r.level = std::atoi(f[0].c_str());
        r.difficulty = std::atoi(f[1].c_str());
        r.seed = (unsigned)std::atoi(f[2].c_str());
        r.won = std::atoi(f[3].c_str());
        r.hp = std::atoi(f[4].c_str());
        r.maxHp = std::atoi(f[5].c_str());
        r.stars = std::atoi(f[6].c_str());
        r.tried = std::atoi(f[7].c_str());
        r.time = (float)std::atof(f[8].c_str());
        r.strategy = f[9];
        if (f[10] != "-") {
            std::stringstream ks(f[10]);
            int key;
            while (ks >> key) r.solo.push_back(key);
        }
        rows.push_back(r);
    }
    return true;
}

// Takes the rows by value so it can sort its own copy by difficulty, level and seed. It returns
// markdown: the summary, the towers table, the checks and the wall time, with the per-battle table
// last.
std::string report(std::vector<Row> rows, const std::vector<int>& seeds, double seconds) {
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.difficulty != b.difficulty) return a.difficulty < b.difficulty;
        if (a.level != b.level) return a.level < b.level;
        return a.seed < b.seed;
    });
    std::ostringstream t;
    // Per level and difficulty: the best result of each seed and the towers that win alone at
    // full hit points with some seed.
    std::map<std::pair<int, int>, std::vector<const Row*>> battles;
    // The pointers point into the sorted copy, which is not changed after this. Keying by
    // (difficulty, level) makes the map iterate difficulty first.
    for (const Row& r : rows) battles[{r.difficulty, r.level}].push_back(&r);
    t << "| level | difficulty | best hp left (seed";
    for (size_t i = 0; i < seeds.size(); ++i) t << (i ? " / " : " ") << seeds[i];
    t << ") | best strategy (seed " << seeds[0] << ") | alone at full hp |\n|---|---|---|---|---|\n";
    // Summary counters: chapter x difficulty.
    struct Sum {
        int battles = 0, won = 0, levels = 0, levelsHurt = 0, levelsSolo = 0;
    };
    std::map<std::pair<int, int>, Sum> sums;
    std::map<int, int> soloD3;  // tower -> difficulty-3 levels of chapters 2-4 it wins alone at full hp
    int d3Levels = 0, d3Hurt = 0, d3HurtSome = 0;
    for (auto& b : battles) {
        int difficulty = b.first.first, level = b.first.second;
        // The chapter is the level id divided by 1000, so level 2013 counts in chapter 2.
        Sum& sum = sums[{level / 1000, difficulty}];
        ++sum.levels;
        std::set<int> solo;
        bool hurtEverySeed = true, hurtSomeSeed = false;
        std::string hp;
        for (const Row* r : b.second) {
            ++sum.battles;
            sum.won += r->won;
            hp += (hp.empty() ? "" : " / ") + (r->won ? std::to_string(r->hp) + "/" + std::to_string(r->maxHp) : "lost");
            // A seed counts as costing hit points unless it won with hp equal to maxHp, so a lost
            // battle counts too. hurtEverySeed stays true only when no seed won at full hit
            // points.
            if (r->won && r->hp == r->maxHp) hurtEverySeed = false;
            else hurtSomeSeed = true;
            // Solo keys are gathered into a set over all seeds, so a tower counts once per level
            // however many seeds it won alone.
            solo.insert(r->solo.begin(), r->solo.end());
        }
        if (hurtEverySeed) ++sum.levelsHurt;
        if (!solo.empty()) ++sum.levelsSolo;
        // Only difficulty 3 and level ids from 2000 upward, that is chapters 2 and later, feed the
        // checks below.
        if (difficulty == 3 && level >= 2000) {
            ++d3Levels;
            d3Hurt += hurtEverySeed;
            d3HurtSome += hurtSomeSeed;
            for (int k : solo) ++soloD3[k];
        }
        // The strategy shown is that of the first row after sorting, the lowest seed present for
        // this battle.
        t << "| " << level << " | " << difficulty << " | " << hp << " | " << b.second.front()->strategy << " | "
          << joinKeys(std::vector<int>(solo.begin(), solo.end()), "-") << " |\n";
    }
    std::ostringstream s;
    s << "## Summary (seeds";
    for (int seed : seeds) s << " " << seed;
    s << ")\n\n| chapter | difficulty | battles won | levels that cost hit points on every seed | levels won by one "
         "tower type alone at full hp |\n|---|---|---|---|---|\n";
    for (auto& e : sums)
        s << "| " << e.first.first << " | " << e.first.second << " | " << e.second.won << "/" << e.second.battles
          << " | " << e.second.levelsHurt << "/" << e.second.levels << " | " << e.second.levelsSolo << "/"
          << e.second.levels << " |\n";
    s << "\n## Towers alone at full hp (difficulty 3, chapters 2-4, any seed)\n\n| tower | levels |\n|---|---|\n";
    // The highest number of levels any single tower type wins alone.
    int worst = 0;
    for (auto& e : soloD3) {
        s << "| " << e.first << " | " << e.second << "/" << d3Levels << " |\n";
        worst = std::max(worst, e.second);
    }
    int battlesWon = 0;
    for (const Row& r : rows) battlesWon += r.won;
    s << "\n## Checks\n\n";
    s << "- battles won: " << battlesWon << "/" << rows.size() << "\n";
    // The guard avoids dividing by zero when no level fits. The percentages are integer-truncated:
    // 7 of 30 gives 23.
    if (d3Levels) {
        s << "- difficulty 3, chapters 2-4: " << d3Hurt << "/" << d3Levels << " levels cost the best strategy hit points "
          << "on every seed (" << (100 * d3Hurt / d3Levels) << " %), on at least one seed " << d3HurtSome << "/"
          << d3Levels << " (" << (100 * d3HurtSome / d3Levels) << " %); a lost battle counts as costing hit points\n";
        s << "- most levels one tower type wins alone at full hp: " << worst << "/" << d3Levels << "\n";
    }
    char elapsed[64];
    std::snprintf(elapsed, sizeof(elapsed), "- wall time: %.0f s\n", seconds);
    // The table goes last so that main can print everything before "## Table" to the console.
    s << elapsed << "\n## Table\n\n" << t.str();
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    sweep::SweepOptions options;
    options.out = TS_STRONG_SWEEP_TABLE;
    std::vector<int> seeds = {1, 2, 3};
    int jobs = 4, worker = -1;
    bool allSingles = false;
    std::string rowsFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (options.read(argc, argv, i)) {
        } else if (arg == "--seeds" && hasValue) {
            seeds = sweep::parseList(argv[++i]);
        } else if (arg == "--jobs" && hasValue) {
            // Values below 1, or text that does not parse as a number, give one job.
            jobs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--all-singles") {
            allSingles = true;
        } else if (arg == "--worker" && i + 2 < argc) {
            worker = std::atoi(argv[++i]);
            rowsFile = argv[++i];
        } else {
            usage();
            return 2;
        }
    }
    // An empty seed list would leave report's header reading seeds[0] from an empty vector.
    if (seeds.empty() || options.difficulties.empty()) {
        usage();
        return 2;
    }
    // In worker mode the process only plays its share of the battles and exits.
    if (worker >= 0) return runWorker(worker, jobs, options, seeds, allSingles, rowsFile);

    // The wall time includes starting, running and waiting for all the workers.
    auto start = std::chrono::steady_clock::now();
    // The workers' rows; the directory goes with all it holds when the run ends.
    sweep::ScratchDir rowsDir("strong-rows-XXXXXX");
    if (rowsDir.path().empty()) return 1;
    const std::string& dir = rowsDir.path();
    std::vector<pid_t> children;
    std::vector<std::string> files;
    for (int k = 0; k < jobs; ++k) {
        files.push_back(dir + "/rows" + std::to_string(k));
        // Each child gets the options spelled out again, without --out: a worker writes only its
        // rows file.
        std::vector<std::string> args = {argv[0], "--levels", std::to_string(options.first) + "-" + std::to_string(options.last),
                                         "--jobs", std::to_string(jobs), "--worker", std::to_string(k), files.back()};
        std::string list;
        for (int d : options.difficulties) list += (list.empty() ? "" : ",") + std::to_string(d);
        args.push_back("--difficulties");
        args.push_back(list);
        list.clear();
        for (int s : seeds) list += (list.empty() ? "" : ",") + std::to_string(s);
        args.push_back("--seeds");
        args.push_back(list);
        if (allSingles) args.push_back("--all-singles");
        // When fork fails no more workers are started. The short children list then makes ok
        // false.
        pid_t pid = fork();
        if (pid < 0) {
            std::perror("strong_sweep: fork");
            break;
        }
        if (pid == 0) {
            std::vector<char*> argvChild;
            for (std::string& a : args) argvChild.push_back(&a[0]);
            argvChild.push_back(NULL);
            // /proc/self/exe runs this same program's binary again with the worker arguments. If
            // exec fails, _exit ends the child without flushing the stdio buffers it copied from
            // the parent.
            execv("/proc/self/exe", argvChild.data());
            std::perror("strong_sweep: exec");
            _exit(127);
        }
        children.push_back(pid);
    }
    bool ok = children.size() == (size_t)jobs;
    for (pid_t pid : children) {
        int status = 0;
        // A worker that was killed, or exited with a non-zero status, marks the run as failed. The
        // loop still waits for every child.
        if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    }
    std::vector<Row> rows;
    // Every rows file is read even after a failure, so the report shows the battles that did
    // finish. The file of a worker that never started is missing, and that also clears ok.
    for (const std::string& f : files)
        if (!readRows(f, rows)) ok = false;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string text = report(rows, seeds, seconds);
    std::ofstream file(options.out);
    file << text;
    file.close();
    std::size_t cut = text.find("## Table");
    std::fputs(text.substr(0, cut).c_str(), stdout);
    std::printf("table written to %s\n", options.out.c_str());
    if (!ok) std::fprintf(stderr, "strong_sweep: a worker failed; the table is incomplete\n");
    // Returns 0 only when every worker succeeded and the output file stream is still good after
    // closing.
    return ok && file ? 0 : 1;
}
