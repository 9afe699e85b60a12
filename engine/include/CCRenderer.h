// The drawing backend: an SDL renderer for a window, or a software renderer drawing into
// an offscreen surface (headless). Nothing is drawn until one of the two is set up.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "CCGeometry.h"
#include "CCTypes.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;

NS_CC_BEGIN

class CCScene;
class CCTexture2D;

class CCRenderer {
public:
    // How textured quads reach SDL. Accelerated renderers always draw geometry; the
    // software renderer copies rectangles (turned, scaled or flipped through
    // SDL_RenderCopyExF) and by default also keeps copies of sprite rectangles as drawn
    // (turned, flipped or upright) and of a scaled full-screen picture, and leaves out the
    // clear when the first quad paints the whole canvas opaquely.
    enum DrawPath {
        kDrawPathGeometry,  // every quad as two triangles
        kDrawPathCopy,      // rectangles as copies, nothing kept between frames
        kDrawPathCached,    // copies, the turned-copy and pre-scaled-copy caches, no needless clear
    };
    // Bounds of the turned-copy cache (least recently drawn copies go first; bytes are
    // counted as 4 a pixel).
    static constexpr size_t kTurnedCopyMaxCount = 2048;
    static constexpr size_t kTurnedCopyMaxBytes = 16u << 20;
    // Largest turned copy kept (width x height before the turn).
    static constexpr int kTurnedCopyMaxArea = 256 * 256;
    // Pre-scaled copies kept (each at most twice the size of the canvas).
    static constexpr size_t kScaledCopyMaxCount = 2;

    // Offscreen drawing of the design canvas at `scale` (1 = one pixel per design unit).
    // Installs the director's draw hook. Returns false when SDL cannot provide it.
    static bool initHeadless(float scale = 1.0f);
    // Drawing into a window (show-all: the canvas is scaled to fit and letterboxed).
    static bool initWithWindow(SDL_Window* window);
    // Destroys the renderer and removes the draw hook.
    static void shutdown();
    // The active renderer, or null when nothing draws.
    static CCRenderer* current();

    // Renderer textures die with their renderer; textures check this before reuse.
    static unsigned long currentGeneration();
    static bool isCurrentGeneration(unsigned long generation);

    // Clip rectangles in world (design) units, intersected with the enclosing one.
    // No-ops when nothing draws, so nodes may call them from visit() unconditionally.
    static void pushClipRect(const CCRect& worldRect);
    static void popClipRect();

    // Paints one frame of the scene (clear, visit, present).
    void drawScene(CCScene* scene);
    // Called when the window size changes.
    void updateViewport();

    // One textured quad. `pos` holds the corners bottom-left, bottom-right, top-left,
    // top-right in node space (x, y pairs), `uv` the matching texture coordinates
    // (0..1, v down); `t` maps node space to world space.
    void drawTexturedQuad(CCTexture2D* texture, const CCAffineTransform& t, const float pos[8],
                          const float uv[8], const ccColor4B& color, bool additive = false);

    // World (design) point to output pixel, relative to the canvas viewport.
    void worldToPixel(float x, float y, float* px, float* py) const;

    SDL_Renderer* getSDLRenderer() const { return m_renderer; }
    bool isHeadless() const { return m_surface != nullptr; }
    // Output pixels per design unit.
    float getScale() const { return m_scale; }
    // Size of the whole output (surface or window) in pixels.
    int getOutputWidth() const { return m_outputW; }
    int getOutputHeight() const { return m_outputH; }
    // The offscreen surface (headless only).
    SDL_Surface* getSurface() const { return m_surface; }
    unsigned long getDrawCallCount() const { return m_drawCalls; }

    bool isSoftware() const { return m_software; }
    // Ignored (geometry) on an accelerated renderer. The caches keep their copies while
    // another path is in use.
    void setDrawPath(DrawPath path);
    DrawPath getDrawPath() const { return m_software ? m_drawPath : kDrawPathGeometry; }
    // What the caches hold now: copies and their pixel bytes.
    size_t getTurnedCopyCount() const;
    size_t getScaledCopyCount() const;
    size_t getCachedCopyBytes() const;
    // True when the last frame skipped the clear (its first quad covered the canvas).
    bool lastFrameSkippedClear() const { return m_skippedClear; }
    // Drops the copies made from a texture upload (CCTexture2D::getUploadId).
    void forgetTexture(unsigned long uploadId);

    // Saves the next presented frame (window mode) or the current frame (headless) as PNG.
    bool saveFramePNG(const std::string& path);
    void requestScreenshot(const std::string& path) { m_pendingScreenshot = path; }

private:
    // Makes `cr` the current renderer and the director's draw hook.
    static void install(CCRenderer* cr);
    CCRenderer();
    ~CCRenderer();
    void applyClip();
    SDL_Surface* readFrame();
    struct Caches;
    // Draws the quad whose corners are in output pixels (y down) as a copy; false when it
    // is not a rectangle with upright texture coordinates or SDL cannot copy it.
    bool drawAsCopy(CCTexture2D* texture, SDL_Texture* tex, const float px[4], const float py[4], const float uv[8],
                    const ccColor4B& color, bool additive, bool opaque);
    // Draws a cached copy (a CopyEntry) centred on a point in canvas pixels.
    bool drawCachedCopy(void* entry, float midX, float midY, const ccColor4B& color, bool additive);
    // True when the quad (output pixels) is an upright rectangle covering the whole canvas.
    bool coversCanvas(const float px[4], const float py[4]) const;

    SDL_Renderer* m_renderer;
    SDL_Window* m_window;
    SDL_Surface* m_surface;
    float m_scale;
    int m_outputW, m_outputH;
    int m_viewX, m_viewY, m_viewW, m_viewH;
    float m_designW, m_designH;
    std::vector<CCRect> m_clipStack;  // in viewport pixels (x, y, w, h; y down)
    unsigned long m_drawCalls;
    std::string m_pendingScreenshot;
    bool m_software;
    DrawPath m_drawPath;
    bool m_clearPending;
    bool m_skippedClear;
    unsigned long m_frame;  // frames drawn, for the caches
    Caches* m_caches;
};

NS_CC_END
