#include "CCTexture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "CCCommon.h"
#include "CCRenderer.h"

NS_CC_BEGIN

CCTexture2D::CCTexture2D()
    : m_pSurface(NULL),
      m_pTexture(NULL),
      m_pTextureOwner(NULL),
      m_uTextureGeneration(0),
      m_uPixelsWide(0),
      m_uPixelsHigh(0),
      m_bPlaceholder(false),
      m_bOpaque(false) {}

CCTexture2D::~CCTexture2D() {
    dropRendererTexture();
    if (m_pSurface) SDL_FreeSurface(m_pSurface);
}

void CCTexture2D::dropRendererTexture() {
    // A texture of a renderer that was destroyed since is already gone with it.
    if (m_pTexture && CCRenderer::isCurrentGeneration(m_uTextureGeneration)) SDL_DestroyTexture(m_pTexture);
    m_pTexture = NULL;
    m_pTextureOwner = NULL;
}

bool CCTexture2D::initWithSurface(SDL_Surface* surface) {
    if (!surface) return false;
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) return false;
    }
    dropRendererTexture();
    if (m_pSurface) SDL_FreeSurface(m_pSurface);
    m_pSurface = rgba;
    m_uPixelsWide = (unsigned int)rgba->w;
    m_uPixelsHigh = (unsigned int)rgba->h;
    m_tContentSize = CCSize((float)rgba->w, (float)rgba->h);
    m_bPlaceholder = false;
    m_bOpaque = true;
    for (int y = 0; y < rgba->h && m_bOpaque; ++y) {
        const unsigned char* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] != 255) {
                m_bOpaque = false;
                break;
            }
        }
    }
    return true;
}

bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat format, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const CCSize& contentSize) {
    if (!data || pixelsWide == 0 || pixelsHigh == 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, (int)pixelsWide, (int)pixelsHigh, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const unsigned char* src = static_cast<const unsigned char*>(data);
    for (unsigned int y = 0; y < pixelsHigh; ++y) {
        unsigned char* row = static_cast<unsigned char*>(s->pixels) + y * s->pitch;
        for (unsigned int x = 0; x < pixelsWide; ++x) {
            unsigned char* px = row + x * 4;
            switch (format) {
                case kCCTexture2DPixelFormat_RGB888: {
                    const unsigned char* p = src + (y * pixelsWide + x) * 3;
                    px[0] = p[0]; px[1] = p[1]; px[2] = p[2]; px[3] = 255;
                    break;
                }
                case kCCTexture2DPixelFormat_A8: {
                    px[0] = px[1] = px[2] = 255;
                    px[3] = src[y * pixelsWide + x];
                    break;
                }
                default: std::memcpy(px, src + (y * pixelsWide + x) * 4, 4); break;
            }
        }
    }
    if (!initWithSurface(s)) return false;
    m_tContentSize = contentSize;
    return true;
}

bool CCTexture2D::initWithImageFile(const char* fullPath) {
    if (!fullPath) return false;
    SDL_Surface* s = IMG_Load(fullPath);
    if (!s) return false;
    if (!initWithSurface(s)) return false;
    m_path = fullPath;
    return true;
}

bool CCTexture2D::initAsPlaceholder() {
    const int n = 64, cell = 16;
    std::vector<unsigned char> px(n * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
            unsigned char* p = &px[(y * n + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    if (!initWithData(px.data(), kCCTexture2DPixelFormat_RGBA8888, n, n, CCSize((float)n, (float)n))) return false;
    m_bPlaceholder = true;
    return true;
}

SDL_Texture* CCTexture2D::getSDLTexture(SDL_Renderer* renderer) {
    if (!m_pSurface || !renderer) return NULL;
    if (m_pTexture && m_pTextureOwner == renderer && CCRenderer::isCurrentGeneration(m_uTextureGeneration)) {
        return m_pTexture;
    }
    dropRendererTexture();
    m_pTexture = SDL_CreateTextureFromSurface(renderer, m_pSurface);
    if (!m_pTexture) {
        CCLog("CCTexture2D: cannot upload texture %s: %s", m_path.c_str(), SDL_GetError());
        return NULL;
    }
    SDL_SetTextureBlendMode(m_pTexture, SDL_BLENDMODE_BLEND);
    m_pTextureOwner = renderer;
    m_uTextureGeneration = CCRenderer::currentGeneration();
    return m_pTexture;
}

NS_CC_END
