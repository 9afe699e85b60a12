// Shows part of a sprite according to a percentage (bar type).
#pragma once

#include "CCNode.h"

NS_CC_BEGIN

class CCSprite;

typedef enum {
    kCCProgressTimerTypeRadial,  // not supported: drawn as a bar
    kCCProgressTimerTypeBar,
} CCProgressTimerType;

class CCProgressTimer : public CCNode {
public:
    CCProgressTimer();
    ~CCProgressTimer() override;

    static CCProgressTimer* create(CCSprite* sprite);
    bool initWithSprite(CCSprite* sprite);

    void setType(CCProgressTimerType type) { m_eType = type; }
    CCProgressTimerType getType() const { return m_eType; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return m_fPercentage; }
    // Where the bar grows from (0..1 of the sprite), and which axes it grows along.
    void setMidpoint(const CCPoint& midpoint);
    const CCPoint& getMidpoint() const { return m_tMidpoint; }
    void setBarChangeRate(const CCPoint& rate) { m_tBarChangeRate = rate; }
    const CCPoint& getBarChangeRate() const { return m_tBarChangeRate; }
    void setReverseProgress(bool reverse) { m_bReverseDirection = reverse; }
    bool isReverseDirection() const { return m_bReverseDirection; }

    void setSprite(CCSprite* sprite);
    CCSprite* getSprite() const { return m_pSprite; }

    // Colour and opacity are the sprite's.
    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() const override;
    void setOpacity(GLubyte opacity) override;
    GLubyte getOpacity() const override;

    // The shown part of the sprite as fractions of its size: min and max corners.
    void getVisibleFraction(CCPoint* minCorner, CCPoint* maxCorner) const;

    void draw() override;

private:
    CCSprite* m_pSprite;
    CCProgressTimerType m_eType;
    float m_fPercentage;
    CCPoint m_tMidpoint;
    CCPoint m_tBarChangeRate;
    bool m_bReverseDirection;
};

NS_CC_END
