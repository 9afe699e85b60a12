// One earned star of the battle-end panel: it comes at 0, 0.2 or 0.4 s after the panel
// (star 1, 2, 3), fades in while it shrinks onto its slot, and the panel's burst plays when
// the last earned star has landed.
#pragma once

#include "engine.h"

class StarItem : public cc::CCNode {
public:
    StarItem();

    static StarItem* create(int index);
    bool init() override;
    void update(float dt) override;

    virtual int getIndex() const { return m_index; }
    virtual void setIndex(int index) { m_index = index; }
    virtual float getElapsed() const { return m_elapsed; }
    virtual void setElapsed(float elapsed) { m_elapsed = elapsed; }

    // The star comes: fade and scale, then onLanded; the win animation plays.
    void play();
    // Tells the panel (the parent) which star has landed.
    void onLanded();

    cc::CCSprite* getStarSprite() const { return m_starSprite; }
    cc::CCArmature* getWinArmature() const { return m_winArmature; }
    bool hasLanded() const { return m_landed; }

private:
    int m_index;
    float m_elapsed;
    cc::CCSprite* m_starSprite;
    cc::CCArmature* m_winArmature;
    bool m_landed;
};
