// A label of UTF-8 text rendered with a TrueType font.
#pragma once

#include <string>

#include "CCSprite.h"

NS_CC_BEGIN

typedef enum {
    kCCTextAlignmentLeft,
    kCCTextAlignmentCenter,
    kCCTextAlignmentRight,
} CCTextAlignment;

typedef enum {
    kCCVerticalTextAlignmentTop,
    kCCVerticalTextAlignmentCenter,
    kCCVerticalTextAlignmentBottom,
} CCVerticalTextAlignment;

class CCLabelTTF : public CCSprite {
public:
    CCLabelTTF();
    ~CCLabelTTF() override;

    // Every font name (e.g. "Thonburi") is drawn with the game's CJK-capable font.
    static CCLabelTTF* create();
    static CCLabelTTF* create(const char* text, const char* fontName, float fontSize);
    // Fixed box: lines wrap at its width (when non-zero) and are aligned inside it.
    static CCLabelTTF* create(const char* text, const char* fontName, float fontSize, const CCSize& dimensions,
                              CCTextAlignment hAlignment);
    static CCLabelTTF* create(const char* text, const char* fontName, float fontSize, const CCSize& dimensions,
                              CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);
    bool init() override;
    bool initWithString(const char* text, const char* fontName, float fontSize);
    bool initWithString(const char* text, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);

    // Content size = the rendered text's size (or the fixed dimensions).
    virtual void setString(const char* text);
    virtual const char* getString() const { return m_string.c_str(); }
    void setFontName(const char* fontName);
    const char* getFontName() const { return m_fontName.c_str(); }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setDimensions(const CCSize& dim);
    const CCSize& getDimensions() const { return m_dimensions; }
    void setHorizontalAlignment(CCTextAlignment a);
    CCTextAlignment getHorizontalAlignment() const { return m_hAlignment; }
    void setVerticalAlignment(CCVerticalTextAlignment a);
    CCVerticalTextAlignment getVerticalAlignment() const { return m_vAlignment; }

    // The one place font names become font files: always the CJK font the build was
    // configured with (TS_DEFAULT_FONT).
    static std::string fontFileForName(const char* fontName);
    // Checks at start-up that the font file is present; logs an error naming the Debian
    // package to install when it is not.
    static bool checkDefaultFont();
    // Closes every opened font (tests, shutdown).
    static void purgeFonts();

private:
    void updateTexture();
    std::string m_string;
    std::string m_fontName;
    float m_fontSize;
    CCSize m_dimensions;
    CCTextAlignment m_hAlignment;
    CCVerticalTextAlignment m_vAlignment;
};

NS_CC_END
