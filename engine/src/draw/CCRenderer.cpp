#include "CCRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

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
      m_drawCalls(0) {}

CCRenderer::~CCRenderer() {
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
    SDL_Rect r = {(int)c.origin.x, (int)c.origin.y, (int)c.size.width, (int)c.size.height};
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
    SDL_RenderSetViewport(m_renderer, nullptr);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_Rect vp = {m_viewX, m_viewY, m_viewW, m_viewH};
    SDL_RenderSetViewport(m_renderer, &vp);
    m_clipStack.clear();
    if (scene) scene->visit();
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
    SDL_Vertex v[4];
    SDL_Color c = {color.r, color.g, color.b, color.a};
    for (int i = 0; i < 4; ++i) {
        CCPoint w = CCPointApplyAffineTransform(CCPoint(pos[i * 2], pos[i * 2 + 1]), t);
        worldToPixel(w.x, w.y, &v[i].position.x, &v[i].position.y);
        v[i].color = c;
        v[i].tex_coord.x = uv[i * 2];
        v[i].tex_coord.y = uv[i * 2 + 1];
    }
    static const int indices[6] = {0, 1, 2, 2, 1, 3};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    if (additive) blend = SDL_BLENDMODE_ADD;
    else if (color.a == 255 && texture->isOpaque()) blend = SDL_BLENDMODE_NONE;  // much cheaper in software
    SDL_SetTextureBlendMode(tex, blend);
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
