// Where the game's data is, wherever the program is started: the folder that holds conf/,
// texture/, UI/, treasure/ and music/, which becomes the engine's resource root. As a game on a
// phone finds its files in its own bundle, the program looks in the working directory first,
// then in its own folder and the folders above it (the build tree keeps the program three
// folders below the data, in build/<preset>/app/). The lookup takes the two starting folders as
// arguments, so it can be tried on scratch folders.
#pragma once

#include <string>

class DataRoot {
public:
    // The outcome of a lookup: the folder that holds the data (ends in '/'), or, when no folder
    // does, the message for the player that says what was looked for and where.
    struct Lookup {
        bool found = false;
        std::string root;
        std::string message;
    };

    // The working directory when it holds the data; else `programDir` or the nearest folder above
    // it that does. An empty folder name is passed over (not known).
    static Lookup find(const std::string& workingDir, const std::string& programDir);
    // A folder holds the game's data when the five data folders are there and the level outline
    // conf/littleLevelOutline.xml, which every start reads, is a file: a folder with only part of
    // the data (a stray conf/, say) does not count.
    static bool holdsGameData(const std::string& dir);

    // The working directory of the process; empty when it cannot be told (removed, say).
    static std::string workingDir();
    // The folder of the running program's real file, links resolved (so a link to the program
    // elsewhere still leads to its data); empty when it cannot be told.
    static std::string programDir();
};
