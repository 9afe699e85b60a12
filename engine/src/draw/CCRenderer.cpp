#include "CCRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <tuple>
#include <vector>

#include "CCCommon.h"
#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCScene.h"
#include "CCTexture2D.h"

NS_CC_BEGIN

namespace {
CCRenderer* s_current = nullptr;
unsigned long s_generation = 1;

void drawHook(CCScene* scene) {
    if (s_current) s_current->drawScene(scene);
}

bool ensureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    // Headless drawing needs no display: fall back to the offscreen video driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}
}  // namespace

// Copies of texture rectangles made by the renderer: turned (and flipped) ones, and
// pre-scaled ones. Keyed by the texture upload, so a texture freed and another made at
// the same address never finds a stale copy. Least recently drawn copies go first.
namespace {
struct CopyKey {
    unsigned long upload;
    int sx, sy, sw, sh;  // source rectangle in texture pixels
    int w, h;            // size before the turn
    int angle;           // whole degrees, 0..359
    bool flip;           // mirrored left to right before the turn
    bool operator<(const CopyKey& o) const {
        return std::tie(upload, sx, sy, sw, sh, w, h, angle, flip) <
               std::tie(o.upload, o.sx, o.sy, o.sw, o.sh, o.w, o.h, o.angle, o.flip);
    }
};

// The copy's pixels as a surface (blitted straight onto an offscreen canvas, run-length
// coded when it has transparent parts, so clear pixels cost nothing and opaque runs are
// plain copies), and as a renderer texture made when first needed (window drawing, or a
// tint or fade, which run-length coding does not take).
struct CopyEntry {
    SDL_Surface* surface;
    SDL_Texture* texture;
    int w, h;
    bool opaque;
    unsigned long frame;  // last drawn in
    std::list<CopyKey>::iterator lru;
};

class CopyCache {
public:
    CopyCache(size_t maxCount, size_t maxBytes) : m_maxCount(maxCount), m_maxBytes(maxBytes), m_bytes(0) {}
    ~CopyCache() { clear(); }

    CopyEntry* find(const CopyKey& key, unsigned long frame) {
        std::map<CopyKey, CopyEntry>::iterator it = m_entries.find(key);
        if (it == m_entries.end()) return nullptr;
        m_lru.splice(m_lru.begin(), m_lru, it->second.lru);
        it->second.frame = frame;
        return &it->second;
    }
    // False when a copy of `bytes` would push out one drawn in this same frame: a frame
    // with more copies than the cache holds would otherwise remake them all every frame.
    // The copies that do not fit are drawn without being kept.
    bool hasRoomFor(size_t bytes, unsigned long frame) const {
        if (m_entries.size() < m_maxCount && m_bytes + bytes <= m_maxBytes) return true;
        return !m_lru.empty() && m_entries.find(m_lru.back())->second.frame != frame;
    }
    // Takes the surface; makes room by dropping the least recently drawn copies.
    CopyEntry* insert(const CopyKey& key, SDL_Surface* surface, bool opaque, unsigned long frame) {
        int w = surface->w, h = surface->h;
        size_t bytes = (size_t)w * h * 4;
        while (!m_lru.empty() && (m_entries.size() >= m_maxCount || m_bytes + bytes > m_maxBytes)) {
            erase(m_entries.find(m_lru.back()));
        }
        m_lru.push_front(key);
        SDL_SetSurfaceBlendMode(surface, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (!opaque) SDL_SetSurfaceRLE(surface, 1);
        CopyEntry e = {surface, nullptr, w, h, opaque, frame, m_lru.begin()};
        m_bytes += bytes;
        return &(m_entries[key] = e);
    }
    void forget(unsigned long upload) {
        for (std::map<CopyKey, CopyEntry>::iterator it = m_entries.begin(); it != m_entries.end();) {
            std::map<CopyKey, CopyEntry>::iterator next = std::next(it);
            if (it->first.upload == upload) erase(it);
            it = next;
        }
    }
    void clear() {
        while (!m_entries.empty()) erase(m_entries.begin());
    }
    size_t count() const { return m_entries.size(); }
    size_t bytes() const { return m_bytes; }

private:
    void erase(std::map<CopyKey, CopyEntry>::iterator it) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        SDL_FreeSurface(it->second.surface);
        m_bytes -= (size_t)it->second.w * it->second.h * 4;
        m_lru.erase(it->second.lru);
        m_entries.erase(it);
    }
    size_t m_maxCount, m_maxBytes, m_bytes;
    std::map<CopyKey, CopyEntry> m_entries;
    std::list<CopyKey> m_lru;
};

// Pixels of a rectangle of an RGBA32 streaming texture (the software renderer hands
// them out without a copy); unlocked when it goes out of scope.
class LockedPixels {
public:
    LockedPixels(SDL_Texture* texture, const SDL_Rect& rect) : m_texture(nullptr), m_pixels(nullptr), m_pitch(0) {
        Uint32 format = 0;
        int access = 0;
        if (SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) != 0) return;
        if (format != SDL_PIXELFORMAT_RGBA32 || access != SDL_TEXTUREACCESS_STREAMING) return;
        if (SDL_LockTexture(texture, &rect, &m_pixels, &m_pitch) != 0) return;
        m_texture = texture;
    }
    ~LockedPixels() {
        if (m_texture) SDL_UnlockTexture(m_texture);
    }
    bool ok() const { return m_texture != nullptr; }
    const Uint8* row(int y) const { return static_cast<const Uint8*>(m_pixels) + (size_t)y * m_pitch; }
    void* pixels() const { return m_pixels; }
    int pitch() const { return m_pitch; }

private:
    SDL_Texture* m_texture;
    void* m_pixels;
    int m_pitch;
};

SDL_Texture* uploadPixels(SDL_Renderer* renderer, int w, int h, const void* pixels, int pitch) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (t && SDL_UpdateTexture(t, nullptr, pixels, pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    return t;
}

// The renderer texture of a cached copy, made on first use.
SDL_Texture* entryTexture(SDL_Renderer* renderer, CopyEntry* e) {
    if (e->texture) return e->texture;
    if (SDL_LockSurface(e->surface) != 0) return nullptr;  // undoes the run-length coding meanwhile
    e->texture = uploadPixels(renderer, e->w, e->h, e->surface->pixels, e->surface->pitch);
    SDL_UnlockSurface(e->surface);
    return e->texture;
}

void turnVectors(int angle, double* c, double* s) {
    switch (angle) {  // exact for the quarter turns
        case 0: *c = 1; *s = 0; return;
        case 90: *c = 0; *s = 1; return;
        case 180: *c = -1; *s = 0; return;
        case 270: *c = 0; *s = -1; return;
        default: break;
    }
    double rad = angle * M_PI / 180.0;
    *c = std::cos(rad);
    *s = std::sin(rad);
}

// The source rectangle scaled to w x h, mirrored left to right when `flip`, then turned
// `angle` degrees clockwise about its centre, in the smallest box that holds it (centred
// on the rectangle's centre; transparent outside). Nearest texel at each pixel centre.
SDL_Surface* makeTurnedCopy(SDL_Texture* source, const CopyKey& key, bool* outOpaque) {
    SDL_Rect src = {key.sx, key.sy, key.sw, key.sh};
    LockedPixels in(source, src);
    if (!in.ok()) return nullptr;
    double c, s;
    turnVectors(key.angle, &c, &s);
    int bw = std::max(1, (int)std::ceil(key.w * std::fabs(c) + key.h * std::fabs(s) - 1e-6));
    int bh = std::max(1, (int)std::ceil(key.w * std::fabs(s) + key.h * std::fabs(c) - 1e-6));
    // Screen directions of the picture's x axis (mirrored when flipped) and y axis (down).
    double ixx = key.flip ? -c : c, ixy = key.flip ? -s : s;
    double iyx = -s, iyy = c;
    double kx = (double)key.sw / key.w, ky = (double)key.sh / key.h;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, bw, bh, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    SDL_memset(out->pixels, 0, (size_t)out->pitch * bh);
    bool opaque = true;
    for (int j = 0; j < bh; ++j) {
        double dy = j + 0.5 - bh / 2.0;
        for (int i = 0; i < bw; ++i) {
            double dx = i + 0.5 - bw / 2.0;
            double tx = (dx * ixx + dy * ixy + key.w / 2.0) * kx;
            double ty = (dx * iyx + dy * iyy + key.h / 2.0) * ky;
            if (tx < 0 || ty < 0 || tx >= key.sw || ty >= key.sh) {
                opaque = false;
                continue;
            }
            const Uint8* p = in.row((int)ty) + (int)tx * 4;
            if (p[3] != 255) opaque = false;
            std::memcpy(static_cast<Uint8*>(out->pixels) + (size_t)j * out->pitch + i * 4, p, 4);
        }
    }
    *outOpaque = opaque;
    return out;
}

// The source rectangle stretched to w x h by SDL's own scaler, the one the software
// renderer uses for a scaled copy, so the picture is the same.
SDL_Surface* makeScaledCopy(SDL_Texture* source, const CopyKey& key) {
    SDL_Rect src = {key.sx, key.sy, key.sw, key.sh};
    LockedPixels in(source, src);
    if (!in.ok()) return nullptr;
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(in.pixels(), key.sw, key.sh, 32, in.pitch(), SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, key.w, key.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (from && to) {
        SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
        if (SDL_BlitScaled(from, nullptr, to, nullptr) != 0) {
            SDL_FreeSurface(to);
            to = nullptr;
        }
    }
    if (from) SDL_FreeSurface(from);
    return to;
}

// A pixel value within this is converted to int; nothing drawn comes near it.
const float kMaxPixel = 1.0e8f;

// v within 1/1000 of a whole number of pixels (finite and within kMaxPixel): that number.
bool nearWhole(float v, int* out) {
    if (!(std::fabs(v) <= kMaxPixel)) return false;  // not finite (NaN fails every comparison), or huge
    float r = std::round(v);
    if (std::fabs(v - r) > 1e-3f) return false;
    *out = (int)r;
    return true;
}

// A pixel value as an int: clamped to kMaxPixel, 0 when it is not a number.
int pixelInt(float v) {
    if (std::isnan(v)) return 0;
    return (int)std::max(-kMaxPixel, std::min(kMaxPixel, v));
}

bool allFinite(const float* v, int n) {
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(v[i])) return false;
    }
    return true;
}
}  // namespace

struct CCRenderer::Caches {
    Caches() : turned(kTurnedCopyMaxCount, kTurnedCopyMaxBytes), scaled(kScaledCopyMaxCount, (size_t)-1) {}
    CopyCache turned;
    CopyCache scaled;
};

CCRenderer::CCRenderer()
    : m_renderer(nullptr),
      m_window(nullptr),
      m_surface(nullptr),
      m_scale(1.0f),
      m_outputW(0),
      m_outputH(0),
      m_viewX(0),
      m_viewY(0),
      m_viewW(0),
      m_viewH(0),
      m_designW(1920),
      m_designH(1280),
      m_drawCalls(0),
      m_software(false),
      m_drawPath(kDrawPathCached),
      m_clearPending(false),
      m_skippedClear(false),
      m_frame(0),
      m_caches(new Caches()) {}

CCRenderer::~CCRenderer() {
    delete m_caches;  // its textures go before their renderer
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

CCRenderer* CCRenderer::current() { return s_current; }
unsigned long CCRenderer::currentGeneration() { return s_current ? s_generation : 0; }
bool CCRenderer::isCurrentGeneration(unsigned long generation) { return s_current && generation == s_generation; }

bool CCRenderer::initHeadless(float scale) {
    shutdown();
    if (scale <= 0) scale = 1.0f;
    // Surfaces and the software renderer work without the video subsystem, but image
    // loading and pixel formats are happier with SDL initialised.
    SDL_SetMainReady();
    CCSize design = CCEGLView::sharedOpenGLView()->getDesignResolutionSize();
    if (design.width <= 0 || design.height <= 0) design = CCSize(1920, 1280);
    int w = (int)std::lround(design.width * scale), h = (int)std::lround(design.height * scale);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        CCLog("CCRenderer: cannot create a %dx%d offscreen surface: %s", w, h, SDL_GetError());
        return false;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        CCLog("CCRenderer: cannot create the software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    CCRenderer* cr = new CCRenderer();
    cr->m_renderer = r;
    cr->m_surface = surface;
    cr->m_designW = design.width;
    cr->m_designH = design.height;
    install(cr);
    return true;
}

void CCRenderer::install(CCRenderer* cr) {
    SDL_RendererInfo info;
    cr->m_software = SDL_GetRendererInfo(cr->m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    ++s_generation;
    s_current = cr;
    cr->updateViewport();
    CCDirector::sharedDirector()->setDrawHook(drawHook);
}

bool CCRenderer::initWithWindow(SDL_Window* window) {
    shutdown();
    if (!window || !ensureVideo()) return false;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        CCLog("CCRenderer: cannot create a renderer for the window: %s", SDL_GetError());
        return false;
    }
    CCRenderer* cr = new CCRenderer();
    cr->m_renderer = r;
    cr->m_window = window;
    CCSize design = CCEGLView::sharedOpenGLView()->getDesignResolutionSize();
    if (design.width > 0 && design.height > 0) {
        cr->m_designW = design.width;
        cr->m_designH = design.height;
    }
    install(cr);
    return true;
}

void CCRenderer::shutdown() {
    if (!s_current) return;
    CCDirector::sharedDirector()->setDrawHook(nullptr);
    CCRenderer* cr = s_current;
    s_current = nullptr;
    ++s_generation;
    delete cr;
}

void CCRenderer::updateViewport() {
    if (m_surface) {
        m_outputW = m_surface->w;
        m_outputH = m_surface->h;
    } else {
        SDL_GetRendererOutputSize(m_renderer, &m_outputW, &m_outputH);
    }
    // Show-all: uniform scale to fit, centred.
    float sx = m_outputW / m_designW, sy = m_outputH / m_designH;
    m_scale = std::min(sx, sy);
    m_viewW = (int)std::lround(m_designW * m_scale);
    m_viewH = (int)std::lround(m_designH * m_scale);
    m_viewX = (m_outputW - m_viewW) / 2;
    m_viewY = (m_outputH - m_viewH) / 2;
}

void CCRenderer::setDrawPath(DrawPath path) { m_drawPath = path; }

size_t CCRenderer::getTurnedCopyCount() const { return m_caches->turned.count(); }
size_t CCRenderer::getScaledCopyCount() const { return m_caches->scaled.count(); }
size_t CCRenderer::getCachedCopyBytes() const { return m_caches->turned.bytes() + m_caches->scaled.bytes(); }

void CCRenderer::forgetTexture(unsigned long uploadId) {
    m_caches->turned.forget(uploadId);
    m_caches->scaled.forget(uploadId);
}

void CCRenderer::worldToPixel(float x, float y, float* px, float* py) const {
    *px = x * m_scale;
    *py = (m_designH - y) * m_scale;
}

void CCRenderer::applyClip() {
    if (m_clipStack.empty()) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    const CCRect& c = m_clipStack.back();
    SDL_Rect r = {pixelInt(c.origin.x), pixelInt(c.origin.y), pixelInt(c.size.width), pixelInt(c.size.height)};
    if (r.w <= 0 || r.h <= 0) {
        // An empty clip: SDL treats a zero rectangle as "no clipping", so use an
        // off-canvas pixel instead.
        r.x = -10;
        r.y = -10;
        r.w = 1;
        r.h = 1;
    }
    SDL_RenderSetClipRect(m_renderer, &r);
}

void CCRenderer::pushClipRect(const CCRect& worldRect) {
    CCRenderer* cr = s_current;
    if (!cr) return;
    float x0, y0, x1, y1;
    cr->worldToPixel(worldRect.getMinX(), worldRect.getMaxY(), &x0, &y0);
    cr->worldToPixel(worldRect.getMaxX(), worldRect.getMinY(), &x1, &y1);
    float left = std::floor(std::min(x0, x1)), top = std::floor(std::min(y0, y1));
    float right = std::ceil(std::max(x0, x1)), bottom = std::ceil(std::max(y0, y1));
    if (!cr->m_clipStack.empty()) {
        const CCRect& p = cr->m_clipStack.back();
        left = std::max(left, p.getMinX());
        top = std::max(top, p.getMinY());
        right = std::min(right, p.getMaxX());
        bottom = std::min(bottom, p.getMaxY());
    }
    cr->m_clipStack.push_back(CCRect(left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)));
    cr->applyClip();
}

void CCRenderer::popClipRect() {
    CCRenderer* cr = s_current;
    if (!cr || cr->m_clipStack.empty()) return;
    cr->m_clipStack.pop_back();
    cr->applyClip();
}

void CCRenderer::drawScene(CCScene* scene) {
    if (!m_renderer) return;
    if (m_window) updateViewport();
    m_drawCalls = 0;
    ++m_frame;
    SDL_RenderSetViewport(m_renderer, nullptr);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    // In software every pixel cleared costs: the clear waits for the first quad, which
    // makes it needless when it paints the whole canvas opaquely.
    m_clearPending = getDrawPath() == kDrawPathCached;
    m_skippedClear = false;
    if (!m_clearPending) SDL_RenderClear(m_renderer);
    SDL_Rect vp = {m_viewX, m_viewY, m_viewW, m_viewH};
    SDL_RenderSetViewport(m_renderer, &vp);
    m_clipStack.clear();
    if (scene) scene->visit();
    if (m_clearPending) SDL_RenderClear(m_renderer);  // the clear ignores viewport and clip
    m_clearPending = false;
    m_clipStack.clear();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_RenderSetViewport(m_renderer, nullptr);
    SDL_RenderFlush(m_renderer);
    if (!m_pendingScreenshot.empty()) {
        std::string path = m_pendingScreenshot;
        m_pendingScreenshot.clear();
        saveFramePNG(path);
    }
    if (m_window) SDL_RenderPresent(m_renderer);
}

void CCRenderer::drawTexturedQuad(CCTexture2D* texture, const CCAffineTransform& t, const float pos[8],
                                  const float uv[8], const ccColor4B& color, bool additive) {
    if (!texture || color.a == 0) return;
    SDL_Texture* tex = texture->getSDLTexture(m_renderer);
    if (!tex) return;
    float px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        CCPoint w = CCPointApplyAffineTransform(CCPoint(pos[i * 2], pos[i * 2 + 1]), t);
        worldToPixel(w.x, w.y, &px[i], &py[i]);
    }
    // A quad with a corner or texture coordinate that is not a number (a damaged frame or scale)
    // has no place on the canvas: it is not drawn.
    if (!allFinite(px, 4) || !allFinite(py, 4) || !allFinite(uv, 8)) return;
    bool opaque = !additive && color.a == 255 && texture->isOpaque();
    if (m_clearPending) {
        m_clearPending = false;
        if (opaque && m_clipStack.empty() && coversCanvas(px, py)) m_skippedClear = true;
        else SDL_RenderClear(m_renderer);  // ignores viewport and clip
    }
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    if (additive) blend = SDL_BLENDMODE_ADD;
    else if (opaque) blend = SDL_BLENDMODE_NONE;  // much cheaper in software
    if (m_software && m_drawPath != kDrawPathGeometry && drawAsCopy(texture, tex, px, py, uv, color, additive, opaque)) {
        ++m_drawCalls;
        return;
    }
    SDL_Vertex v[4];
    SDL_Color c = {color.r, color.g, color.b, color.a};
    for (int i = 0; i < 4; ++i) {
        v[i].position.x = px[i];
        v[i].position.y = py[i];
        v[i].color = c;
        v[i].tex_coord.x = uv[i * 2];
        v[i].tex_coord.y = uv[i * 2 + 1];
    }
    static const int indices[6] = {0, 1, 2, 2, 1, 3};
    SDL_SetTextureBlendMode(tex, blend);
    // Geometry takes the colour from the vertices; copies may have left a modulation.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    // SDL turns an upright quad into a plain copy of the texture rectangle, which loses
    // texture coordinates turned by 90 degrees (rotated sheet frames): draw those as two
    // separate triangles.
    bool uvAxisAligned = uv[0] == uv[4] && uv[2] == uv[6] && uv[1] == uv[3] && uv[5] == uv[7];
    if (uvAxisAligned) {
        SDL_RenderGeometry(m_renderer, tex, v, 4, indices, 6);
    } else {
        SDL_RenderGeometry(m_renderer, tex, v, 4, indices, 3);
        SDL_RenderGeometry(m_renderer, tex, v, 4, indices + 3, 3);
    }
    ++m_drawCalls;
}

bool CCRenderer::coversCanvas(const float px[4], const float py[4]) const {
    // Letterbox bars outside the canvas still need the clear.
    if (m_viewX != 0 || m_viewY != 0 || m_viewW != m_outputW || m_viewH != m_outputH) return false;
    float minX = *std::min_element(px, px + 4), maxX = *std::max_element(px, px + 4);
    float minY = *std::min_element(py, py + 4), maxY = *std::max_element(py, py + 4);
    const float eps = 1e-3f;
    for (int i = 0; i < 4; ++i) {  // an upright rectangle: every corner on its bounding box
        bool onX = std::fabs(px[i] - minX) <= eps || std::fabs(px[i] - maxX) <= eps;
        bool onY = std::fabs(py[i] - minY) <= eps || std::fabs(py[i] - maxY) <= eps;
        if (!onX || !onY) return false;
    }
    return minX <= eps && minY <= eps && maxX >= m_viewW - eps && maxY >= m_viewH - eps;
}

bool CCRenderer::drawAsCopy(CCTexture2D* texture, SDL_Texture* tex, const float px[4], const float py[4],
                            const float uv[8], const ccColor4B& color, bool additive, bool opaque) {
    // Texture coordinates must be upright (a frame stored turned by 90 degrees is not).
    if (!(uv[0] == uv[4] && uv[2] == uv[6] && uv[1] == uv[3] && uv[5] == uv[7])) return false;
    float u0 = std::min(uv[0], uv[2]), u1 = std::max(uv[0], uv[2]);
    float v0 = std::min(uv[1], uv[5]), v1 = std::max(uv[1], uv[5]);
    if (!(u1 > u0 && v1 > v0)) return false;
    float texW = (float)texture->getPixelsWide(), texH = (float)texture->getPixelsHigh();
    SDL_Rect src;
    int sx1, sy1;
    if (!nearWhole(u0 * texW, &src.x) || !nearWhole(v0 * texH, &src.y) || !nearWhole(u1 * texW, &sx1) ||
        !nearWhole(v1 * texH, &sy1)) {
        return false;
    }
    src.w = sx1 - src.x;
    src.h = sy1 - src.y;
    if (src.w <= 0 || src.h <= 0) return false;
    // Output corners of the texture rectangle's top-left (A), top-right (B) and bottom-left (C).
    int a = -1, b = -1, c = -1;
    for (int i = 0; i < 4; ++i) {
        float u = uv[i * 2], v = uv[i * 2 + 1];
        if (u == u0 && v == v0) a = i;
        else if (u == u1 && v == v0) b = i;
        else if (u == u0 && v == v1) c = i;
    }
    if (a < 0 || b < 0 || c < 0) return false;
    float ax = px[b] - px[a], ay = py[b] - py[a];  // the picture's x axis on screen
    float cx = px[c] - px[a], cy = py[c] - py[a];  // its y axis (down)
    float w = std::sqrt(ax * ax + ay * ay), h = std::sqrt(cx * cx + cy * cy);
    if (w < 1e-3f || h < 1e-3f) return false;
    if (std::fabs(ax * cx + ay * cy) > 1e-3f * w * h) return false;  // skewed: not a rectangle
    // A whole size stays whole, so SDL does not rescale the picture before turning it.
    int wi = 0, hi = 0;
    bool whole = nearWhole(w, &wi) && nearWhole(h, &hi);
    if (whole) {
        w = (float)wi;
        h = (float)hi;
    }
    // A mirrored rectangle is a left-right flip followed by a turn.
    bool flip = ax * cy - ay * cx < 0;
    double angle = std::atan2(flip ? -ay : ay, flip ? -ax : ax) * 180.0 / M_PI;
    float midX = (px[0] + px[1] + px[2] + px[3]) / 4, midY = (py[0] + py[1] + py[2] + py[3]) / 4;
    SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(tex, color.a);
    SDL_BlendMode blend = additive ? SDL_BLENDMODE_ADD : opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    bool upright = !flip && std::fabs(ay) <= 1e-3f && std::fabs(cx) <= 1e-3f && ax > 0;
    bool cached = m_drawPath == kDrawPathCached && whole;
    if (upright) {
        SDL_FRect dst = {midX - w / 2, midY - h / 2, w, h};
        bool scaled = wi != src.w || hi != src.h;
        // A scaled full-screen picture (a background): stretched once, then copied. Not
        // when it is much larger than the canvas (a zoomed map), to bound the memory.
        if (cached && scaled && coversCanvas(px, py) && (double)wi * hi <= 2.0 * m_viewW * m_viewH) {
            CopyKey key = {texture->getUploadId(), src.x, src.y, src.w, src.h, wi, hi, 0, false};
            CopyEntry* e = m_caches->scaled.find(key, m_frame);
            if (!e && m_caches->scaled.hasRoomFor((size_t)wi * hi * 4, m_frame)) {
                SDL_Surface* made = makeScaledCopy(tex, key);
                if (made) e = m_caches->scaled.insert(key, made, opaque, m_frame);
            }
            if (e && drawCachedCopy(e, midX, midY, color, additive)) return true;
        }
        if (!cached || scaled || wi * hi > kTurnedCopyMaxArea) {
            SDL_SetTextureBlendMode(tex, blend);
            return SDL_RenderCopyF(m_renderer, tex, &src, &dst) == 0;
        }
    }
    if (cached && wi * hi <= kTurnedCopyMaxArea) {
        int deg = upright ? 0 : ((int)std::lround(angle) % 360 + 360) % 360;
        CopyKey key = {texture->getUploadId(), src.x, src.y, src.w, src.h, wi, hi, deg, flip};
        CopyEntry* e = m_caches->turned.find(key, m_frame);
        if (!e && m_caches->turned.hasRoomFor((size_t)wi * hi * 4, m_frame)) {
            bool copyOpaque = false;
            SDL_Surface* made = makeTurnedCopy(tex, key, &copyOpaque);
            if (made) e = m_caches->turned.insert(key, made, copyOpaque, m_frame);
        }
        if (e && drawCachedCopy(e, midX, midY, color, additive)) return true;
    }
    SDL_SetTextureBlendMode(tex, blend);
    SDL_FRect dst = {midX - w / 2, midY - h / 2, w, h};
    SDL_FPoint centre = {w / 2, h / 2};
    return SDL_RenderCopyExF(m_renderer, tex, &src, &dst, angle, &centre, flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) ==
           0;
}

bool CCRenderer::drawCachedCopy(void* entry, float midX, float midY, const ccColor4B& color, bool additive) {
    CopyEntry* e = static_cast<CopyEntry*>(entry);
    SDL_Rect d = {pixelInt(std::floor(midX - e->w / 2.0f + 0.5f)), pixelInt(std::floor(midY - e->h / 2.0f + 0.5f)), e->w,
                  e->h};
    bool plain = !additive && color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    if (plain && m_surface) {
        // Straight onto the canvas, inside the viewport and the clip rectangle.
        SDL_RenderFlush(m_renderer);
        SDL_Rect clip = {m_viewX, m_viewY, m_viewW, m_viewH};
        if (!m_clipStack.empty()) {
            const CCRect& c = m_clipStack.back();
            SDL_Rect r = {m_viewX + pixelInt(c.origin.x), m_viewY + pixelInt(c.origin.y), pixelInt(c.size.width),
                          pixelInt(c.size.height)};
            if (!SDL_IntersectRect(&clip, &r, &clip)) return true;  // nothing shows
        }
        d.x += m_viewX;
        d.y += m_viewY;
        SDL_Rect saved;
        SDL_GetClipRect(m_surface, &saved);
        SDL_SetClipRect(m_surface, &clip);
        int rc = SDL_BlitSurface(e->surface, nullptr, m_surface, &d);
        SDL_SetClipRect(m_surface, &saved);
        return rc == 0;
    }
    SDL_Texture* t = entryTexture(m_renderer, e);
    if (!t) return false;
    SDL_SetTextureColorMod(t, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(t, color.a);
    SDL_SetTextureBlendMode(t, additive ? SDL_BLENDMODE_ADD
                               : (e->opaque && color.a == 255) ? SDL_BLENDMODE_NONE
                                                               : SDL_BLENDMODE_BLEND);
    return SDL_RenderCopy(m_renderer, t, nullptr, &d) == 0;
}

SDL_Surface* CCRenderer::readFrame() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, m_outputW, m_outputH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    if (m_surface) {
        SDL_SetSurfaceBlendMode(m_surface, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(m_surface, nullptr, s, nullptr);
    } else if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool CCRenderer::saveFramePNG(const std::string& path) {
    if (!m_surface && m_window) {
        // The back buffer is only readable before it is presented.
        SDL_Surface* s = readFrame();
        bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
        if (s) SDL_FreeSurface(s);
        if (!ok) CCLog("CCRenderer: cannot save the frame to %s: %s", path.c_str(), SDL_GetError());
        return ok;
    }
    bool ok = m_surface && IMG_SavePNG(m_surface, path.c_str()) == 0;
    if (!ok) CCLog("CCRenderer: cannot save the frame to %s: %s", path.c_str(), SDL_GetError());
    return ok;
}

NS_CC_END
