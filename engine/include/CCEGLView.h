// The view: design resolution and the mapping between window pixels and design units.
#pragma once

#include "CCGeometry.h"
#include "CCObject.h"

NS_CC_BEGIN

enum ResolutionPolicy {
    kResolutionExactFit,
    kResolutionNoBorder,
    kResolutionShowAll,
    kResolutionUnKnown,
};

class CCEGLView : public CCObject {
public:
    static CCEGLView* sharedOpenGLView();

    // Show-all: the design canvas is scaled uniformly to fit the frame and letterboxed.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const CCSize& getDesignResolutionSize() const { return m_designSize; }
    // Size of the window (or offscreen surface) in pixels.
    void setFrameSize(float width, float height);
    const CCSize& getFrameSize() const { return m_frameSize; }
    float getScale() const { return m_scale; }
    // Letterbox offset of the canvas inside the frame, in pixels.
    const CCPoint& getViewportOrigin() const { return m_viewportOrigin; }
    // Window pixel (origin top-left, y down) -> design units (origin bottom-left, y up).
    CCPoint viewToDesign(const CCPoint& viewPoint) const;
    CCPoint designToView(const CCPoint& designPoint) const;

    bool isHeadless() const { return m_headless; }
    void setHeadless(bool headless) { m_headless = headless; }

private:
    CCEGLView();
    void updateScale();
    CCSize m_designSize;
    CCSize m_frameSize;
    float m_scale;
    CCPoint m_viewportOrigin;
    ResolutionPolicy m_policy;
    bool m_headless;
};

NS_CC_END
