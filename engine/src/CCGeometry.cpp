/*
 * Point, size and rectangle helpers, plus 2D affine transforms stored as a, b, c, d, tx, ty that
 * map (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
 */
#include "CCGeometry.h"

#include <algorithm>
#include <cmath>

NS_CC_BEGIN

const CCPoint CCPointZero(0, 0);
const CCSize CCSizeZero(0, 0);
const CCRect CCRectZero(0, 0, 0, 0);
const CCAffineTransform CCAffineTransformIdentity = {1, 0, 0, 1, 0, 0};

float CCPoint::getLength() const { return std::sqrt(x * x + y * y); }

bool CCRect::containsPoint(const CCPoint& p) const {
    // The edges are inclusive, so a point on the border counts as inside.
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool CCRect::intersectsRect(const CCRect& r) const {
    // Rectangles that only touch along an edge count as intersecting.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
}

float ccpDistance(const CCPoint& a, const CCPoint& b) { return (a - b).getLength(); }
float ccpLength(const CCPoint& a) { return a.getLength(); }

CCAffineTransform CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    CCAffineTransform t = {a, b, c, d, tx, ty};
    return t;
}

CCPoint CCPointApplyAffineTransform(const CCPoint& p, const CCAffineTransform& t) {
    return CCPoint(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

// The result applies t1 first and then t2. For example, t1 translating by tx=5 and t2 scaling by 2
// gives tx = 5·2 = 10.
CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2) {
    return CCAffineTransformMake(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,
                                 t1.c * t2.a + t1.d * t2.c, t1.c * t2.b + t1.d * t2.d,
                                 t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t) {
    float det = t.a * t.d - t.b * t.c;
    // A singular transform gives the all-zero transform, which maps every point to the origin.
    if (det == 0) {
        return CCAffineTransformMake(0, 0, 0, 0, 0, 0);
    }
    float inv = 1.0f / det;
    return CCAffineTransformMake(inv * t.d, -inv * t.b, -inv * t.c, inv * t.a, inv * (t.c * t.ty - t.d * t.tx),
                                 inv * (t.b * t.tx - t.a * t.ty));
}

CCRect CCRectApplyAffineTransform(const CCRect& r, const CCAffineTransform& t) {
    // All four corners are transformed and their bounds taken, so a rotated rectangle yields the
    // axis-aligned rectangle that encloses it.
    CCPoint p[4] = {CCPointApplyAffineTransform(CCPoint(r.getMinX(), r.getMinY()), t),
                    CCPointApplyAffineTransform(CCPoint(r.getMaxX(), r.getMinY()), t),
                    CCPointApplyAffineTransform(CCPoint(r.getMinX(), r.getMaxY()), t),
                    CCPointApplyAffineTransform(CCPoint(r.getMaxX(), r.getMaxY()), t)};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, p[i].x);
        maxX = std::max(maxX, p[i].x);
        minY = std::min(minY, p[i].y);
        maxY = std::max(maxY, p[i].y);
    }
    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

NS_CC_END
