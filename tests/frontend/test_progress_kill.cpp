// A won battle's save survives a kill at any moment: a helper process saves wins in a loop and is
// killed (SIGKILL) at random moments; after each kill the next start's reconciliation runs and
// the saved progress must be whole:
//  - every level below the furthest opened level of a difficulty has its stars (a level opens
//    only through the win of the one before it);
//  - every win the helper saw acknowledged is in star.db with at least its stars;
//  - the progress keys are never behind star.db.
// The count of kills is bounded (TS_SAVE_KILLS, 40 by default); the long run is
// `TS_SAVE_KILLS=200 ctest -R SaveKill --output-on-failure`.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "LevelStoreTest.h"
#include "PTLevelManager.h"
#include "ProgressStore.h"

namespace {

// The catalogue's level ids in order (the rows of every star table).
std::vector<int> catalogueIds() {
    std::vector<int> ids;
    PTLevelManager* levels = PTLevelManager::sharedPTLevelManager();
    for (int b = 0; b < levels->getBigLevelCount(); ++b) {
        PTBigLevel* big = levels->getBigLevel(b);
        for (int i = 0; i < big->getLittleLevelCount(); ++i) ids.push_back(big->getLittleLevel(i)->getLittleLevelID());
    }
    return ids;
}

int killCount() {
    const char* env = getenv("TS_SAVE_KILLS");
    int n = env ? atoi(env) : 0;
    return n > 0 ? n : 40;
}

}  // namespace

class SaveKillTest : public LevelStoreTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(enterFreshDir());
    }
    void TearDown() override {
        EngineTest::TearDown();
        cc::CCUserDefault::purgeSharedUserDefault();
    }

    // Starts the helper; true when it reported that it is saving. Its log goes to child.log.
    bool spawn(unsigned seed, pid_t& pid) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const std::string seedText = std::to_string(seed);
        const std::string logPath = dir + "child.log";
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (log >= 0) dup2(log, 2);
            execl(TS_SAVE_CHILD, TS_SAVE_CHILD, TS_SOURCE_ROOT, dir.c_str(), seedText.c_str(), (char*)NULL);
            _exit(127);
        }
        close(fds[1]);
        struct pollfd p = {fds[0], POLLIN, 0};
        char byte = 0;
        bool ready = pid > 0 && poll(&p, 1, 20000) == 1 && read(fds[0], &byte, 1) == 1 && byte == 'R';
        close(fds[0]);
        return ready;
    }

    // The best acknowledged stars per (difficulty, level); only complete lines count.
    std::map<std::pair<int, int>, int> acknowledged() const {
        std::ifstream in(dir + "acks.txt");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::map<std::pair<int, int>, int> best;
        std::istringstream lines(text.substr(0, text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1));
        int d, level, stars;
        while (lines >> d >> level >> stars) {
            int& b = best[std::make_pair(d, level)];
            if (stars > b) b = stars;
        }
        return best;
    }

    // What the next start sees, after its reconciliation.
    void checkProgress(int round) {
        SCOPED_TRACE("after kill " + std::to_string(round));
        cc::CCUserDefault::purgeSharedUserDefault();
        ProgressStore* store = ProgressStore::sharedProgressStore();
        store->forgetCheckedFiles();
        store->reconcileKeys();

        std::vector<int> ids = catalogueIds();
        for (int d = 1; d <= 3; ++d) {
            const char* keys[] = {"DIFFICULTLEVEL1LITTLELEVEL", "DIFFICULTLEVEL2LITTLELEVEL", "DIFFICULTLEVEL3LITTLELEVEL"};
            int key = defaults()->getIntegerForKey(keys[d - 1], 0);
            std::string top = query("SELECT MAX(levelID) FROM star" + std::to_string(d) +
                                    " WHERE starCount BETWEEN 1 AND 4");
            if (top != "<null>") {
                EXPECT_GE(key, std::stoi(top)) << "the key of difficulty " << d << " is behind star.db";
                if (d >= 2) {
                    EXPECT_TRUE(store->isDifficultyOpen(d)) << d;
                }
            }
            for (int id : ids) {
                if (id >= key) break;
                std::string stars = row(d, id);
                EXPECT_TRUE(stars == "1" || stars == "2" || stars == "3")
                    << "level " << id << " of difficulty " << d << " lies below the furthest level " << key
                    << " without stars (" << stars << ")";
            }
        }
        for (const auto& ack : acknowledged()) {
            std::string stars = row(ack.first.first, ack.first.second);
            EXPECT_TRUE(stars == "1" || stars == "2" || stars == "3") << ack.first.second << ": " << stars;
            if (stars.size() == 1) {
                EXPECT_GE(std::stoi(stars), ack.second)
                    << "the acknowledged stars of level " << ack.first.second << " are lost";
            }
        }
    }
};

TEST_F(SaveKillTest, KillsAtRandomMomentsOfASaveLoseNoAcknowledgedStarsAndLeaveNoOpenedLevelWithout) {
    const int kills = killCount();
    std::mt19937 rng(20240613u);
    int landed = 0;  // kills that found the helper still saving
    size_t lastAcks = 0;
    for (int round = 1; round <= kills && !HasFailure(); ++round) {
        pid_t pid = -1;
        ASSERT_TRUE(spawn(rng(), pid)) << "the helper did not start; see " << dir << "child.log";
        usleep(rng() % 20000);
        int status = 0;
        bool running = waitpid(pid, &status, WNOHANG) == 0;
        if (running) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ++landed;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the helper failed: " << status;
        }
        checkProgress(round);
        if (!running) break;  // every level of every difficulty is won
        lastAcks = acknowledged().size();
    }
    RecordProperty("kills", landed);
    RecordProperty("acknowledged_levels", (int)lastAcks);
    EXPECT_GT(landed, 0);
}
