/*
 * Provides the distance, cross-product and side tests behind the segment, rectangle and circle hit
 * checks, plus conversion between vectors and angles. getOrientation feeds isSegmentIntersect,
 * which isSegmentIntersectRect runs on each rectangle edge. getAngle and normalizeAngle together
 * turn vectors in rotateVector. EPS is the tolerance for zero throughout.
 */
#include "GeometryHelper.h"

#include <cmath>

USING_NS_CC;

static const float EPS = 0.00001f;

double getDistance(const CCPoint& a, const CCPoint& b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    float s = dx * dx + dy * dy;
    return sqrt((double)s);
}

double crossProduct(const CCPoint& a, const CCPoint& b, const CCPoint& c, const CCPoint& d) {
    float value = (b.x - a.x) * (d.y - c.y) - (d.x - c.x) * (b.y - a.y);
    return (double)value;
}

int getOrientation(const CCPoint& p, const CCPoint& q, const CCPoint& r) {
    // The cross product of q->p and q->r: with q (0,0), r (1,0) and p (0,1) it is -1, so a point
    // above a rightward line gets -1.
    double h = crossProduct(q, p, q, r);
    if (fabs(h) >= (double)EPS) return h > 0 ? 1 : -1;
    float minX = q.x < r.x ? q.x : r.x;
    float maxX = q.x < r.x ? r.x : q.x;
    float minY = q.y < r.y ? q.y : r.y;
    float maxY = q.y < r.y ? r.y : q.y;
    if (p.x - minX > EPS && p.x - maxX < EPS && p.y - minY > EPS && p.y - maxY < EPS) return 0;
    return 2;
}

bool isSegmentIntersect(const CCPoint& a1, const CCPoint& a2, const CCPoint& b1, const CCPoint& b2) {
    int o1 = getOrientation(a1, b1, b2);
    int o2 = getOrientation(a2, b1, b2);
    // Same side of b1->b2 gives a product of 1, so the segments cannot cross; opposite sides give
    // -1 and go on to the second test.
    if (o1 * o2 >= 1) return false;
    int o3 = getOrientation(b1, a1, a2);
    int o4 = getOrientation(b2, a1, a2);
    return o3 * o4 < 1;
}

bool isSegmentIntersectRect(const CCPoint& a, const CCPoint& b, const CCRect& r) {
    // An endpoint inside the rectangle is a hit with no edge tests; otherwise the segment is
    // tested against the left, bottom, right and top edges in that order.
    if (r.containsPoint(a) || r.containsPoint(b)) return true;
    float x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    if (isSegmentIntersect(a, b, ccp(x, y + h), ccp(x, y))) return true;
    if (isSegmentIntersect(a, b, ccp(x, y), ccp(x + w, y))) return true;
    if (isSegmentIntersect(a, b, ccp(x + w, y), ccp(x + w, y + h))) return true;
    if (isSegmentIntersect(a, b, ccp(x, y + h), ccp(x + w, y + h))) return true;
    return false;
}

bool isCircleIntersectRect(const CCPoint& centre, float radius, const CCRect& r) {
    float w = r.size.width;
    float h = r.size.height;
    float dx = centre.x - (r.origin.x + w / 2);
    float dy = centre.y - (r.origin.y + h / 2);
    // Clamping the centre's offset to the half sizes gives the nearest point of the rectangle.
    // With rect (0,0,10,10), centre (15,5) and radius 6, the offset (10,0) clamps to (5,0),
    // leaving 25 - 36 < EPS, a hit.
    float nx = dx < 0.5 * w ? dx : (float)(0.5 * w);
    nx = nx > -0.5 * w ? nx : (float)(-0.5 * w);
    float ny = dy < 0.5 * h ? dy : (float)(0.5 * h);
    ny = ny > -0.5 * h ? ny : (float)(-0.5 * h);
    float ex = dx - nx;
    float ey = dy - ny;
    return ex * ex + ey * ey - radius * radius < EPS;
}

double getAngle(const CCPoint& from, const CCPoint& to) {
    float dx = to.x - from.x;
    float dy = to.y - from.y;
    if (fabs((double)dx) < (double)EPS) return dy > EPS ? 0 : 180;
    if (fabs((double)dy) < (double)EPS) return dx > EPS ? 90 : -90;
    float quotient = (float)((double)fabsf(dx) / (double)fabsf(dy));
    // Radians to degrees. From (0,0): to (1,1) gives 45, to (1,-1) gives 135, to (-1,1) gives -45,
    // and to (-1,-1) gives -135.
    float a = atanf(quotient) * 57.29578f;
    if (dx > EPS && dy > EPS) return a;
    if (dx > EPS && dy < EPS) return 180 - a;
    if (dx < EPS && dy > EPS) return -a;
    return a - 180;
}

float normalizeAngle(float degrees) {
    // Steps of 360: 370 gives 10, -540 gives -180.
    while (degrees < -180 || degrees > 180) {
        if (degrees < -180) degrees += 360;
        if (degrees > 180) degrees -= 360;
    }
    return degrees;
}

CCPoint rotateVector(const CCPoint& v, float degrees) {
    double len = getDistance(v, ccp(0, 0));
    float b = normalizeAngle((float)(getAngle(ccp(0, 0), v) + degrees));
    // x takes the sine and y the cosine because angles run clockwise from +y; (0,1) turned by 90
    // gives (1,0).
    return ccp((float)(len * sin(b * 0.017453292)), (float)(len * cos(b * 0.017453292)));
}
