/*
 * Maps full file paths to textures, creating each texture on the first addImage of its path. The
 * cache holds one reference per texture; the pointers it returns are not retained for the caller.
 * A picture that fails to load is stored as a placeholder under its key, so later requests return
 * the same placeholder without reloading or logging again.
 */
#include "CCTextureCache.h"

#include <vector>

#include "CCCommon.h"
#include "CCFileUtils.h"
#include "CCTexture2D.h"

NS_CC_BEGIN

namespace {
CCTextureCache* s_sharedTextureCache = NULL;
}

CCTextureCache* CCTextureCache::sharedTextureCache() {
    if (!s_sharedTextureCache) s_sharedTextureCache = new CCTextureCache();
    return s_sharedTextureCache;
}

void CCTextureCache::purgeSharedTextureCache() { CC_SAFE_RELEASE_NULL(s_sharedTextureCache); }

CCTextureCache::~CCTextureCache() { removeAllTextures(); }

std::string CCTextureCache::keyFor(const char* path) const {
    // Keys are full paths, so different spellings of one file share a texture.
    return CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
}

CCTexture2D* CCTextureCache::addImage(const char* path) {
    // A null or empty path gives NULL.
    if (!path || !*path) return NULL;
    std::string key = keyFor(path);
    std::map<std::string, CCTexture2D*>::iterator it = m_textures.find(key);
    if (it != m_textures.end()) return it->second;
    CCTexture2D* tex = new CCTexture2D();
    if (!tex->initWithImageFile(key.c_str())) {
        CCLog("Missing or unreadable picture: %s", key.c_str());
        // The placeholder keeps the missing file's path but is not marked as from a file, so it is
        // never reloaded.
        tex->initAsPlaceholder();
        tex->setPath(key);
    }
    m_textures[key] = tex;  // the cache holds the creation reference
    return tex;
}

CCTexture2D* CCTextureCache::textureForKey(const char* path) {
    if (!path) return NULL;
    std::map<std::string, CCTexture2D*>::iterator it = m_textures.find(keyFor(path));
    return it == m_textures.end() ? NULL : it->second;
}

void CCTextureCache::removeTexture(CCTexture2D* texture) {
    if (!texture) return;
    // Searches by pointer and removes only the first entry found.
    for (std::map<std::string, CCTexture2D*>::iterator it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            texture->release();
            m_textures.erase(it);
            return;
        }
    }
}

void CCTextureCache::removeTextureForKey(const char* path) {
    if (!path) return;
    std::map<std::string, CCTexture2D*>::iterator it = m_textures.find(keyFor(path));
    if (it == m_textures.end()) return;
    it->second->release();
    m_textures.erase(it);
}

void CCTextureCache::removeAllTextures() {
    for (std::map<std::string, CCTexture2D*>::iterator it = m_textures.begin(); it != m_textures.end(); ++it) {
        it->second->release();
    }
    m_textures.clear();
}

void CCTextureCache::removeUnusedTextures() {
    for (std::map<std::string, CCTexture2D*>::iterator it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 means only the cache holds it; textures retained by sprite frames stay.
        if (it->second->retainCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

NS_CC_END
