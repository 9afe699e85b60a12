// Resource lookup and the writable directory.
#pragma once

#include <string>

#include "CCPlatformMacros.h"

NS_CC_BEGIN

class CCFileUtils {
public:
    static CCFileUtils* sharedFileUtils();
    static void purgeFileUtils();

    // Directory relative asset paths resolve against (ends in '/').
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return m_resourceRoot; }
    // Absolute paths pass through; others are joined to the resource root.
    std::string fullPathForFilename(const char* pszFileName);
    bool isFileExist(const std::string& path) const;
    bool isAbsolutePath(const std::string& path) const;

    // Writable directory: exists, ends in '/'. Created on first use.
    std::string getWritablePath();
    void setWritablePath(const std::string& path);

    // Whole file into a new[] buffer (caller frees with delete[]); null on failure.
    unsigned char* getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize);
    // Whole file as a string; empty on failure (use readFile to tell the two apart).
    std::string getStringFromFile(const std::string& filename);
    bool readFile(const std::string& filename, std::string& out);
    // Writes through a temporary file and a rename, so readers never see half a file.
    bool writeFileAtomically(const std::string& path, const std::string& data);

private:
    CCFileUtils();
    std::string m_resourceRoot;
    std::string m_writablePath;
};

NS_CC_END
