// Hit tests shared by the bullet types: a target's hit box on the field, circle and
// beam-edge tests, and the area loops (enemies unfiltered; destroyed treasures skipped, so
// a treasure that is already dying is never hit, and so never pays, a second time).
#pragma once

#include "engine.h"

class AttackableInterface;
class GameScene;

class BulletHitHelper {
  public:
    // The target's hit rect moved by its position.
    static cc::CCRect rectOf(AttackableInterface* t);
    // The circle of radius r around the centre meets the target's hit box.
    static bool circleHits(const cc::CCPoint& centre, float radius, AttackableInterface* t);
    // Segment A-B or segment C-D meets the target's hit box (the two edges of a beam or box).
    static bool edgesHit(const cc::CCPoint& a, const cc::CCPoint& b, const cc::CCPoint& c,
                         const cc::CCPoint& d, AttackableInterface* t);

    // Which lists an area loop walks.
    enum { kEnemies = 1, kTreasures = 2, kBoth = 3 };
    // A new autoreleased array: the scene's enemies whose box meets the circle (in array
    // order, alive or not), then its living treasures that meet it.
    static cc::CCArray* targetsInCircle(GameScene* scene, const cc::CCPoint& centre, float radius,
                                        int lists = kBoth);
    // The same for the two edges A-B and C-D.
    static cc::CCArray* targetsOnEdges(GameScene* scene, const cc::CCPoint& a, const cc::CCPoint& b,
                                       const cc::CCPoint& c, const cc::CCPoint& d, int lists = kBoth);
    // A treasure that may still be hit (a destroyed one waits for its gold animation).
    static bool isHittableTreasure(AttackableInterface* t);
};
