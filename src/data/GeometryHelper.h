// Geometry for range tests, hit tests and turning. Angles are degrees clockwise from +y
// (0 up, 90 right), like node rotation.
#pragma once

#include "engine.h"

// Distance between two points.
double getDistance(const cc::CCPoint& a, const cc::CCPoint& b);
// Cross product of the vectors a->b and c->d.
double crossProduct(const cc::CCPoint& a, const cc::CCPoint& b, const cc::CCPoint& c, const cc::CCPoint& d);
// Side of the line q->r on which p lies: 1 or -1; 0 collinear inside the segment's box; 2 otherwise.
int getOrientation(const cc::CCPoint& p, const cc::CCPoint& q, const cc::CCPoint& r);
bool isSegmentIntersect(const cc::CCPoint& a1, const cc::CCPoint& a2, const cc::CCPoint& b1, const cc::CCPoint& b2);
bool isSegmentIntersectRect(const cc::CCPoint& a, const cc::CCPoint& b, const cc::CCRect& r);
bool isCircleIntersectRect(const cc::CCPoint& centre, float radius, const cc::CCRect& r);
// Direction of from->to in [-180, 180]; a zero vector gives 180.
double getAngle(const cc::CCPoint& from, const cc::CCPoint& to);
// Brings an angle into [-180, 180].
float normalizeAngle(float degrees);
// v turned clockwise by the angle.
cc::CCPoint rotateVector(const cc::CCPoint& v, float degrees);
