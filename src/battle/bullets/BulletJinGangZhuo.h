// The bell of tower 104: flies to where its target stood; at the landing animation's frame
// event every enemy and every treasure in the circle is hurt, whatever became of the
// target.
#pragma once

#include "BulletLandingBurst.h"

class BulletJinGangZhuo : public BulletLandingBurst {
  public:
    static BulletJinGangZhuo* create(int bulletType, int level);

    using Bullet::init;
    virtual bool init(int bulletType, int level);

    // The end of the flight (the landing animation).
    void land();
    // The landing animation's frame event.
    void onLandFrameEvent(cc::CCBone* bone, const char* eventName, int originFrame, int currentFrame);
    // Every enemy, then every treasure, in the circle: each its own roll.
    void hitInSplash();
    void hitTarget() override;

  protected:
    const BurstArt& burstArt() const override;

  private:
    BurstArt m_art;
    char m_artName[32];
};
