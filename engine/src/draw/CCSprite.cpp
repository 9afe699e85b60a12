/*
 * CCSprite draws a rectangle cut from a texture as one textured quad, which may be trimmed, stored
 * rotated in its sheet, and flipped. Every factory goes through makeSprite, and every init path
 * ends in setTextureRect. That call stores the rect and works out where the trimmed picture sits
 * inside the untrimmed content box. setDisplayFrame and the flip setters change the inputs and
 * call setTextureRect again. getQuad turns rect, offset, rotation and flips into vertex and
 * texture coordinates, and draw hands them to the current renderer.
 */
#include "CCSprite.h"

#include <utility>

#include "CCRenderer.h"
#include "CCSpriteFrame.h"
#include "CCSpriteFrameCache.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"

NS_CC_BEGIN

CCSprite::CCSprite()
    : m_pTexture(NULL),
      m_pDisplayFrame(NULL),
      m_bRectRotated(false),
      m_bFlipX(false),
      m_bFlipY(false),
      m_bAdditive(false) {}

// Releases the single reference each pointer holds, taken in initWithTexture, setTexture or
// setDisplayFrame.
CCSprite::~CCSprite() {
    CC_SAFE_RELEASE(m_pTexture);
    CC_SAFE_RELEASE(m_pDisplayFrame);
}

namespace {
// On success the caller gets an autoreleased sprite; on failure the sprite is deleted and NULL is
// returned, so every create caller must check for NULL.
template <typename Init>
CCSprite* makeSprite(Init init) {
    CCSprite* s = new CCSprite();
    if (init(s)) {
        s->autorelease();
        return s;
    }
    delete s;
    return NULL;
}
}  // namespace

CCSprite* CCSprite::create() {
    return makeSprite([](CCSprite* s) { return s->init(); });
}
CCSprite* CCSprite::create(const char* file) {
    // The lambda runs inside makeSprite, so capturing file by reference only needs file to live
    // for this call.
    return makeSprite([&](CCSprite* s) { return s->initWithFile(file); });
}
CCSprite* CCSprite::create(const char* file, const CCRect& rect) {
    return makeSprite([&](CCSprite* s) { return s->initWithFile(file, rect); });
}
CCSprite* CCSprite::createWithTexture(CCTexture2D* texture) {
    return makeSprite([&](CCSprite* s) { return s->initWithTexture(texture); });
}
CCSprite* CCSprite::createWithTexture(CCTexture2D* texture, const CCRect& rect) {
    return makeSprite([&](CCSprite* s) { return s->initWithTexture(texture, rect); });
}
CCSprite* CCSprite::createWithSpriteFrame(CCSpriteFrame* frame) {
    return makeSprite([&](CCSprite* s) { return s->initWithSpriteFrame(frame); });
}
CCSprite* CCSprite::createWithSpriteFrameName(const char* name) {
    return makeSprite([&](CCSprite* s) { return s->initWithSpriteFrameName(name); });
}

// Gives a sprite with no texture and a zero rect; getQuad refuses it, so draw does nothing until a
// texture is set.
bool CCSprite::init() { return initWithTexture(NULL, CCRectZero); }

bool CCSprite::initWithTexture(CCTexture2D* texture) {
    CCRect rect;
    // With a texture, the rect covers the whole texture, e.g. a 64x32 texture gives a 64x32 rect.
    if (texture) rect.size = texture->getContentSize();
    return initWithTexture(texture, rect);
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect) {
    return initWithTexture(texture, rect, false);
}

// Flips and offset are reset before setTextureRect, because it reads them. Retain comes before
// release so re-initialising with the texture already held never frees it.
bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated) {
    if (!CCNode::init()) return false;
    setAnchorPoint(ccp(0.5f, 0.5f));
    m_bFlipX = m_bFlipY = false;
    m_obUnflippedOffsetPositionFromCenter = CCPointZero;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool CCSprite::initWithFile(const char* file) {
    if (!file) return false;
    // A NULL texture from the cache still reaches initWithTexture, which then builds an empty
    // sprite.
    CCTexture2D* tex = CCTextureCache::sharedTextureCache()->addImage(file);
    return initWithTexture(tex);
}

bool CCSprite::initWithFile(const char* file, const CCRect& rect) {
    if (!file) return false;
    CCTexture2D* tex = CCTextureCache::sharedTextureCache()->addImage(file);
    return initWithTexture(tex, rect);
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* frame) {
    // A missing frame gives an empty sprite rather than a failure.
    if (!frame) return init();
    if (!initWithTexture(frame->getTexture(), frame->getRect())) return false;
    // initWithTexture zeroed the offset; this applies the frame's offset, rotation and original
    // size.
    setDisplayFrame(frame);
    return true;
}

bool CCSprite::initWithSpriteFrameName(const char* name) {
    CCSpriteFrame* frame = name ? CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name) : NULL;
    // An unknown frame (logged by the cache) leaves a valid empty sprite.
    return initWithSpriteFrame(frame);
}

void CCSprite::setTexture(CCTexture2D* texture) {
    if (texture == m_pTexture) return;
    // Only a sprite with no texture and a zero rect gets a rect matching the new texture;
    // otherwise the old rect is kept.
    bool wasEmpty = m_pTexture == NULL && m_obRect.size.width == 0 && m_obRect.size.height == 0;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
    if (wasEmpty && texture) {
        CCRect r;
        r.size = texture->getContentSize();
        setTextureRect(r);
    }
}

void CCSprite::setTextureRect(const CCRect& rect) { setTextureRect(rect, false, rect.size); }

// Example: untrimmed 100x80, rect 60x40, offset (5,-3) gives offset position (25,17); with flipX
// set, x becomes -5+20=15.
void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize) {
    m_bRectRotated = rotated;
    m_obRect = rect;
    setContentSize(untrimmedSize);
    // The trimmed rectangle sits at the centre of the untrimmed box, moved by the offset.
    CCPoint rel = m_obUnflippedOffsetPositionFromCenter;
    if (m_bFlipX) rel.x = -rel.x;
    if (m_bFlipY) rel.y = -rel.y;
    m_obOffsetPosition.x = rel.x + (untrimmedSize.width - rect.size.width) / 2;
    m_obOffsetPosition.y = rel.y + (untrimmedSize.height - rect.size.height) / 2;
}

void CCSprite::setFlipX(bool flip) {
    if (flip == m_bFlipX) return;
    m_bFlipX = flip;
    // This only mirrors the offset; getQuad swaps the texture corners. Passing the content size
    // keeps the untrimmed size.
    setTextureRect(m_obRect, m_bRectRotated, getContentSize());
}

void CCSprite::setFlipY(bool flip) {
    if (flip == m_bFlipY) return;
    m_bFlipY = flip;
    setTextureRect(m_obRect, m_bRectRotated, getContentSize());
}

void CCSprite::setDisplayFrame(CCSpriteFrame* frame) {
    if (!frame) return;
    // Set before setTextureRect, which reads this offset.
    m_obUnflippedOffsetPositionFromCenter = frame->getOffset();
    CCTexture2D* tex = frame->getTexture();
    if (tex != m_pTexture) {
        CC_SAFE_RETAIN(tex);
        CC_SAFE_RELEASE(m_pTexture);
        m_pTexture = tex;
    }
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    if (frame != m_pDisplayFrame) {
        frame->retain();
        CC_SAFE_RELEASE(m_pDisplayFrame);
        m_pDisplayFrame = frame;
    }
}

CCSpriteFrame* CCSprite::displayFrame() {
    // Returns the stored frame only while texture and rect still match it; otherwise it builds a
    // frame from the current state.
    if (m_pDisplayFrame && m_pDisplayFrame->getTexture() == m_pTexture && m_pDisplayFrame->getRect().equals(m_obRect)) {
        return m_pDisplayFrame;
    }
    return CCSpriteFrame::createWithTexture(m_pTexture, m_obRect, m_bRectRotated,
                                            m_obUnflippedOffsetPositionFromCenter, getContentSize());
}

bool CCSprite::isFrameDisplayed(CCSpriteFrame* frame) {
    if (!frame) return false;
    return frame->getTexture() == m_pTexture && frame->getRect().equals(m_obRect);
}

bool CCSprite::getQuad(float pos[8], float uv[8]) const {
    if (!m_pTexture) return false;
    const CCSize& ts = m_pTexture->getContentSize();
    // Zero-size textures or rects are refused, which also keeps the divisions below off zero.
    if (ts.width <= 0 || ts.height <= 0 || m_obRect.size.width <= 0 || m_obRect.size.height <= 0) return false;
    float x0 = m_obOffsetPosition.x, y0 = m_obOffsetPosition.y;
    float x1 = x0 + m_obRect.size.width, y1 = y0 + m_obRect.size.height;
    const float p[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
    float t[8];
    if (m_bRectRotated) {
        // Stored turned 90 degrees clockwise: the picture's left edge is the sheet's top.
        float left = m_obRect.origin.x / ts.width;
        // Rotated, the sheet area is the rect's size turned: 30x50 at (10,20) spans x 10..60 and y
        // 20..50.
        float right = (m_obRect.origin.x + m_obRect.size.height) / ts.width;
        float top = m_obRect.origin.y / ts.height;
        float bottom = (m_obRect.origin.y + m_obRect.size.width) / ts.height;
        // Each vertex takes the sheet corner that lands there after the turn, e.g. bottom-left
        // gets (left, top).
        const float r[8] = {left, top, left, bottom, right, top, right, bottom};
        std::copy(r, r + 8, t);
    } else {
        float left = m_obRect.origin.x / ts.width;
        float right = (m_obRect.origin.x + m_obRect.size.width) / ts.width;
        float top = m_obRect.origin.y / ts.height;
        float bottom = (m_obRect.origin.y + m_obRect.size.height) / ts.height;
        // Sheet y grows downward, so the bottom vertices take the larger v.
        const float r[8] = {left, bottom, right, bottom, left, top, right, top};
        std::copy(r, r + 8, t);
    }
    // Corners: 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right.
    auto swapCorner = [&t](int a, int b) {
        std::swap(t[a * 2], t[b * 2]);
        std::swap(t[a * 2 + 1], t[b * 2 + 1]);
    };
    // Swapping texture corners mirrors the picture while the vertices stay put.
    if (m_bFlipX) {
        swapCorner(0, 1);
        swapCorner(2, 3);
    }
    if (m_bFlipY) {
        swapCorner(0, 2);
        swapCorner(1, 3);
    }
    std::copy(p, p + 8, pos);
    std::copy(t, t + 8, uv);
    return true;
}

void CCSprite::draw() {
    CCRenderer* r = CCRenderer::current();
    if (!r || !m_pTexture) return;
    float pos[8], uv[8];
    if (!getQuad(pos, uv)) return;
    // Node opacity becomes the alpha of the vertex colour.
    ccColor4B c = ccc4(m_tColor.r, m_tColor.g, m_tColor.b, m_cOpacity);
    // m_bAdditive is passed through to the renderer unchanged.
    r->drawTexturedQuad(m_pTexture, getDrawTransform(), pos, uv, c, m_bAdditive);
}

NS_CC_END
