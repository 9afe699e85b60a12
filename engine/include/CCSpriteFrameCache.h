// Named sprite frames, loaded from sprite-sheet property lists (XML plist).
#pragma once

#include <map>
#include <set>
#include <string>

#include "CCObject.h"

NS_CC_BEGIN

class CCSpriteFrame;
class CCTexture2D;

class CCSpriteFrameCache : public CCObject {
public:
    static CCSpriteFrameCache* sharedSpriteFrameCache();
    static void purgeSharedSpriteFrameCache();

    // Loads every frame of the sheet; the texture is the metadata's file name (next to
    // the plist) or, when absent, the plist's name with ".png". Loading a sheet again
    // is cheap: frames already present are kept.
    void addSpriteFramesWithFile(const char* plist);
    void addSpriteFramesWithFile(const char* plist, const char* textureFile);
    void addSpriteFramesWithFile(const char* plist, CCTexture2D* texture);
    void addSpriteFrame(CCSpriteFrame* frame, const char* name);

    // The frame of that name. A frame that was purged is reloaded from the sheet it came
    // from; a name found in no known sheet gives one log line and null.
    CCSpriteFrame* spriteFrameByName(const char* name);

    void removeSpriteFrameByName(const char* name);
    void removeSpriteFramesFromFile(const char* plist);
    void removeSpriteFrames();
    // Drops every frame that nothing but the cache holds.
    void removeUnusedSpriteFrames();

    size_t count() const { return m_frames.size(); }
    bool isSheetLoaded(const char* plist) const;

private:
    CCSpriteFrameCache() {}
    ~CCSpriteFrameCache() override;
    bool loadSheet(const std::string& plistPath, const std::string& textureFile, CCTexture2D* texture);

    std::map<std::string, CCSpriteFrame*> m_frames;
    // Frame name -> the sheet it came from (kept after a purge, for reloading).
    std::map<std::string, std::string> m_frameSheets;
    std::set<std::string> m_loadedSheets;
};

NS_CC_END
