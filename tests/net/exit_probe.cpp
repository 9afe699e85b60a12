// A small program for the exit tests: it points the game's settings at a local peer, starts the
// points upload of a won battle through the request starter, waits until the transfer has begun
// (the reply file is opened just before it), then quits while the peer still holds the request:
//   net_exit_probe <writable dir ending in '/'> <settings file> exit-process|return [limit ms]
// exit-process ends through DownLoadManager::exitProcess (what the game program does), return
// simply returns from main (every other way out of a program). Either way the status is 7.
#include "DownLoadManager.h"
#include "GameManager.h"
#include "GameServerApi.h"

#include "CCFileUtils.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: net_exit_probe DIR SETTINGS exit-process|return [LIMIT_MS]\n");
        return 2;
    }
    const std::string dir = argv[1];
    cc::CCFileUtils::sharedFileUtils()->setResourceRoot(TS_SOURCE_ROOT);
    cc::CCFileUtils::sharedFileUtils()->setWritablePath(dir);
    if (!GameServerApi::initialise(argv[2])) {
        return 3;
    }
    GameManager* gm = GameManager::sharedGameManager();
    gm->setWritablePath(dir);
    gm->setSessionKey("0123456789abcdef0123456789abcdef");
    gm->setUpdateIntegral(20);

    DownLoadManager* manager = DownLoadManager::sharedDownLoadManager();
    manager->createUpdateIntegral();
    manager->startUpdateIntegral();

    // The transfer has begun once its reply file exists.
    const std::string reply = dir + "updateIntegral.ini";
    struct stat st;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (stat(reply.c_str(), &st) != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::fprintf(stderr, "probe: quitting with %zu call(s) in flight\n", manager->callsInFlight());
    if (std::strcmp(argv[3], "exit-process") == 0) {
        long limit = argc > 4 ? std::atol(argv[4]) : DownLoadManager::kExitGrace.count();
        DownLoadManager::exitProcess(7, std::chrono::milliseconds(limit));
    }
    return 7;
}
