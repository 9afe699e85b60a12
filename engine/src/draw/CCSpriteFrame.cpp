/*
 * Describes one rectangle of a texture, with a rotation flag, an offset and an original size. The
 * frame either holds its texture directly (retained through setTexture) or holds only a file name,
 * in which case getTexture loads the picture through the shared texture cache on first use. The
 * create functions construct a frame, run the matching init, and autorelease it, returning NULL
 * when init fails. Each short overload fills in no rotation, a zero offset and the rectangle's own
 * size as the original size.
 */
#include "CCSpriteFrame.h"

#include "CCTexture2D.h"
#include "CCTextureCache.h"

NS_CC_BEGIN

CCSpriteFrame::CCSpriteFrame() : m_pTexture(NULL), m_bRotated(false) {}

CCSpriteFrame::~CCSpriteFrame() { CC_SAFE_RELEASE(m_pTexture); }

CCSpriteFrame* CCSpriteFrame::create(const char* filename, const CCRect& rect) {
    return create(filename, rect, false, CCPointZero, rect.size);
}

CCSpriteFrame* CCSpriteFrame::create(const char* filename, const CCRect& rect, bool rotated,
                                     const CCPoint& offset, const CCSize& originalSize) {
    CCSpriteFrame* f = new CCSpriteFrame();
    // Only the filename init can fail (on a null name); the frame is not yet autoreleased, so it
    // is deleted directly.
    if (!f->initWithTextureFilename(filename, rect, rotated, offset, originalSize)) {
        delete f;
        return NULL;
    }
    // The caller gets an autoreleased object and must retain it to keep it past the current pool.
    f->autorelease();
    return f;
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect) {
    return createWithTexture(texture, rect, false, CCPointZero, rect.size);
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                                const CCPoint& offset, const CCSize& originalSize) {
    CCSpriteFrame* f = new CCSpriteFrame();
    if (!f->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        delete f;
        return NULL;
    }
    f->autorelease();
    return f;
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect) {
    return initWithTexture(texture, rect, false, CCPointZero, rect.size);
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                    const CCPoint& offset, const CCSize& originalSize) {
    setTexture(texture);
    m_obRect = rect;
    m_bRotated = rotated;
    m_obOffset = offset;
    m_obOriginalSize = originalSize;
    return true;
}

bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rect) {
    return initWithTextureFilename(filename, rect, false, CCPointZero, rect.size);
}

bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize) {
    // An empty name is accepted, but getTexture then returns NULL because it only loads for
    // non-empty names.
    if (!filename) return false;
    // Dropping any held texture makes the next getTexture load by file name.
    CC_SAFE_RELEASE_NULL(m_pTexture);
    m_strTextureFilename = filename;
    m_obRect = rect;
    m_bRotated = rotated;
    m_obOffset = offset;
    m_obOriginalSize = originalSize;
    return true;
}

CCTexture2D* CCSpriteFrame::getTexture() {
    // The texture comes from the shared cache and setTexture retains it, so the frame holds its
    // own reference beside the cache's.
    if (!m_pTexture && !m_strTextureFilename.empty()) {
        setTexture(CCTextureCache::sharedTextureCache()->addImage(m_strTextureFilename.c_str()));
    }
    return m_pTexture;
}

void CCSpriteFrame::setTexture(CCTexture2D* texture) {
    if (texture == m_pTexture) return;
    // Retaining the new texture before releasing the old one keeps the ordering correct even when
    // both share a last reference elsewhere.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
}

// The copy is not autoreleased, so the caller owns it. A frame that holds a texture copies only
// the texture, not any file name it was created with.
CCObject* CCSpriteFrame::copy() {
    CCSpriteFrame* f = new CCSpriteFrame();
    if (m_pTexture) {
        f->initWithTexture(m_pTexture, m_obRect, m_bRotated, m_obOffset, m_obOriginalSize);
    } else {
        f->initWithTextureFilename(m_strTextureFilename.c_str(), m_obRect, m_bRotated, m_obOffset, m_obOriginalSize);
    }
    return f;
}

NS_CC_END
