#include "CCUserDefault.h"

#include <tinyxml2.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CCCommon.h"
#include "CCFileUtils.h"

NS_CC_BEGIN

namespace {
CCUserDefault* s_userDefault = NULL;
}

CCUserDefault* CCUserDefault::sharedUserDefault() {
    if (!s_userDefault) {
        s_userDefault = new CCUserDefault();
        s_userDefault->load();
    }
    return s_userDefault;
}

void CCUserDefault::purgeSharedUserDefault() { CC_SAFE_DELETE(s_userDefault); }

std::string CCUserDefault::getXMLFilePath() {
    return CCFileUtils::sharedFileUtils()->getWritablePath() + "UserDefault.xml";
}

CCUserDefault::CCUserDefault() : m_dirty(false), m_keepFile(false) {}

namespace {
// Reads the whole store file. False with the reason when it exists but cannot be read as a
// regular file (no permission, a dangling or looping link, a directory in its place).
bool readStoreFile(const std::string& path, std::string& text, std::string& problem) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem = strerror(errno);
        return false;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (!ok) {
        problem = strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        problem = S_ISDIR(st.st_mode) ? "a directory, not a file" : "not a regular file";
        ok = false;
    }
    char buf[8192];
    while (ok) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            text.append(buf, (size_t)n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            problem = strerror(errno);
            ok = false;
        }
    }
    ::close(fd);
    return ok;
}
}  // namespace

// Keeps a store file that cannot be used for a look later: it is moved to "<name>.corrupt"
// before the store starts empty. When even that fails, the file is kept where it is and never
// written over; the settings then live in memory only.
void CCUserDefault::setAside(const std::string& path, const std::string& problem) {
    std::string aside = path + ".corrupt";
    if (rename(path.c_str(), aside.c_str()) == 0) {
        CCLog("CCUserDefault: %s %s; moved to %s, starting with empty settings", path.c_str(), problem.c_str(),
              aside.c_str());
        return;
    }
    CCLog("CCUserDefault: %s %s and could not be moved aside to %s (%s); starting with empty settings that are "
          "kept in memory only, the file is not written over",
          path.c_str(), problem.c_str(), aside.c_str(), strerror(errno));
    m_keepFile = true;
}

// The store is an XML file: <userDefaultRoot><key>value</key>...</userDefaultRoot>,
// keys held as element names are not safe for arbitrary text, so each entry is
// <entry key="...">value</entry>.
void CCUserDefault::load() {
    m_values.clear();
    m_keepFile = false;
    std::string path = getXMLFilePath();
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return;  // first run
        // Whether a file is there cannot even be told: never write over what may be one.
        CCLog("CCUserDefault: %s cannot be looked at (%s); starting with empty settings that are kept in memory "
              "only",
              path.c_str(), strerror(errno));
        m_keepFile = true;
        return;
    }
    std::string text, problem;
    if (!readStoreFile(path, text, problem)) {
        setAside(path, "exists but cannot be read (" + problem + ")");
        return;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        // Keep the damaged file for a look later instead of overwriting it with the next flush.
        setAside(path, "is malformed");
        return;
    }
    tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) return;
    for (tinyxml2::XMLElement* e = root->FirstChildElement("entry"); e; e = e->NextSiblingElement("entry")) {
        const char* key = e->Attribute("key");
        if (!key) continue;
        const char* value = e->GetText();
        m_values[key] = value ? value : "";
    }
}

bool CCUserDefault::lookup(const char* key, std::string& out) const {
    if (!key) return false;
    auto it = m_values.find(key);
    if (it == m_values.end()) return false;
    out = it->second;
    return true;
}

bool CCUserDefault::getBoolForKey(const char* key) { return getBoolForKey(key, false); }
bool CCUserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::string v;
    if (!lookup(key, v)) return defaultValue;
    return v == "true";
}

int CCUserDefault::getIntegerForKey(const char* key) { return getIntegerForKey(key, 0); }
int CCUserDefault::getIntegerForKey(const char* key, int defaultValue) {
    std::string v;
    if (!lookup(key, v)) return defaultValue;
    return atoi(v.c_str());
}

std::string CCUserDefault::getStringForKey(const char* key) { return getStringForKey(key, ""); }
std::string CCUserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    std::string v;
    if (!lookup(key, v)) return defaultValue;
    return v;
}

void CCUserDefault::setBoolForKey(const char* key, bool value) {
    if (!key) return;
    m_values[key] = value ? "true" : "false";
    m_dirty = true;
}

void CCUserDefault::setIntegerForKey(const char* key, int value) {
    if (!key) return;
    m_values[key] = std::to_string(value);
    m_dirty = true;
}

void CCUserDefault::setStringForKey(const char* key, const std::string& value) {
    if (!key) return;
    m_values[key] = value;
    m_dirty = true;
}

namespace {
// XML readers change some text: a carriage return becomes a line feed, a value made only of
// white space (vertical tab and form feed included) is dropped, and white space inside an attribute turns into spaces. Those
// characters are written as character references, which readers keep as they are, so a
// stored string reads back byte for byte (up to a NUL, which XML cannot carry at all).
void appendEscaped(std::string& out, const std::string& full, bool attribute) {
    const std::string value = full.c_str();  // a NUL would end the document itself
    bool onlySpace = !value.empty();
    for (char c : value) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') onlySpace = false;
    }
    for (char c : value) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += attribute ? "&quot;" : "\""; break;
            case '\r': out += "&#13;"; break;
            case '\n': out += attribute || onlySpace ? "&#10;" : "\n"; break;
            case '\t': out += attribute || onlySpace ? "&#9;" : "\t"; break;
            case ' ': out += onlySpace ? "&#32;" : " "; break;
            case '\v': out += onlySpace ? "&#11;" : "\v"; break;
            case '\f': out += onlySpace ? "&#12;" : "\f"; break;
            default: out += c; break;
        }
    }
}
}  // namespace

bool CCUserDefault::flush() {
    if (m_keepFile) {
        struct stat st;
        if (lstat(getXMLFilePath().c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR)) {
            CCLog("CCUserDefault: the settings are not saved: %s could not be read and is kept as it is",
                  getXMLFilePath().c_str());
            return false;
        }
        m_keepFile = false;  // the unreadable file is gone: the store may be written again
    }
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n";
    for (const auto& kv : m_values) {
        text += "    <entry key=\"";
        appendEscaped(text, kv.first, true);
        text += "\">";
        appendEscaped(text, kv.second, false);
        text += "</entry>\n";
    }
    text += "</userDefaultRoot>\n";
    if (!CCFileUtils::sharedFileUtils()->writeFileAtomically(getXMLFilePath(), text)) {
        CCLog("CCUserDefault: the settings could not be saved to %s", getXMLFilePath().c_str());
        return false;
    }
    m_dirty = false;
    return true;
}

NS_CC_END
