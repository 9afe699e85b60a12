// A picture: pixel data uploaded to the renderer on first draw. A picture loaded from a file
// drops its own pixel copy once the renderer holds it and reloads the file when a new
// renderer needs it; pictures made from pixels keep theirs.
#pragma once

#include <string>

#include "CCGeometry.h"
#include "CCObject.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

NS_CC_BEGIN

typedef enum {
    kCCTexture2DPixelFormat_RGBA8888,
    kCCTexture2DPixelFormat_RGB888,
    kCCTexture2DPixelFormat_A8,
    kCCTexture2DPixelFormat_Default = kCCTexture2DPixelFormat_RGBA8888,
} CCTexture2DPixelFormat;

class CCTexture2D : public CCObject {
public:
    CCTexture2D();
    ~CCTexture2D() override;

    // Raw pixels (rows top to bottom, tightly packed). The content size may differ
    // from the pixel size: the picture is then drawn stretched to the content size.
    bool initWithData(const void* data, CCTexture2DPixelFormat format, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const CCSize& contentSize);
    // Loads an image file (PNG, JPEG, ... detected from content). Returns false when unreadable.
    bool initWithImageFile(const char* fullPath);
    // Takes ownership of the surface (converted to RGBA).
    bool initWithSurface(SDL_Surface* surface);
    // A visible magenta/black checkerboard shown in place of a missing picture.
    bool initAsPlaceholder();

    unsigned int getPixelsWide() const { return m_uPixelsWide; }
    unsigned int getPixelsHigh() const { return m_uPixelsHigh; }
    const CCSize& getContentSize() const { return m_tContentSize; }
    CCSize getContentSizeInPixels() const { return CCSize((float)m_uPixelsWide, (float)m_uPixelsHigh); }
    bool isPlaceholder() const { return m_bPlaceholder; }
    // True when every pixel is fully opaque (drawn without blending when the node is too).
    bool isOpaque() const { return m_bOpaque; }
    // Path the texture was loaded from (empty for textures made from pixels).
    const std::string& getPath() const { return m_path; }
    void setPath(const std::string& path) { m_path = path; }

    // Pixel data in RGBA32 byte order; owned by the texture. Null for a picture loaded from
    // a file once it has been uploaded.
    SDL_Surface* getSurface() const { return m_pSurface; }
    // The renderer texture, created on demand for the current renderer. On a software
    // renderer it is an RGBA32 streaming texture, so its pixels can be read by locking it.
    SDL_Texture* getSDLTexture(SDL_Renderer* renderer);
    // Changes with every upload: tells the renderer's caches which upload they were made from.
    unsigned long getUploadId() const { return m_uUploadId; }

    void setAntiAliasTexParameters() {}
    void setAliasTexParameters() {}

private:
    void dropRendererTexture();
    bool reloadPixels();
    SDL_Surface* m_pSurface;
    SDL_Texture* m_pTexture;
    SDL_Renderer* m_pTextureOwner;
    unsigned long m_uTextureGeneration;
    unsigned int m_uPixelsWide, m_uPixelsHigh;
    CCSize m_tContentSize;
    bool m_bPlaceholder;
    bool m_bOpaque;
    bool m_bFromFile;  // the pixels can be read again from m_path
    unsigned long m_uUploadId;
    unsigned long m_uReloadFailedGeneration;
    std::string m_path;
};

NS_CC_END
