// Helper of the save-kill test: one run of the game's saving of won battles, to be killed at
// any moment. It starts as the game does (the keys are reconciled with star.db; the first-run
// set-up runs when there is no star.db yet), writes one byte to its standard output when it
// begins saving, then wins levels one after another on the highest opened difficulty (now and
// then a replay of an earlier level) and appends "difficulty level stars" to acks.txt after each
// save that returned. It ends by itself only when the last level of difficulty 3 is won.
//
// Usage: progress_save_child <resource root> <writable dir> <seed>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "GameManager.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "ProgressStore.h"
#include "engine.h"

USING_NS_CC;

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s <resource root> <writable dir> <seed>\n", argv[0]);
        return 2;
    }
    std::string dir = argv[2];
    if (dir.empty() || dir[dir.size() - 1] != '/') dir += '/';
    CCFileUtils::sharedFileUtils()->setResourceRoot(argv[1]);
    CCFileUtils::sharedFileUtils()->setWritablePath(dir);
    std::mt19937 rng((unsigned)strtoul(argv[3], NULL, 10));

    GameManager* gm = GameManager::sharedGameManager();
    gm->setWritablePath(dir);
    ProgressStore* store = ProgressStore::sharedProgressStore();
    struct stat st;
    if (::stat(store->databasePath().c_str(), &st) != 0) store->firstRunSetUp();
    store->reconcileKeys();

    int acks = ::open((dir + "acks.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (acks < 0) return 3;
    if (::write(1, "R", 1) != 1) return 4;

    PTLevelManager* levels = PTLevelManager::sharedPTLevelManager();
    for (;;) {
        int d = store->isDifficultyOpen(3) ? 3 : store->isDifficultyOpen(2) ? 2 : 1;
        int furthest = store->furthestLevel(d);
        gm->setDifficulty(d);
        gm->setUnlockedLittleLevel(furthest);
        int level = furthest;
        if (rng() % 4 == 0) {
            // A replay of an opened level of the same big level.
            int little = 1 + (int)(rng() % (unsigned)(furthest % 1000));
            level = furthest / 1000 * 1000 + little;
        }
        int stars = 1 + (int)(rng() % 3);
        ProgressStore::WinResult r = store->recordWin(level, stars);
        if (r.saved) {
            char line[64];
            int n = snprintf(line, sizeof line, "%d %d %d\n", d, level, stars);
            if (::write(acks, line, (size_t)n) != n) return 5;
        }
        if (r.finishedLastLevel) break;
        if (!levels->findBigLevel(level / 1000)) return 6;
    }
    ::close(acks);
    return 0;
}
