/*
 * Runs a configuration file through the SAX parser. It also keeps a process-wide list, guarded by
 * one mutex, of data files that exist but failed to parse. ptParseXMLFile adds a file to that list
 * on failure and removes it on success, so the list reflects the latest attempt at each file.
 */
#include "AnalysisCommon.h"

#include <errno.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>

USING_NS_CC;

namespace {
std::mutex s_damagedMutex;
std::vector<std::string>& damagedFiles() {
    static std::vector<std::string> files;
    return files;
}
}  // namespace

void DamagedDataFiles::note(const std::string& file) {
    std::lock_guard<std::mutex> lock(s_damagedMutex);
    std::vector<std::string>& files = damagedFiles();
    // Each name is stored once, however often it fails.
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
}

void DamagedDataFiles::forget(const std::string& file) {
    std::lock_guard<std::mutex> lock(s_damagedMutex);
    std::vector<std::string>& files = damagedFiles();
    // Erases every copy of the name.
    files.erase(std::remove(files.begin(), files.end(), file), files.end());
}

bool DamagedDataFiles::isDamaged(const std::string& file) {
    std::lock_guard<std::mutex> lock(s_damagedMutex);
    std::vector<std::string>& files = damagedFiles();
    return std::find(files.begin(), files.end(), file) != files.end();
}

std::string DamagedDataFiles::firstOf(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        // Each isDamaged call takes the lock on its own.
        if (isDamaged(file)) return file;
    }
    return "";
}

bool ptParseXMLFile(CCSAXDelegator* delegator, const char* file, const char* readerName) {
    CCSAXParser parser;
    if (!parser.init("UTF-8")) {
        CCLog("-----请使用utf-8格式!");
        return false;
    }
    parser.setDelegator(delegator);
    std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(file ? file : "");
    if (!file || !parser.parse(fullPath.c_str())) {
        CCLog("%s: cannot read %s", readerName, file ? file : "(null)");
        struct stat st;
        // A missing file (lstat fails with ENOENT or ENOTDIR) is not damaged. One that exists, or
        // that lstat cannot check for another reason, is. A null file is never noted.
        if (file && (::lstat(fullPath.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR))) {
            // There, but not readable to its end: nothing of it is used.
            CCLog("%s: %s is damaged; none of it is used", readerName, file);
            DamagedDataFiles::note(file);
        }
        return false;
    }
    // file is non-null here, since a null file took the failure path.
    DamagedDataFiles::forget(file);
    return true;
}
