#include "DataRoot.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>

namespace {
// The data folders, in the order the message names them, and the file that must be there.
const char* const kDataFolders[] = {"conf", "texture", "UI", "treasure", "music"};
const char* const kKeyFile = "conf/littleLevelOutline.xml";

bool hasType(const std::string& path, mode_t type) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

std::string withSlash(const std::string& dir) {
    return dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

// The folder above `dir`; empty above the filesystem's root (or a relative name's first folder).
std::string parentOf(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    size_t slash = dir.rfind('/');
    if (dir == "/" || slash == std::string::npos) return "";
    return slash == 0 ? "/" : dir.substr(0, slash);
}

// "conf, texture, UI, treasure and music"
std::string folderList() {
    std::string list;
    const size_t n = std::size(kDataFolders);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) list += i + 1 == n ? " and " : ", ";
        list += kDataFolders[i];
    }
    return list;
}
}  // namespace

bool DataRoot::holdsGameData(const std::string& dir) {
    if (dir.empty()) return false;
    const std::string base = withSlash(dir);
    for (const char* folder : kDataFolders) {
        if (!hasType(base + folder, S_IFDIR)) return false;
    }
    return hasType(base + kKeyFile, S_IFREG);
}

DataRoot::Lookup DataRoot::find(const std::string& workingDir, const std::string& programDir) {
    Lookup lookup;
    if (holdsGameData(workingDir)) {
        lookup.found = true;
        lookup.root = withSlash(workingDir);
        return lookup;
    }
    for (std::string dir = programDir; !dir.empty(); dir = parentOf(dir)) {
        if (holdsGameData(dir)) {
            lookup.found = true;
            lookup.root = withSlash(dir);
            return lookup;
        }
    }
    const std::string here = workingDir.empty() ? std::string("(unknown)") : workingDir;
    const std::string there = programDir.empty()
                                  ? std::string("not next to the program, whose folder is unknown")
                                  : "in the program's folder " + programDir + " and every folder above it";
    lookup.message = "TangSeng Defence cannot find its data (the folders " + folderList() + ", with " + kKeyFile +
                     "): looked in the working directory " + here + " and " + there +
                     ". Start the game from the folder that holds its data, or keep the program inside that folder.";
    return lookup;
}

std::string DataRoot::workingDir() {
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
}

std::string DataRoot::programDir() {
    // The kernel's link to the program's file is already resolved through any link the program
    // was started by.
    char* exe = realpath("/proc/self/exe", NULL);
    if (!exe) return "";
    std::string dir = parentOf(exe);
    free(exe);
    return dir;
}
