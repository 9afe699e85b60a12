// Family base of the bullets that fly straight to where their target stood and hit that
// target on arrival (towers 101, 105, 111, 113, 115): the speed, the flight in the CCSpeed
// of tag 1 and the hit rule "target still set and alive -> the type's hit, then the end".
#pragma once

#include "Bullet.h"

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
    // Plays the bullet's sound once (the full path of the file, as every battle sound).
    static void playSound(const char* file);
    // A hit armature "<folder>/<name>" at (0, 0) with the scale, animation 0 playing.
    static cc::CCArmature* hitArmature(const char* folder, const char* name, float scale);

    int m_speed;
};
