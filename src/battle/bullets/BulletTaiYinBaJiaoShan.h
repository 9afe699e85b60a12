// The fan of tower 114: spins along a straight line until it leaves the field, hurting
// every enemy and treasure the sides of its 80 x 80 box touch, each at most once.
#pragma once

#include "BulletStraightFlight.h"

class BulletTaiYinBaJiaoShan : public BulletStraightFlight {
  public:
    BulletTaiYinBaJiaoShan();
    ~BulletTaiYinBaJiaoShan() override;
    static BulletTaiYinBaJiaoShan* create(int bulletType, int level);

    // One step, then the hit tests (only while on the field).
    void update(float dt) override;

    using Bullet::init;
    virtual bool init(int bulletType, int level);

    // What this fan has hurt so far (retained).
    cc::CCArray* getHitEnemies() { return m_hitEnemies; }
    cc::CCArray* getHitTreasures() { return m_hitTreasures; }

  protected:
    cc::CCArray* m_hitEnemies;
    cc::CCArray* m_hitTreasures;
};
