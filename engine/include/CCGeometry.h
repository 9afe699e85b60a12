// Points, sizes, rectangles and affine transforms in design units (y up).
#pragma once

#include "CCPlatformMacros.h"

NS_CC_BEGIN

class CCPoint {
public:
    float x, y;
    CCPoint() : x(0), y(0) {}
    CCPoint(float px, float py) : x(px), y(py) {}
    void setPoint(float px, float py) { x = px; y = py; }
    // Exact float comparison with no tolerance, so two points reached by different arithmetic may
    // compare unequal.
    bool equals(const CCPoint& o) const { return x == o.x && y == o.y; }
    CCPoint operator+(const CCPoint& o) const { return CCPoint(x + o.x, y + o.y); }
    CCPoint operator-(const CCPoint& o) const { return CCPoint(x - o.x, y - o.y); }
    CCPoint operator-() const { return CCPoint(-x, -y); }
    CCPoint operator*(float a) const { return CCPoint(x * a, y * a); }
    bool operator==(const CCPoint& o) const { return equals(o); }
    bool operator!=(const CCPoint& o) const { return !equals(o); }
    float getLength() const;
    // Computed as the length of the difference vector, so it depends entirely on getLength.
    float getDistance(const CCPoint& o) const { return (*this - o).getLength(); }
};

class CCSize {
public:
    float width, height;
    CCSize() : width(0), height(0) {}
    CCSize(float w, float h) : width(w), height(h) {}
    void setSize(float w, float h) { width = w; height = h; }
    // Compares both dimensions exactly as floats, with no tolerance.
    bool equals(const CCSize& o) const { return width == o.width && height == o.height; }
};

class CCRect {
public:
    CCPoint origin;
    CCSize size;
    CCRect() {}
    CCRect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    void setRect(float x, float y, float w, float h) { origin.setPoint(x, y); size.setSize(w, h); }
    float getMinX() const { return origin.x; }
    // The centre is the origin plus half the extent. For example, origin.x 10 and width 30 give
    // 25; getMidY works the same way on y and height.
    float getMidX() const { return origin.x + size.width / 2.0f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.0f; }
    float getMaxY() const { return origin.y + size.height; }
    // Both origin and size must match exactly, so a rectangle with a negative width is not equal
    // to the same area written with a positive width.
    bool equals(const CCRect& r) const { return origin.equals(r.origin) && size.equals(r.size); }
    // Inclusive on all four edges: a point on the border of two adjacent cells lies in both.
    bool containsPoint(const CCPoint& p) const;
    // True also for rectangles that only touch at an edge or a corner.
    bool intersectsRect(const CCRect& r) const;
};

// Each argument is cast to float, so integer expressions can be passed directly. For example,
// ccp(1, 2) builds CCPoint(1.0f, 2.0f).
#define ccp(__X__, __Y__) cc::CCPoint((float)(__X__), (float)(__Y__))
#define CCPointMake(x, y) cc::CCPoint((float)(x), (float)(y))
#define CCSizeMake(w, h) cc::CCSize((float)(w), (float)(h))
#define CCRectMake(x, y, w, h) cc::CCRect((float)(x), (float)(y), (float)(w), (float)(h))

extern const CCPoint CCPointZero;
extern const CCSize CCSizeZero;
extern const CCRect CCRectZero;

float ccpDistance(const CCPoint& a, const CCPoint& b);
float ccpLength(const CCPoint& a);
// These inline wrappers only forward to the CCPoint operators, so they behave identically to the
// operator forms.
inline CCPoint ccpAdd(const CCPoint& a, const CCPoint& b) { return a + b; }
inline CCPoint ccpSub(const CCPoint& a, const CCPoint& b) { return a - b; }
inline CCPoint ccpMult(const CCPoint& a, float s) { return a * s; }

// 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct CCAffineTransform {
    // a, b, c and d form the linear part, and tx and ty form the translation. With a = d = 2, b =
    // c = 0, tx = 5 and ty = 0, the point (1, 1) maps to (2·1 + 0 + 5, 0 + 2·1 + 0) = (7, 2).
    float a, b, c, d;
    float tx, ty;
};
CCAffineTransform CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty);
extern const CCAffineTransform CCAffineTransformIdentity;
CCPoint CCPointApplyAffineTransform(const CCPoint& p, const CCAffineTransform& t);
// t1 applied first, then t2.
CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2);
CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t);
CCRect CCRectApplyAffineTransform(const CCRect& r, const CCAffineTransform& t);

NS_CC_END
