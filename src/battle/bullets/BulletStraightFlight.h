// Base of the bullets that move themselves in a straight line along their rotation (the
// arrows of tower 106 and the fan of tower 114): each frame a step of dt x speed x game
// speed, the end once the bullet leaves the 1920 x 1280 field (its edge counts as inside),
// and the two side edges of the box the bullet carries for its hit tests.
#pragma once

#include "Bullet.h"

class BulletStraightFlight : public Bullet {
  public:
    BulletStraightFlight();

    virtual int getSpeed();
    virtual void setSpeed(int speed);

    // Nothing to rescale: the step reads the game speed every frame.
    void onGameSpeedChanged(float oldSpeed, float newSpeed) override;

    // The two sides of the box of half size (halfAcross, halfAlong) turned with the bullet
    // around its position: A-B on the left, C-D on the right of the flight.
    void sideEdges(float halfAcross, float halfAlong, cc::CCPoint& a, cc::CCPoint& b, cc::CCPoint& c,
                   cc::CCPoint& d);

  protected:
    // Moves one step; false (and the standard end) once the new position is off the field.
    bool stepForward(float dt);

    int m_speed;
};
