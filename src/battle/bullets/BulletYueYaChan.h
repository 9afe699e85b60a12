// The pulse of tower 110: it sits on the tower, bursts after a plain 0.1 s, and at the
// burst's frame event hurts every enemy and treasure in the tower's range circle; each
// enemy hit may be stunned.
#pragma once

#include "Bullet.h"

class BulletYueYaChan : public Bullet {
  public:
    BulletYueYaChan();
    static BulletYueYaChan* create(int bulletType, int level);

    // Only watches the burst (a burst whose event never comes still hits once).
    void update(float dt) override;

    virtual int getRadius();
    virtual void setRadius(int radius);
    virtual float getStunChance();
    virtual void setStunChance(float chance);
    using Bullet::init;
    virtual bool init(int bulletType, int level);

    // The 0.1 s delay (not scaled by the game speed), then the burst.
    void startDelay();
    // The burst armature on the bullet.
    void explode();
    void onExplosionFrameEvent(cc::CCBone* bone, const char* eventName, int originFrame, int currentFrame);
    // The pulse, then the standard end.
    void hitTarget();

    // The stun chance of a tower level: 0.25, 0.4, 0.5.
    static float stunChanceForLevel(int level);
    // The stun duration of a bullet level: 0.5, 0.7, 0.8 s.
    static float stunDurationForLevel(int level);

  protected:
    void onMissedFrameEvent() override;
    // Electricity, the hurt and the stun roll on one enemy.
    void hitEnemy(AttackableInterface* enemy);

    int m_radius;
    float m_stunChance;
};
