// A node that shows a rectangle of a texture.
#pragma once

#include "CCNode.h"

NS_CC_BEGIN

class CCTexture2D;
class CCSpriteFrame;

class CCSprite : public CCNode {
public:
    CCSprite();
    ~CCSprite() override;

    // Empty sprite: a valid node with no texture; draws nothing; zero size.
    static CCSprite* create();
    // Picture file through the texture cache; content size = picture size.
    static CCSprite* create(const char* file);
    static CCSprite* create(const char* file, const CCRect& rect);
    static CCSprite* createWithTexture(CCTexture2D* texture);
    static CCSprite* createWithTexture(CCTexture2D* texture, const CCRect& rect);
    static CCSprite* createWithSpriteFrame(CCSpriteFrame* frame);
    // Frame looked up in the sprite-frame cache; an unknown name gives an empty sprite.
    static CCSprite* createWithSpriteFrameName(const char* name);

    bool init() override;
    virtual bool initWithTexture(CCTexture2D* texture);
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated);
    virtual bool initWithFile(const char* file);
    virtual bool initWithFile(const char* file, const CCRect& rect);
    virtual bool initWithSpriteFrame(CCSpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const char* name);

    // Swapping the texture keeps the current texture rectangle (an empty sprite takes
    // the whole new texture).
    virtual void setTexture(CCTexture2D* texture);
    virtual CCTexture2D* getTexture() const { return m_pTexture; }
    virtual void setTextureRect(const CCRect& rect);
    virtual void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
    const CCRect& getTextureRect() const { return m_obRect; }
    bool isTextureRectRotated() const { return m_bRectRotated; }
    // Where the trimmed rectangle sits inside the content box (bottom-left corner).
    const CCPoint& getOffsetPosition() const { return m_obOffsetPosition; }

    virtual void setDisplayFrame(CCSpriteFrame* frame);
    virtual CCSpriteFrame* displayFrame();
    virtual bool isFrameDisplayed(CCSpriteFrame* frame);

    virtual void setFlipX(bool flip);
    bool isFlipX() const { return m_bFlipX; }
    virtual void setFlipY(bool flip);
    bool isFlipY() const { return m_bFlipY; }

    // Additive blending (glows); normal alpha blending otherwise.
    void setAdditiveBlend(bool additive) { m_bAdditive = additive; }
    bool isAdditiveBlend() const { return m_bAdditive; }

    void draw() override;
    // The drawn quad: corners bottom-left, bottom-right, top-left, top-right in node
    // space and their texture coordinates (0..1, v down). False when nothing is drawn.
    bool getQuad(float pos[8], float uv[8]) const;

protected:
    CCTexture2D* m_pTexture;
    CCSpriteFrame* m_pDisplayFrame;  // the frame last shown (retained), for displayFrame()
    CCRect m_obRect;
    CCPoint m_obUnflippedOffsetPositionFromCenter;
    CCPoint m_obOffsetPosition;
    bool m_bRectRotated;
    bool m_bFlipX, m_bFlipY;
    bool m_bAdditive;
};

NS_CC_END
