// Geometry helpers: the tables of values the battle relies on.
#include <gtest/gtest.h>

#include "GeometryHelper.h"

USING_NS_CC;

TEST(Geometry, AngleOfADirectionIsClockwiseFromUp) {
    struct Case {
        float x, y;
        double angle;
    } cases[] = {
        {0, 5, 0},    {5, 0, 90},     {0, -5, 180},  {-5, 0, -90},  {1, 1, 45},
        {1, -1, 135}, {-1, 1, -45},   {-1, -1, -135}, {0, 0, 180},   {1, 1.7320508f, 30},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(getAngle(ccp(0, 0), ccp(c.x, c.y)), c.angle, 1e-4) << c.x << ", " << c.y;
    }
    // Relative to the first point, not the origin.
    EXPECT_NEAR(getAngle(ccp(10, 10), ccp(20, 10)), 90, 1e-9);
}

TEST(Geometry, NormalizeAngleKeepsTheClosedRange) {
    struct Case {
        float in, out;
    } cases[] = {{540, 180}, {-190, 170}, {180, 180}, {-180, -180}, {0, 0}, {720, 0}, {-540, -180}, {190, -170}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(normalizeAngle(c.in), c.out) << c.in;
}

TEST(Geometry, RotateVectorTurnsClockwise) {
    struct Case {
        float x, y, degrees, ex, ey;
    } cases[] = {{0, 10, 90, 10, 0}, {10, 0, 90, 0, -10}, {0, 10, -90, -10, 0}, {0, 10, 180, 0, -10}, {3, 4, 0, 3, 4}};
    for (const Case& c : cases) {
        CCPoint p = rotateVector(ccp(c.x, c.y), c.degrees);
        EXPECT_NEAR(p.x, c.ex, 1e-4) << c.x << "," << c.y << " by " << c.degrees;
        EXPECT_NEAR(p.y, c.ey, 1e-4) << c.x << "," << c.y << " by " << c.degrees;
    }
}

TEST(Geometry, DistanceAndCrossProduct) {
    EXPECT_DOUBLE_EQ(getDistance(ccp(0, 0), ccp(3, 4)), 5.0);
    EXPECT_DOUBLE_EQ(getDistance(ccp(1, 1), ccp(1, 1)), 0.0);
    EXPECT_DOUBLE_EQ(crossProduct(ccp(0, 0), ccp(1, 0), ccp(0, 0), ccp(0, 1)), 1.0);
    EXPECT_DOUBLE_EQ(crossProduct(ccp(0, 0), ccp(0, 1), ccp(0, 0), ccp(1, 0)), -1.0);
}

TEST(Geometry, OrientationSidesAndCollinearCases) {
    struct Case {
        CCPoint p, q, r;
        int expected;
    } cases[] = {
        {ccp(5, 5), ccp(0, 0), ccp(10, 10), 0},    // middle of a diagonal segment
        {ccp(15, 15), ccp(0, 0), ccp(10, 10), 2},  // on its extension beyond r
        {ccp(0, 0), ccp(0, 0), ccp(10, 10), 2},    // on its first end: not inside by more than EPS
        {ccp(5, 0), ccp(0, 0), ccp(10, 0), 2},     // collinear with a horizontal segment
        {ccp(0, 5), ccp(0, 0), ccp(10, 0), -1},
        {ccp(0, -5), ccp(0, 0), ccp(10, 0), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getOrientation(c.p, c.q, c.r), c.expected) << c.p.x << "," << c.p.y;
    }
}

TEST(Geometry, SegmentsCrossWhenEachSplitsTheOther) {
    EXPECT_TRUE(isSegmentIntersect(ccp(0, 0), ccp(10, 10), ccp(0, 10), ccp(10, 0)));
    EXPECT_FALSE(isSegmentIntersect(ccp(0, 0), ccp(10, 10), ccp(20, 0), ccp(30, 10)));
    EXPECT_FALSE(isSegmentIntersect(ccp(0, 0), ccp(4, 4), ccp(0, 10), ccp(10, 0)));
    // One end of the second segment lies inside the first (orientation 0).
    EXPECT_TRUE(isSegmentIntersect(ccp(0, 0), ccp(10, 10), ccp(5, 5), ccp(10, 0)));
}

TEST(Geometry, SegmentAgainstRectangle) {
    CCRect r = CCRectMake(10, 10, 20, 20);
    EXPECT_TRUE(isSegmentIntersectRect(ccp(15, 15), ccp(100, 100), r));  // one end inside
    EXPECT_TRUE(isSegmentIntersectRect(ccp(100, 100), ccp(10, 10), r));  // end on the corner
    EXPECT_TRUE(isSegmentIntersectRect(ccp(0, 0), ccp(40, 40), r));      // diagonally through
    EXPECT_TRUE(isSegmentIntersectRect(ccp(20, 0), ccp(20, 40), r));     // straight through
    EXPECT_FALSE(isSegmentIntersectRect(ccp(0, 40), ccp(40, 80), r));    // beside it
    EXPECT_FALSE(isSegmentIntersectRect(ccp(0, 0), ccp(5, 35), r));
}

TEST(Geometry, CircleAgainstRectangle) {
    CCRect r = CCRectMake(10, 10, 20, 20);
    struct Case {
        CCPoint centre;
        float radius;
        bool hit;
    } cases[] = {
        {ccp(7, 20), 3.0f, true},     // 3 left of the left edge, radius 3
        {ccp(7, 20), 2.9f, false},    // radius 2.9
        {ccp(20, 20), 0.0f, true},    // centre inside
        {ccp(33, 33), 4.3f, true},    // corner at distance 4.243
        {ccp(33, 33), 4.2f, false},
        {ccp(20, 35), 5.0f, true},    // above the top edge
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isCircleIntersectRect(c.centre, c.radius, r), c.hit) << c.centre.x << "," << c.centre.y << " r " << c.radius;
    }
}
