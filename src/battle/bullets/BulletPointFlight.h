// Family base of the bullets that fly straight to where their target stood and hit that
// target on arrival (towers 101, 102, 105, 111, 113, 115): the speed, the flight in the CCSpeed
// of tag 1 and the hit rule "target still set and alive -> the type's hit, then the end".
#pragma once

#include "Bullet.h"

class BulletEffect;

class BulletPointFlight : public Bullet {
  public:
    BulletPointFlight();

    // Ended by its hit only.
    void update(float dt) override;

    virtual int getSpeed();
    virtual void setSpeed(int speed);

    // Flies from its position to the point (distance / speed seconds, scaled by the game
    // speed), then hits.
    void flyTo(const cc::CCPoint& point);
    // The end of the flight: the type's hit when the target is still there and alive,
    // then the standard end in every case.
    void hitTarget();

  protected:
    // What the hit does to a living target (armatures, damage, effects).
    virtual void hitLivingTarget() = 0;
    // When the target is (still) an enemy: hands it the effect with the scene and duration,
    // then sets the effect's target and type. Handed over before it is typed, the effect
    // is appended next to any held one of its type. False (nothing done) with a null effect
    // or a target that is not an enemy.
    bool appendUntypedToEnemy(BulletEffect* effect, float duration, int effectType);

    int m_speed;
};
