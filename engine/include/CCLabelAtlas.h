// A label drawn from a sheet of equally sized character cells (digits and the like).
#pragma once

#include <string>

#include "CCNode.h"

NS_CC_BEGIN

class CCTexture2D;

class CCLabelAtlas : public CCNode {
public:
    CCLabelAtlas();
    ~CCLabelAtlas() override;

    // Cells of itemWidth x itemHeight are read row-major from the sheet; the first cell
    // shows `startCharMap`, the next one the following character, and so on.
    static CCLabelAtlas* create(const char* text, const char* charMapFile, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap);
    bool initWithString(const char* text, const char* charMapFile, unsigned int itemWidth,
                        unsigned int itemHeight, unsigned int startCharMap);

    // Content size = length x itemWidth by itemHeight.
    virtual void setString(const char* text);
    virtual const char* getString() const { return m_sString.c_str(); }
    CCTexture2D* getTexture() const { return m_pTexture; }

    void draw() override;

private:
    CCTexture2D* m_pTexture;
    std::string m_sString;
    unsigned int m_uItemWidth, m_uItemHeight;
    unsigned int m_uMapStartChar;
};

NS_CC_END
