/*
 * Test helpers around the current renderer: start and stop an offscreen renderer, draw the running
 * scene once, read a pixel at a design-space point, and save frames or raw RGBA buffers as PNG.
 * The calls that need a renderer return false, zero or transparent black when none is installed.
 */
#include "CCRenderTestHooks.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "CCDirector.h"
#include "CCRenderer.h"
#include "CCScene.h"

NS_CC_BEGIN

bool RenderTestHooks::startHeadless(float scale) { return CCRenderer::initHeadless(scale); }

void RenderTestHooks::stopHeadless() { CCRenderer::shutdown(); }

bool RenderTestHooks::renderFrame() {
    CCRenderer* r = CCRenderer::current();
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (!r) return false;
    // A null running scene is still passed on, so the frame is cleared.
    r->drawScene(scene);
    return true;
}

ccColor4B RenderTestHooks::pixelAt(float designX, float designY) {
    ccColor4B out = ccc4(0, 0, 0, 0);
    CCRenderer* r = CCRenderer::current();
    if (!r || !r->getSurface()) return out;
    SDL_Surface* s = r->getSurface();
    float px, py;
    r->worldToPixel(designX, designY, &px, &py);
    // worldToPixel flips y and adds no viewport offset; floor picks the pixel holding the point,
    // so 10.7 reads pixel 10.
    int x = (int)std::floor(px), y = (int)std::floor(py);
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return out;
    // Reads the surface directly at 4 bytes per pixel, the RGBA32 layout of the surface
    // initHeadless creates.
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    // RGBA32 is byte order R, G, B, A.
    out = ccc4(p[0], p[1], p[2], p[3]);
    return out;
}

bool RenderTestHooks::savePNG(const std::string& path) {
    CCRenderer* r = CCRenderer::current();
    return r && r->saveFramePNG(path);
}

bool RenderTestHooks::writePNG(const std::string& path, int w, int h, const unsigned char* rgba) {
    if (!rgba || w <= 0 || h <= 0) return false;
    // Wraps the caller's buffer without copying, rows packed at w*4 bytes; the buffer is only read
    // while saving.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), w, h, 32, w * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

int RenderTestHooks::frameWidth() { return CCRenderer::current() ? CCRenderer::current()->getOutputWidth() : 0; }
int RenderTestHooks::frameHeight() { return CCRenderer::current() ? CCRenderer::current()->getOutputHeight() : 0; }

NS_CC_END
