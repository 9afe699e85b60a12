// Small persistent key/value store (bool, int, string) in the writable directory.
#pragma once

#include <map>
#include <string>

#include "CCPlatformMacros.h"

NS_CC_BEGIN

class CCUserDefault {
public:
    static CCUserDefault* sharedUserDefault();
    // Drops the in-memory store; the next shared call reads the file again.
    static void purgeSharedUserDefault();
    static std::string getXMLFilePath();

    bool getBoolForKey(const char* key);
    bool getBoolForKey(const char* key, bool defaultValue);
    int getIntegerForKey(const char* key);
    int getIntegerForKey(const char* key, int defaultValue);
    std::string getStringForKey(const char* key);
    std::string getStringForKey(const char* key, const std::string& defaultValue);

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setStringForKey(const char* key, const std::string& value);
    // Writes the store (temp file then rename, created 0600). False, with a log line, when the
    // file could not be written; the values in memory stay as they are either way.
    // A store file that exists but could not be read or parsed is moved aside to
    // "UserDefault.xml.corrupt" (logged) when the store is loaded; when it cannot be moved
    // either, it is never written over: flush then returns false until the file is gone.
    bool flush();

private:
    CCUserDefault();
    void load();
    void setAside(const std::string& path, const std::string& problem);
    bool lookup(const char* key, std::string& out) const;
    std::map<std::string, std::string> m_values;
    bool m_dirty;
    bool m_keepFile;  // an unreadable store file that could not be moved aside
};

NS_CC_END
