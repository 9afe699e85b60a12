/*
 * Shows part of a sprite as a progress bar. The retained sprite supplies the quad, texture, colour
 * and blend mode. draw clips that quad to a box grown out from the midpoint in proportion to the
 * percentage, and interpolates texture coordinates to match. Colour and opacity set on the timer
 * are forwarded to the sprite, which is where draw reads them.
 */
#include "CCProgressTimer.h"

#include <algorithm>

#include "CCRenderer.h"
#include "CCSprite.h"
#include "CCTexture2D.h"

NS_CC_BEGIN

CCProgressTimer::CCProgressTimer()
    : m_pSprite(NULL),
      m_eType(kCCProgressTimerTypeRadial),
      m_fPercentage(0),
      m_tMidpoint(0.5f, 0.5f),
      m_tBarChangeRate(1, 1),
      m_bReverseDirection(false) {}

CCProgressTimer::~CCProgressTimer() { CC_SAFE_RELEASE(m_pSprite); }

CCProgressTimer* CCProgressTimer::create(CCSprite* sprite) {
    CCProgressTimer* p = new CCProgressTimer();
    if (p->initWithSprite(sprite)) {
        p->autorelease();
        return p;
    }
    delete p;
    return NULL;
}

bool CCProgressTimer::initWithSprite(CCSprite* sprite) {
    if (!CCNode::init()) return false;
    setAnchorPoint(ccp(0.5f, 0.5f));
    setSprite(sprite);
    m_fPercentage = 0;
    m_eType = kCCProgressTimerTypeRadial;
    m_tMidpoint = ccp(0.5f, 0.5f);
    m_tBarChangeRate = ccp(1, 1);
    return true;
}

void CCProgressTimer::setSprite(CCSprite* sprite) {
    if (sprite == m_pSprite) return;
    // Retaining the new sprite before releasing the old keeps a shared sprite alive across the
    // swap.
    CC_SAFE_RETAIN(sprite);
    CC_SAFE_RELEASE(m_pSprite);
    m_pSprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : CCSizeZero);
}

void CCProgressTimer::setPercentage(float percentage) {
    // Clamped to 0..100: 150 becomes 100 and -5 becomes 0.
    m_fPercentage = std::min(100.0f, std::max(0.0f, percentage));
}

void CCProgressTimer::setMidpoint(const CCPoint& midpoint) {
    m_tMidpoint = ccp(std::min(1.0f, std::max(0.0f, midpoint.x)), std::min(1.0f, std::max(0.0f, midpoint.y)));
}

void CCProgressTimer::setColor(const ccColor3B& color) {
    CCNode::setColor(color);
    if (m_pSprite) m_pSprite->setColor(color);
}

const ccColor3B& CCProgressTimer::getColor() const { return m_pSprite ? m_pSprite->getColor() : CCNode::getColor(); }

void CCProgressTimer::setOpacity(GLubyte opacity) {
    CCNode::setOpacity(opacity);
    if (m_pSprite) m_pSprite->setOpacity(opacity);
}

GLubyte CCProgressTimer::getOpacity() const { return m_pSprite ? m_pSprite->getOpacity() : CCNode::getOpacity(); }

void CCProgressTimer::getVisibleFraction(CCPoint* minCorner, CCPoint* maxCorner) const {
    float alpha = m_fPercentage / 100.0f;
    // Reversed, 30 percent shows 70 percent of the extent.
    if (m_bReverseDirection) alpha = 1.0f - alpha;
    // Along an axis with change rate 1 the shown extent is alpha; with rate 0 it is whole.
    CCPoint half((1 - m_tBarChangeRate.x) * 0.5f + alpha * m_tBarChangeRate.x * 0.5f,
                 (1 - m_tBarChangeRate.y) * 0.5f + alpha * m_tBarChangeRate.y * 0.5f);
    // Example: midpoint (0, 0.5), rate (1, 0), 40 percent gives half (0.2, 0.5), lo (-0.2, 0) and
    // hi (0.2, 1); the shift below makes x run 0 to 0.4, so the bar grows from the left edge.
    CCPoint lo = m_tMidpoint - half, hi = m_tMidpoint + half;
    // A box past one edge is shifted back inside rather than shrunk, so its extent stays alpha
    // times the rate.
    if (lo.x < 0) { hi.x -= lo.x; lo.x = 0; }
    if (hi.x > 1) { lo.x -= hi.x - 1; hi.x = 1; }
    if (lo.y < 0) { hi.y -= lo.y; lo.y = 0; }
    if (hi.y > 1) { lo.y -= hi.y - 1; hi.y = 1; }
    *minCorner = lo;
    *maxCorner = hi;
}

void CCProgressTimer::draw() {
    CCRenderer* r = CCRenderer::current();
    // Zero percent draws nothing, and so does a missing sprite or renderer.
    if (!r || !m_pSprite || m_fPercentage <= 0) return;
    float pos[8], uv[8];
    if (!m_pSprite->getQuad(pos, uv)) return;
    CCPoint lo, hi;
    getVisibleFraction(&lo, &hi);
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    // Fractions are of the sprite's content box; the quad may be a trimmed part of it.
    const CCSize& cs = m_pSprite->getContentSize();
    // Corners run bottom-left, bottom-right, top-left, top-right, as p below uses, so pos[0],
    // pos[2], pos[1] and pos[5] are the quad's left, right, bottom and top.
    float bx0 = std::max(pos[0], lo.x * cs.width), bx1 = std::min(pos[2], hi.x * cs.width);
    float by0 = std::max(pos[1], lo.y * cs.height), by1 = std::min(pos[5], hi.y * cs.height);
    if (bx1 <= bx0 || by1 <= by0) return;
    float qw = pos[2] - pos[0], qh = pos[5] - pos[1];
    // Texture coordinates at a point of the quad (the mapping is affine).
    auto uvAt = [&](float x, float y, float* u, float* v) {
        // fx and fy run 0 to 1 across the quad; qw and qh are positive here because the non-empty
        // clipped box lies inside the quad.
        float fx = (x - pos[0]) / qw, fy = (y - pos[1]) / qh;
        *u = uv[0] + (uv[2] - uv[0]) * fx + (uv[4] - uv[0]) * fy;
        *v = uv[1] + (uv[3] - uv[1]) * fx + (uv[5] - uv[1]) * fy;
    };
    float p[8] = {bx0, by0, bx1, by0, bx0, by1, bx1, by1};
    float t[8];
    // Since u and v are interpolated along both edges, sheet frames stored turned, where u changes
    // with y, still map correctly.
    for (int i = 0; i < 4; ++i) uvAt(p[i * 2], p[i * 2 + 1], &t[i * 2], &t[i * 2 + 1]);
    const ccColor3B& c = m_pSprite->getColor();
    ccColor4B color = ccc4(c.r, c.g, c.b, m_pSprite->getOpacity());
    r->drawTexturedQuad(m_pSprite->getTexture(), getDrawTransform(), p, t, color, m_pSprite->isAdditiveBlend());
}

NS_CC_END
