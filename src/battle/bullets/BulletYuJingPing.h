// The glue blob of tower 102: flies to where its target stood, hurts it and slows an enemy.
#pragma once

#include "Bullet.h"

class BulletYuJingPing : public Bullet {
  public:
    BulletYuJingPing();
    static BulletYuJingPing* create(int bulletType, int level);

    // Ended by its hit only.
    void update(float dt) override;

    virtual int getSpeed();
    virtual void setSpeed(int speed);
    using Bullet::init;
    virtual bool init(int bulletType, int level);

    // Flies to the point (distance / speed seconds, scaled by the game speed), then hits.
    void flyTo(const cc::CCPoint& point);
    void hitTarget();

    // The slow factor of a bullet level: 0.8, 0.6, 0.4.
    static float slowFactorForLevel(int level);

  protected:
    int m_speed;
};
