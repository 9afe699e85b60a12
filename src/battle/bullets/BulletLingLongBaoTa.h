// The pulse of tower 118: a sun picture that grows for 0.2 s, then raises the attack of
// every tower whose body box meets the tower's range circle (the sender included).
#pragma once

#include "Bullet.h"

class BulletLingLongBaoTa : public Bullet {
  public:
    BulletLingLongBaoTa();
    CREATE_FUNC(BulletLingLongBaoTa);

    // Ended by its pulse only.
    void update(float dt) override;
    // Rescales the pulse (the CCSpeed of tag 1 on the bullet node).
    void onGameSpeedChanged(float oldSpeed, float newSpeed) override;

    virtual int getSpeed();
    virtual void setSpeed(int speed);
    virtual int getRadius();
    virtual void setRadius(int radius);

    bool init() override;

    // The picture scales to 1.0 in 0.2 s (at the game speed), then hitTowers.
    void startPulse();
    // Every tower in the circle gets attack 1.2 for 5 s; then the standard end.
    void hitTowers();

  protected:
    int m_speed;
    int m_radius;
};
