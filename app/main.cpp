// The game program: the desktop shell around the game's application.
//   tangseng [--config FILE] [--size WxH] [--screenshot PATH] [--frames N]
// --config names the game-server settings file (default conf/server.ini under the game's data);
// the others are the desktop shell's. The game's data (conf/, texture/, UI/, treasure/, music/) is
// found in the working directory or else in the program's folder or a folder above it (DataRoot);
// without it the program stops before opening a window. The paths given on the command line are
// the user's: relative ones stay relative to the working directory.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "AppDelegate.h"
#include "DataRoot.h"
#include "DownLoadManager.h"
#include "engine.h"

USING_NS_CC;

namespace {
// The one application object; the engine's application base makes it the shared one.
AppDelegate s_application;

// --config FILE; false (with a message) when the value is missing.
bool parseConfigArg(int argc, char** argv, std::string& configPath) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--config") != 0) continue;
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            std::fprintf(stderr, "--config needs a file name\n");
            return false;
        }
        configPath = argv[++i];
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    // The session reply, the stored settings and the star database are the player's alone.
    umask(077);
    std::string configPath;  // empty: conf/server.ini under the data root
    if (!parseConfigArg(argc, argv, configPath)) return 2;
    DesktopOptions options;
    options.width = 960;
    options.height = 640;
    options.title = "TangSeng Defence";
    if (!ccParseDesktopArgs(argc, argv, options)) return 2;
    // Every asset is read against the data root; the process stays in the working directory, so
    // a relative --screenshot path is saved there.
    const std::string workingDir = DataRoot::workingDir();
    const DataRoot::Lookup data = DataRoot::find(workingDir, DataRoot::programDir());
    if (!data.found) {
        std::fprintf(stderr, "%s\n", data.message.c_str());
        return 1;
    }
    CCFileUtils::sharedFileUtils()->setResourceRoot(data.root);
    // The net layer reads a relative settings path against the data root, so the user's is made
    // absolute against the working directory first.
    if (!configPath.empty() && configPath[0] != '/' && !workingDir.empty()) {
        configPath = workingDir + "/" + configPath;
    }
    ccInstallDesktopPlatform(options);
    AppDelegate* app = static_cast<AppDelegate*>(CCApplication::sharedApplication());
    app->setServerConfigPath(configPath);
    int status = app->run();
    // A server call may still be running (the points of a battle won just before quitting): it
    // gets a moment to end before the process does.
    DownLoadManager::exitProcess(status);
}
