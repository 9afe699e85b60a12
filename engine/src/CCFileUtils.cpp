/*
 * Resolves resource names against a root directory, which is the working directory at
 * construction, and reads files whole. It also supplies a per-user writable directory and replaces
 * files atomically. Relative names are joined to the root, and names starting with '/' are used as
 * they are. The writable path is computed once, and its directory chain is created with mode 0700
 * on each getWritablePath call.
 */
#include "CCFileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "CCCommon.h"

NS_CC_BEGIN

namespace {
// Created on first use by sharedFileUtils and deleted by purgeFileUtils.
CCFileUtils* s_fileUtils = NULL;

std::string withSlash(const std::string& p) {
    if (p.empty() || p.back() == '/') return p;
    return p + "/";
}

// The user's data directory: XDG_DATA_HOME, else ~/.local/share with the home from HOME or, when
// HOME is unset, from the user database. Never a directory shared with other users: without any
// home the player's data stays in the current directory, with a log line.
std::string dataHome() {
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return xdg;
    const char* home = getenv("HOME");
    if (home && *home) return withSlash(home) + ".local/share";
    const struct passwd* user = getpwuid(getuid());
    if (user && user->pw_dir && *user->pw_dir) return withSlash(user->pw_dir) + ".local/share";
    char cwd[4096];
    std::string here = getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string(".");
    CCLog("CCFileUtils: no home directory (HOME is unset and user %u has no entry): the player's data goes to %s",
          (unsigned)getuid(), here.c_str());
    return here;
}

bool makeDirs(const std::string& path) {
    std::string cur;
    std::stringstream ss(path);
    std::string part;
    // A leading '/' keeps an absolute path absolute, and empty parts from '//' are skipped; for
    // example, '/a//b/' creates '/a/' and then '/a/b/'.
    if (!path.empty() && path[0] == '/') cur = "/";
    while (std::getline(ss, part, '/')) {
        if (part.empty()) continue;
        cur += part + "/";
        if (mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST) return false;  // the player's files stay private
    }
    return true;
}
}  // namespace

CCFileUtils* CCFileUtils::sharedFileUtils() {
    if (!s_fileUtils) s_fileUtils = new CCFileUtils();
    return s_fileUtils;
}

void CCFileUtils::purgeFileUtils() { CC_SAFE_DELETE(s_fileUtils); }

CCFileUtils::CCFileUtils() {
    char cwd[4096];
    // If getcwd fails, the root stays empty and relative names resolve against the process's
    // working directory.
    if (getcwd(cwd, sizeof cwd)) m_resourceRoot = withSlash(cwd);
}

void CCFileUtils::setResourceRoot(const std::string& root) { m_resourceRoot = withSlash(root); }

bool CCFileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

std::string CCFileUtils::fullPathForFilename(const char* pszFileName) {
    if (!pszFileName) return "";
    std::string name(pszFileName);
    if (isAbsolutePath(name)) return name;
    return m_resourceRoot + name;
}

bool CCFileUtils::isFileExist(const std::string& path) const {
    std::string full = isAbsolutePath(path) ? path : m_resourceRoot + path;
    struct stat st;
    return stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string CCFileUtils::getWritablePath() {
    // Computed on the first call and cached afterwards, unless setWritablePath has already set it.
    if (m_writablePath.empty()) m_writablePath = withSlash(dataHome()) + "tangseng-defence/";
    // A failure is only logged; the path is returned even if the directory does not exist.
    if (!makeDirs(m_writablePath)) {
        CCLog("CCFileUtils: cannot create the writable directory %s: %s", m_writablePath.c_str(), strerror(errno));
    }
    return m_writablePath;
}

void CCFileUtils::setWritablePath(const std::string& path) { m_writablePath = withSlash(path); }

bool CCFileUtils::readFile(const std::string& filename, std::string& out) {
    std::string full = fullPathForFilename(filename.c_str());
    std::ifstream in(full, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    // Only a read error counts as failure, so an empty file reads as an empty string.
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

std::string CCFileUtils::getStringFromFile(const std::string& filename) {
    std::string s;
    // Failures are not reported: a missing file and an empty file both give an empty string.
    readFile(filename, s);
    return s;
}

unsigned char* CCFileUtils::getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize) {
    if (pSize) *pSize = 0;
    if (!pszFileName) return NULL;
    std::string data;
    if (!readFile(pszFileName, data)) {
        CCLog("CCFileUtils: cannot read %s", fullPathForFilename(pszFileName).c_str());
        return NULL;
    }
    // One zero byte is appended so text can be used as a C string, and *pSize does not count it.
    // The buffer comes from new[], so the caller frees it with delete[].
    unsigned char* buf = new unsigned char[data.size() + 1];
    memcpy(buf, data.data(), data.size());
    buf[data.size()] = 0;
    if (pSize) *pSize = data.size();
    return buf;
}

bool CCFileUtils::writeFileAtomically(const std::string& path, const std::string& data) {
    std::string tmp = path + ".tmp";
    // Created 0600 whatever the process umask: these are the player's own files.
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FILE* f = fd >= 0 ? fdopen(fd, "wb") : NULL;
    if (!f) {
        if (fd >= 0) close(fd);
        CCLog("CCFileUtils: cannot write %s: %s", tmp.c_str(), strerror(errno));
        return false;
    }
    bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    // Each step runs even after an earlier one fails, so the stream is always closed. fsync makes
    // the data durable before the rename makes it visible.
    ok = (fflush(f) == 0) && ok;
    ok = (fsync(fileno(f)) == 0) && ok;
    ok = (fclose(f) == 0) && ok;
    // rename swaps in the new file in one step, so readers see either the old content or the
    // complete new content. On any failure the temporary file is removed and the file at path is
    // left untouched.
    if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
        CCLog("CCFileUtils: cannot replace %s: %s", path.c_str(), strerror(errno));
        remove(tmp.c_str());
        return false;
    }
    return true;
}

NS_CC_END
