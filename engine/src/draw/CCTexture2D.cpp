/*
 * Holds a picture as an RGBA32 SDL surface and uploads it to an SDL texture for a renderer on
 * demand. getSDLTexture reuses an upload while the renderer and its generation are unchanged;
 * otherwise it drops the old texture and uploads again. Pictures loaded from a file free their
 * surface after upload and reread the file through reloadPixels when a new renderer needs them.
 * Surfaces built from data or the placeholder are kept. Each upload gets a fresh id that is passed
 * to the renderer when the texture is destroyed.
 */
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
      m_bOpaque(false),
      m_bFromFile(false),
      m_uUploadId(0),
      m_uReloadFailedGeneration(0) {}

CCTexture2D::~CCTexture2D() {
    // The SDL texture is dropped first, while its renderer may still be current.
    dropRendererTexture();
    if (m_pSurface) SDL_FreeSurface(m_pSurface);
}

namespace {
// Starts at 1, so the constructor's 0 never names an upload.
unsigned long s_nextUploadId = 1;

// Returns an RGBA32 surface or NULL; after a conversion the loaded surface is freed.
SDL_Surface* loadRGBA(const char* path) {
    SDL_Surface* s = IMG_Load(path);
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return rgba;
}

bool isSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // Reads as not software when the renderer info cannot be fetched.
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
}  // namespace

void CCTexture2D::dropRendererTexture() {
    // A texture of a renderer that was destroyed since is already gone with it.
    if (m_pTexture && CCRenderer::isCurrentGeneration(m_uTextureGeneration)) {
        SDL_DestroyTexture(m_pTexture);
        // Copies the renderer made from this upload are of no further use.
        CCRenderer::current()->forgetTexture(m_uUploadId);
    }
    m_pTexture = NULL;
    m_pTextureOwner = NULL;
}

// Takes ownership of the surface: a converted original is freed even when conversion fails.
bool CCTexture2D::initWithSurface(SDL_Surface* surface) {
    if (!surface) return false;
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) return false;
    }
    // Dropping the old upload makes the next getSDLTexture upload the new pixels.
    dropRendererTexture();
    if (m_pSurface) SDL_FreeSurface(m_pSurface);
    m_pSurface = rgba;
    m_uPixelsWide = (unsigned int)rgba->w;
    m_uPixelsHigh = (unsigned int)rgba->h;
    m_tContentSize = CCSize((float)rgba->w, (float)rgba->h);
    m_bPlaceholder = false;
    // initWithImageFile sets this again after the call; other callers keep false, so their surface
    // is never freed after upload.
    m_bFromFile = false;
    m_bOpaque = true;
    // In RGBA32 byte order the fourth byte is alpha. The scan stops at the first pixel with alpha
    // below 255.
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

// Source rows are tightly packed: 3 bytes per pixel for RGB888, 1 for A8, and 4 for any other
// format (for example, 2x1 RGB888 reads 6 bytes). Destination rows follow the surface pitch, which
// may be padded.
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
                    // A8 becomes white with the byte as its alpha.
                    px[0] = px[1] = px[2] = 255;
                    px[3] = src[y * pixelsWide + x];
                    break;
                }
                default: std::memcpy(px, src + (y * pixelsWide + x) * 4, 4); break;
            }
        }
    }
    if (!initWithSurface(s)) return false;
    // The given content size replaces the pixel size set by initWithSurface.
    m_tContentSize = contentSize;
    return true;
}

bool CCTexture2D::initWithImageFile(const char* fullPath) {
    if (!fullPath) return false;
    SDL_Surface* s = loadRGBA(fullPath);
    if (!s) return false;
    if (!initWithSurface(s)) return false;
    // The path is stored only on success. Together with m_bFromFile it lets the pixels be reread
    // for a new renderer.
    m_path = fullPath;
    m_bFromFile = true;
    return true;
}

bool CCTexture2D::initAsPlaceholder() {
    // Gives a 64x64 opaque checkerboard of 16-pixel cells, 4 by 4, with cell (0,0) magenta and its
    // neighbours black.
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
    // Set after initWithData, which resets the flag through initWithSurface.
    m_bPlaceholder = true;
    return true;
}

// Called only when no surface is held. The file must still have the recorded size, since content
// size and frame rectangles were measured against it.
bool CCTexture2D::reloadPixels() {
    // Logged once per renderer, not on every frame that would draw the picture.
    if (m_uReloadFailedGeneration == CCRenderer::currentGeneration()) return false;
    SDL_Surface* s = loadRGBA(m_path.c_str());
    if (s && (unsigned int)s->w == m_uPixelsWide && (unsigned int)s->h == m_uPixelsHigh) {
        m_pSurface = s;
        return true;
    }
    if (s) {
        CCLog("CCTexture2D: %s changed size since it was loaded (%dx%d, was %ux%u); not drawn", m_path.c_str(), s->w,
              s->h, m_uPixelsWide, m_uPixelsHigh);
        SDL_FreeSurface(s);
    } else {
        CCLog("CCTexture2D: cannot reload %s for the new renderer: %s", m_path.c_str(), SDL_GetError());
    }
    // Remembers the failing generation, so later calls under the same renderer return false at
    // once.
    m_uReloadFailedGeneration = CCRenderer::currentGeneration();
    return false;
}

SDL_Texture* CCTexture2D::getSDLTexture(SDL_Renderer* renderer) {
    if (!renderer) return NULL;
    // Reused only while the same renderer of the current generation owns it.
    if (m_pTexture && m_pTextureOwner == renderer && CCRenderer::isCurrentGeneration(m_uTextureGeneration)) {
        return m_pTexture;
    }
    dropRendererTexture();
    // Gives NULL when there are no pixels and they cannot be reread from a file.
    if (!m_pSurface && !(m_bFromFile && reloadPixels())) return NULL;
    if (isSoftwareRenderer(renderer)) {
        // The software renderer keeps the pixels of a streaming texture in a plain surface
        // that locking hands out without a copy: its drawing caches read them there.
        m_pTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, m_pSurface->w,
                                       m_pSurface->h);
        // A texture whose pixels could not be written is destroyed rather than drawn empty.
        if (m_pTexture && SDL_UpdateTexture(m_pTexture, NULL, m_pSurface->pixels, m_pSurface->pitch) != 0) {
            SDL_DestroyTexture(m_pTexture);
            m_pTexture = NULL;
        }
    } else {
        m_pTexture = SDL_CreateTextureFromSurface(renderer, m_pSurface);
    }
    if (!m_pTexture) {
        CCLog("CCTexture2D: cannot upload texture %s: %s", m_path.c_str(), SDL_GetError());
        return NULL;
    }
    SDL_SetTextureBlendMode(m_pTexture, SDL_BLENDMODE_BLEND);
    m_pTextureOwner = renderer;
    m_uTextureGeneration = CCRenderer::currentGeneration();
    // A new id per upload, so renderer copies keyed by an earlier upload do not apply.
    m_uUploadId = s_nextUploadId++;
    // Surfaces from data or the placeholder stay, since no file could restore them.
    if (m_bFromFile) {
        // The renderer holds the pixels now; the file gives them back for a new renderer.
        SDL_FreeSurface(m_pSurface);
        m_pSurface = NULL;
    }
    return m_pTexture;
}

NS_CC_END
