/*
 * Renders a text label into a texture with SDL_ttf, using one font file for every font name. Each
 * pixel size of that file is opened once and kept in a file-wide map until purgeFonts closes them.
 * Each change of text, size, box or alignment calls updateTexture. That splits and wraps the text
 * into lines, paints them in white onto a transparent RGBA canvas, wraps the canvas in a new
 * texture and sets it as the sprite's texture rectangle.
 */
#include "CCLabelTTF.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sys/stat.h>
#include <vector>

#include "CCCommon.h"
#include "CCTexture2D.h"

#ifndef TS_DEFAULT_FONT
// The #ifndef lets a build supply another font path.
#define TS_DEFAULT_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
#endif

NS_CC_BEGIN

namespace {
// One open font per whole pixel size; only purgeFonts closes and removes them.
std::map<int, TTF_Font*> s_fonts;
// Set once and never reset, so a missing font is reported once, not on every label update.
bool s_fontErrorLogged = false;

const char* kFontPackage = "fonts-wqy-microhei";

TTF_Font* fontForSize(float size) {
    // Sizes round to whole pixels with a floor of 1: 11.6 and 12.4 both share the 12-pixel font,
    // and 0 or a negative size uses 1.
    int px = std::max(1, (int)std::lround(size));
    std::map<int, TTF_Font*>::iterator it = s_fonts.find(px);
    if (it != s_fonts.end()) return it->second;
    // SDL_ttf starts on the first font request; a failure is not cached, so the next request tries
    // again.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        CCLog("CCLabelTTF: cannot start SDL_ttf: %s", TTF_GetError());
        return NULL;
    }
    std::string path = CCLabelTTF::fontFileForName(NULL);
    TTF_Font* font = TTF_OpenFont(path.c_str(), px);
    // A failed open is not cached either, so later requests retry the file, but only the first
    // failure is logged.
    if (!font) {
        if (!s_fontErrorLogged) {
            s_fontErrorLogged = true;
            CCLog("CCLabelTTF: cannot open the font %s (%s); install the Debian package %s", path.c_str(),
                  TTF_GetError(), kFontPackage);
        }
        return NULL;
    }
    s_fonts[px] = font;
    return font;
}

// Byte length of the UTF-8 sequence starting with `c`.
size_t utf8Length(unsigned char c) {
    // A continuation byte or invalid lead byte counts as 1, so wrapping steps over bad input a
    // byte at a time rather than stalling.
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}

int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    // An empty string or a measuring error counts as zero width.
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits at newlines and, when maxWidth > 0, wraps greedily (at a space when the line
// has one, else between characters, which suits Chinese text).
std::vector<std::string> layoutLines(TTF_Font* font, const std::string& text, int maxWidth) {
    // Each newline starts a paragraph: text ending in a newline yields a final empty line, and
    // empty text yields one empty line.
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // A paragraph that fits is kept whole without measuring it character by character.
        if (maxWidth <= 0 || textWidth(font, para) <= maxWidth) {
            lines.push_back(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                // n is clamped so a sequence cut short at the end does not reach past the
                // paragraph.
                size_t n = std::min(utf8Length((unsigned char)para[i]), para.size() - i);
                std::string candidate = line + para.substr(i, n);
                // An empty line always takes the next character, so a glyph wider than maxWidth
                // gets a line of its own instead of looping forever.
                if (!line.empty() && textWidth(font, candidate) > maxWidth) {
                    size_t space = line.find_last_of(' ');
                    // The break drops the space, and the words after it begin the next line; a
                    // space at position 0 would leave an empty line, so that case breaks between
                    // characters.
                    if (space != std::string::npos && space > 0) {
                        lines.push_back(line.substr(0, space));
                        line = line.substr(space + 1);
                    } else {
                        lines.push_back(line);
                        line.clear();
                    }
                    // i is not advanced: the character that overflowed is tried again against the
                    // shorter line.
                    continue;
                }
                line = candidate;
                i += n;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}
}  // namespace

std::string CCLabelTTF::fontFileForName(const char* fontName) {
    // Every name the game uses ("Thonburi", ...) shows Chinese text: one CJK font for all.
    (void)fontName;
    return TS_DEFAULT_FONT;
}

bool CCLabelTTF::checkDefaultFont() {
    std::string path = fontFileForName(NULL);
    struct stat st;
    // Only checks that the path exists, not that SDL_ttf can open it.
    if (stat(path.c_str(), &st) == 0) return true;
    CCLog("ERROR: the font file %s is missing; install the Debian package %s", path.c_str(), kFontPackage);
    return false;
}

void CCLabelTTF::purgeFonts() {
    for (std::map<int, TTF_Font*>::iterator it = s_fonts.begin(); it != s_fonts.end(); ++it) TTF_CloseFont(it->second);
    // With the map empty, the next fontForSize opens the file again.
    s_fonts.clear();
}

CCLabelTTF::CCLabelTTF()
    : m_fontSize(12),
      m_hAlignment(kCCTextAlignmentLeft),
      m_vAlignment(kCCVerticalTextAlignmentTop) {}

CCLabelTTF::~CCLabelTTF() {}

CCLabelTTF* CCLabelTTF::create() {
    CCLabelTTF* l = new CCLabelTTF();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return NULL;
}

CCLabelTTF* CCLabelTTF::create(const char* text, const char* fontName, float fontSize) {
    // The short forms centre horizontally, align to the top and use no fixed box.
    return create(text, fontName, fontSize, CCSizeZero, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* text, const char* fontName, float fontSize, const CCSize& dimensions,
                               CCTextAlignment hAlignment) {
    return create(text, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* text, const char* fontName, float fontSize, const CCSize& dimensions,
                               CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment) {
    CCLabelTTF* l = new CCLabelTTF();
    if (l->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        l->autorelease();
        return l;
    }
    delete l;
    return NULL;
}

// The default label is empty, so no font is opened for it.
bool CCLabelTTF::init() { return initWithString("", "Thonburi", 12); }

bool CCLabelTTF::initWithString(const char* text, const char* fontName, float fontSize) {
    return initWithString(text, fontName, fontSize, CCSizeZero, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* text, const char* fontName, float fontSize, const CCSize& dimensions,
                                CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment) {
    if (!CCSprite::init()) return false;
    m_fontName = fontName ? fontName : "";
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    m_string = text ? text : "";
    updateTexture();
    return true;
}

void CCLabelTTF::setString(const char* text) {
    std::string s = text ? text : "";
    // Unchanged text returns before rebuilding the texture; setFontName and setDimensions have no
    // such check and always rebuild.
    if (s == m_string) return;
    m_string = s;
    updateTexture();
}

void CCLabelTTF::setFontName(const char* fontName) {
    m_fontName = fontName ? fontName : "";
    updateTexture();
}

void CCLabelTTF::setFontSize(float size) {
    if (size == m_fontSize) return;
    m_fontSize = size;
    updateTexture();
}

void CCLabelTTF::setDimensions(const CCSize& dim) {
    m_dimensions = dim;
    updateTexture();
}

void CCLabelTTF::setHorizontalAlignment(CCTextAlignment a) {
    if (a == m_hAlignment) return;
    m_hAlignment = a;
    updateTexture();
}

void CCLabelTTF::setVerticalAlignment(CCVerticalTextAlignment a) {
    if (a == m_vAlignment) return;
    m_vAlignment = a;
    updateTexture();
}

void CCLabelTTF::updateTexture() {
    CCTexture2D* tex = NULL;
    // Empty text skips font loading, so tex stays NULL and the rectangle below falls back to
    // m_dimensions.
    TTF_Font* font = m_string.empty() ? NULL : fontForSize(m_fontSize);
    if (font) {
        // A zero box width means no wrapping, since layoutLines treats maxWidth <= 0 as unlimited.
        int maxWidth = (int)m_dimensions.width;
        std::vector<std::string> lines = layoutLines(font, m_string, maxWidth);
        int lineSkip = TTF_FontLineSkip(font);
        int textW = 0;
        for (const std::string& l : lines) textW = std::max(textW, textWidth(font, l));
        // Every line, blank ones included, takes a full line skip: "a\n\nb" at a skip of 20 is 60
        // pixels tall.
        int textH = lineSkip * (int)lines.size();
        // A fixed box overrides the measured size; text larger than the box is cut off by the
        // blits.
        int w = m_dimensions.width > 0 ? (int)m_dimensions.width : textW;
        int h = m_dimensions.height > 0 ? (int)m_dimensions.height : textH;
        SDL_Surface* canvas = (w > 0 && h > 0) ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32) : NULL;
        if (canvas) {
            SDL_FillRect(canvas, NULL, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
            int y = 0;
            // Example: box height 100, two lines at skip 20, centred gives y 30 and bottom gives
            // 60; text taller than the box gives a negative y, cutting off the top lines.
            if (m_vAlignment == kCCVerticalTextAlignmentCenter) y = (h - textH) / 2;
            if (m_vAlignment == kCCVerticalTextAlignmentBottom) y = h - textH;
            SDL_Color white = {255, 255, 255, 255};
            for (const std::string& l : lines) {
                if (!l.empty()) {
                    SDL_Surface* s = TTF_RenderUTF8_Blended(font, l.c_str(), white);
                    if (s) {
                        int x = 0;
                        if (m_hAlignment == kCCTextAlignmentCenter) x = (w - s->w) / 2;
                        if (m_hAlignment == kCCTextAlignmentRight) x = w - s->w;
                        SDL_Rect dst = {x, y, s->w, s->h};
                        // Without blending, each glyph pixel, alpha included, replaces the canvas
                        // pixel, so the glyph's own coverage becomes the canvas alpha.
                        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                        SDL_BlitSurface(s, NULL, canvas, &dst);
                        SDL_FreeSurface(s);
                    }
                }
                // Empty lines still advance y, so blank lines keep their height.
                y += lineSkip;
            }
            tex = new CCTexture2D();
            // On failure tex is released and nulled, and the label is left without a texture.
            if (!tex->initWithSurface(canvas)) CC_SAFE_RELEASE_NULL(tex);
        }
    }
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = tex;  // the new texture's creation reference is the label's
    CCRect rect;
    // With no texture the rectangle takes the box size, so the node keeps its dimensions.
    if (tex) rect.size = tex->getContentSize();
    else rect.size = m_dimensions;
    setTextureRect(rect);
}

NS_CC_END
