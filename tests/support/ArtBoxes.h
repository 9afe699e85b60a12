// Where a picture's ink lands on the canvas: the pictures are read from the repository, the
// pixels that pass a test are boxed, and the box is carried through a node's transform into
// design units. For tests of what is drawn where (a label inside its plate, a title clear of
// the buttons over it).
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CCRenderTestHooks.h"
#include "engine.h"

struct ArtPixel {
    int r, g, b, a;
};

class ArtPicture {
public:
    explicit ArtPicture(const std::string& relativePath) {
        std::string path = cc::CCFileUtils::sharedFileUtils()->fullPathForFilename(relativePath.c_str());
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (!raw) return;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!s) return;
        m_w = s->w;
        m_h = s->h;
        m_px.resize((size_t)m_w * m_h * 4);
        for (int y = 0; y < m_h; ++y) {
            const unsigned char* row = static_cast<const unsigned char*>(s->pixels) + y * s->pitch;
            std::copy(row, row + m_w * 4, m_px.begin() + (size_t)y * m_w * 4);
        }
        SDL_FreeSurface(s);
    }
    bool loaded() const { return m_w > 0; }
    int width() const { return m_w; }
    int height() const { return m_h; }
    ArtPixel at(int x, int y) const {
        const unsigned char* p = &m_px[((size_t)y * m_w + x) * 4];
        return ArtPixel{p[0], p[1], p[2], p[3]};
    }
    // The smallest rectangle, in picture pixels (x right, y up from the bottom edge, as the
    // node's own space has it), holding every pixel that passes `keep`; empty when none does.
    cc::CCRect box(const std::function<bool(const ArtPixel&)>& keep) const {
        int x0 = m_w, y0 = m_h, x1 = -1, y1 = -1;
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                if (keep(at(x, y))) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y);
                    x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        if (x1 < 0) return cc::CCRect();
        return CCRectMake(x0, m_h - 1 - y1, x1 - x0 + 1, y1 - y0 + 1);
    }
    cc::CCRect inkBox(int minAlpha = 64) const {
        return box([minAlpha](const ArtPixel& p) { return p.a >= minAlpha; });
    }

private:
    int m_w = 0, m_h = 0;
    std::vector<unsigned char> m_px;
};

// A rectangle of a node's own space carried to the canvas (design units).
inline cc::CCRect onCanvas(cc::CCNode* node, const cc::CCRect& local) {
    cc::CCPoint a = node->convertToWorldSpace(ccp(local.getMinX(), local.getMinY()));
    cc::CCPoint b = node->convertToWorldSpace(ccp(local.getMaxX(), local.getMaxY()));
    return CCRectMake(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) - std::min(a.x, b.x),
                      std::max(a.y, b.y) - std::min(a.y, b.y));
}

// The node's whole content rectangle on the canvas.
inline cc::CCRect contentOnCanvas(cc::CCNode* node) {
    cc::CCSize size = node->getContentSize();
    return onCanvas(node, CCRectMake(0, 0, size.width, size.height));
}

// True when `inner` lies inside `outer` with at least `margin` to spare on every side.
inline bool insideWithMargin(const cc::CCRect& inner, const cc::CCRect& outer, float margin) {
    return inner.getMinX() >= outer.getMinX() + margin && inner.getMaxX() <= outer.getMaxX() - margin &&
           inner.getMinY() >= outer.getMinY() + margin && inner.getMaxY() <= outer.getMaxY() - margin;
}

// True when the two rectangles share area (touching edges do not count).
inline bool overlap(const cc::CCRect& a, const cc::CCRect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

inline std::string describe(const cc::CCRect& r) {
    return "[" + std::to_string((int)r.getMinX()) + ".." + std::to_string((int)r.getMaxX()) + " x " +
           std::to_string((int)r.getMinY()) + ".." + std::to_string((int)r.getMaxY()) + "]";
}

// Paints the running scene at half size and keeps the frame as <dir>/<name>.png, for a look by eye.
inline void saveRunningSceneShot(const std::string& dir, const std::string& name) {
    ASSERT_TRUE(cc::RenderTestHooks::startHeadless(0.5f));
    ASSERT_TRUE(cc::RenderTestHooks::renderFrame());
    mkdir(dir.c_str(), 0755);
    EXPECT_TRUE(cc::RenderTestHooks::savePNG(dir + "/" + name + ".png"));
    cc::RenderTestHooks::stopHeadless();
}
