// One texture per picture path, shared by every sprite that shows it.
#pragma once

#include <map>
#include <string>

#include "CCObject.h"

NS_CC_BEGIN

class CCTexture2D;

class CCTextureCache : public CCObject {
public:
    static CCTextureCache* sharedTextureCache();
    static void purgeSharedTextureCache();

    // Path relative to the resource root or absolute. A missing or unreadable file gives
    // one log line naming the path and a placeholder texture (cached under that path).
    CCTexture2D* addImage(const char* path);
    CCTexture2D* textureForKey(const char* path);
    void removeTexture(CCTexture2D* texture);
    void removeTextureForKey(const char* path);
    void removeAllTextures();
    // Drops every texture that nothing but the cache holds.
    void removeUnusedTextures();
    size_t count() const { return m_textures.size(); }

private:
    CCTextureCache() {}
    ~CCTextureCache() override;
    std::string keyFor(const char* path) const;
    std::map<std::string, CCTexture2D*> m_textures;
};

NS_CC_END
