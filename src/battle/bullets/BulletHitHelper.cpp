/*
 * Tests targets by their hit rects placed at their positions, using either a circle or two
 * segments. collect gathers the matching enemies and treasures from the scene lists chosen by the
 * kEnemies and kTreasures bits.
 */
#include "BulletHitHelper.h"

#include "AttackableInterface.h"
#include "GameScene.h"
#include "GeometryHelper.h"

USING_NS_CC;

CCRect BulletHitHelper::rectOf(AttackableInterface* t) {
    CCRect rect = t->getHitRect();
    // Hit rects are relative to the target. Example: origin (-10, -20) on a target at (100, 50) →
    // (90, 30).
    rect.origin = rect.origin + t->getPosition();
    return rect;
}

bool BulletHitHelper::circleHits(const CCPoint& centre, float radius, AttackableInterface* t) {
    return t && isCircleIntersectRect(centre, radius, rectOf(t));
}

bool BulletHitHelper::edgesHit(const CCPoint& a, const CCPoint& b, const CCPoint& c, const CCPoint& d,
                               AttackableInterface* t) {
    if (!t)
        return false;
    CCRect rect = rectOf(t);
    // A target counts when either segment, a-b or c-d, crosses its rect.
    return isSegmentIntersectRect(a, b, rect) || isSegmentIntersectRect(c, d, rect);
}

bool BulletHitHelper::isHittableTreasure(AttackableInterface* t) {
    // Only living treasures are hittable. Enemies are passed to the test without this check.
    return t && t->isAlive();
}

namespace {

struct CircleTest {
    CCPoint centre;
    float radius;
    bool operator()(AttackableInterface* t) const { return BulletHitHelper::circleHits(centre, radius, t); }
};

struct EdgeTest {
    CCPoint a, b, c, d;
    bool operator()(AttackableInterface* t) const { return BulletHitHelper::edgesHit(a, b, c, d, t); }
};

// Returns a new autoreleased array, empty for a null scene or when no list bit is set. Enemies
// come first, then treasures.
template <class Test> CCArray* collect(GameScene* scene, int lists, const Test& test) {
    CCArray* result = CCArray::create();
    if (!scene)
        return result;
    CCObject* obj = NULL;
    // A list is scanned only when its bit is set in `lists` and the scene has that list.
    if ((lists & BulletHitHelper::kEnemies) && scene->getEnemies()) {
        CCARRAY_FOREACH(scene->getEnemies(), obj) {
            AttackableInterface* t = static_cast<AttackableInterface*>(obj);
            if (test(t))
                result->addObject(t);
        }
    }
    if ((lists & BulletHitHelper::kTreasures) && scene->getTreasures()) {
        CCARRAY_FOREACH(scene->getTreasures(), obj) {
            AttackableInterface* t = static_cast<AttackableInterface*>(obj);
            // The alive check runs before the geometry test, so dead treasures are never tested.
            if (BulletHitHelper::isHittableTreasure(t) && test(t))
                result->addObject(t);
        }
    }
    return result;
}

} // namespace

CCArray* BulletHitHelper::targetsInCircle(GameScene* scene, const CCPoint& centre, float radius, int lists) {
    // The test is built by aggregate initialisation and passed by reference into collect.
    CircleTest test = {centre, radius};
    return collect(scene, lists, test);
}

CCArray* BulletHitHelper::targetsOnEdges(GameScene* scene, const CCPoint& a, const CCPoint& b,
                                         const CCPoint& c, const CCPoint& d, int lists) {
    EdgeTest test = {a, b, c, d};
    return collect(scene, lists, test);
}
