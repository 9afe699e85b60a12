/*
 * Draws a string as a row of fixed-size cells cut from a character-map texture, one cell per byte.
 * initWithString retains the map texture and stores the cell size and first mapped character, then
 * setString stores the text and sizes the node to byte count times cell width. draw maps each byte
 * to a cell, counting along rows, and sends one textured quad per byte to the current renderer.
 */
#include "CCLabelAtlas.h"

#include "CCRenderer.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"

NS_CC_BEGIN

CCLabelAtlas::CCLabelAtlas() : m_pTexture(NULL), m_uItemWidth(0), m_uItemHeight(0), m_uMapStartChar(0) {}

CCLabelAtlas::~CCLabelAtlas() { CC_SAFE_RELEASE(m_pTexture); }

CCLabelAtlas* CCLabelAtlas::create(const char* text, const char* charMapFile, unsigned int itemWidth,
                                   unsigned int itemHeight, unsigned int startCharMap) {
    CCLabelAtlas* l = new CCLabelAtlas();
    if (l->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap)) {
        l->autorelease();
        return l;
    }
    delete l;
    return NULL;
}

bool CCLabelAtlas::initWithString(const char* text, const char* charMapFile, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap) {
    // A zero cell size is refused here because draw divides the texture size by it.
    if (!CCNode::init() || !charMapFile || itemWidth == 0 || itemHeight == 0) return false;
    CCTexture2D* tex = CCTextureCache::sharedTextureCache()->addImage(charMapFile);
    CC_SAFE_RETAIN(tex);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = tex;
    m_uItemWidth = itemWidth;
    m_uItemHeight = itemHeight;
    m_uMapStartChar = startCharMap;
    setString(text ? text : "");
    return true;
}

void CCLabelAtlas::setString(const char* text) {
    m_sString = text ? text : "";
    setContentSize(CCSize((float)(m_sString.size() * m_uItemWidth), (float)m_uItemHeight));
}

void CCLabelAtlas::draw() {
    CCRenderer* r = CCRenderer::current();
    if (!r || !m_pTexture || m_sString.empty()) return;
    const CCSize& ts = m_pTexture->getContentSize();
    if (ts.width < m_uItemWidth || ts.height < m_uItemHeight) return;
    // Example: a 160x48 map with 16x24 cells gives 10 columns and 2 rows, so 20 characters can be
    // mapped.
    unsigned int columns = (unsigned int)ts.width / m_uItemWidth;
    unsigned int rows = (unsigned int)ts.height / m_uItemHeight;
    ccColor4B c = ccc4(m_tColor.r, m_tColor.g, m_tColor.b, m_cOpacity);
    float w = (float)m_uItemWidth, h = (float)m_uItemHeight;
    for (size_t i = 0; i < m_sString.size(); ++i) {
        // With a start char of '0' (48), the byte '5' (53) gives index 5; the unsigned char cast
        // keeps bytes above 127 positive.
        int index = (int)(unsigned char)m_sString[i] - (int)m_uMapStartChar;
        if (index < 0 || (unsigned int)index >= columns * rows) continue;  // no cell: leave a gap
        float cx = (float)((unsigned int)index % columns) * w;
        float cy = (float)((unsigned int)index / columns) * h;
        float left = cx / ts.width, right = (cx + w) / ts.width;
        // Row 0 starts at v 0, and the quad's lower edge (y 0) takes the cell's bottom texels, so
        // glyphs stay upright.
        float top = cy / ts.height, bottom = (cy + h) / ts.height;
        float x0 = (float)i * w, x1 = x0 + w;
        const float pos[8] = {x0, 0, x1, 0, x0, h, x1, h};
        const float uv[8] = {left, bottom, right, bottom, left, top, right, top};
        r->drawTexturedQuad(m_pTexture, getDrawTransform(), pos, uv, c);
    }
}

NS_CC_END
