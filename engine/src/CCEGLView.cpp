/*
 * Maps between view coordinates, with y pointing down, and design coordinates, with y pointing up,
 * using one uniform scale and a centred viewport.
 */
#include "CCEGLView.h"

#include <algorithm>

NS_CC_BEGIN

CCEGLView* CCEGLView::sharedOpenGLView() {
    static CCEGLView* view = NULL;
    if (!view) view = new CCEGLView();
    return view;
}

CCEGLView::CCEGLView()
    : m_designSize(1920, 1280), m_frameSize(1920, 1280), m_scale(1.0f), m_policy(kResolutionShowAll),
      m_headless(true) {}

void CCEGLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Sizes of zero or below are ignored, which also keeps updateScale from dividing by zero.
    if (width <= 0 || height <= 0) return;
    m_designSize = CCSize(width, height);
    m_policy = policy;
    updateScale();
}

void CCEGLView::setFrameSize(float width, float height) {
    if (width <= 0 || height <= 0) return;
    m_frameSize = CCSize(width, height);
    updateScale();
}

void CCEGLView::updateScale() {
    float sx = m_frameSize.width / m_designSize.width;
    float sy = m_frameSize.height / m_designSize.height;
    // The smaller ratio keeps the whole design visible. For example, a 1280x1280 frame on a
    // 1920x1280 design gives scale 2/3 and a viewport origin of (0, 213.3).
    m_scale = std::min(sx, sy);
    m_viewportOrigin = CCPoint((m_frameSize.width - m_designSize.width * m_scale) / 2.0f,
                               (m_frameSize.height - m_designSize.height * m_scale) / 2.0f);
}

CCPoint CCEGLView::viewToDesign(const CCPoint& p) const {
    float x = (p.x - m_viewportOrigin.x) / m_scale;
    float yDown = (p.y - m_viewportOrigin.y) / m_scale;
    return CCPoint(x, m_designSize.height - yDown);
}

CCPoint CCEGLView::designToView(const CCPoint& p) const {
    return CCPoint(p.x * m_scale + m_viewportOrigin.x, (m_designSize.height - p.y) * m_scale + m_viewportOrigin.y);
}

NS_CC_END
