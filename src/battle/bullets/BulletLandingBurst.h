// Family base of the bullets that fly to a stored point and burst there (towers 104, 107,
// 109, 112, 116, 117): the speed, the point, the target's kind at the shot and the radius;
// the flight; the burst armature whose frame event runs the type's area routine; and the
// safety net that still runs it, with a log line, when the burst stops without its event.
#pragma once

#include "Bullet.h"

// The burst armature of a type: "<folder>/<name>" with its scale, rotation and playback
// speed scale.
struct BurstArt {
    const char* folder;
    const char* name;
    float scale;
    float rotation;
    float speedScale;
};

class BulletEffect;

class BulletLandingBurst : public Bullet {
  public:
    BulletLandingBurst();

    // Only the burst's frame event (or the safety net) ends the bullet.
    void update(float dt) override;

    virtual int getSpeed();
    virtual void setSpeed(int speed);
    virtual cc::CCPoint getTargetPosition();
    virtual void setTargetPosition(const cc::CCPoint& point);
    virtual int getTargetType();
    virtual void setTargetType(int type);
    virtual int getSplashRadius();
    virtual void setSplashRadius(int radius);

    // Flies from its position to the target position (distance / speed seconds, scaled by
    // the game speed), then bursts.
    void flyToTargetPosition();
    // The end of the flight: the burst armature plays on the bullet, the bullet's picture
    // hides, and the bullet stays where it landed.
    void explode();
    // The burst's frame event: the area routine, once.
    void onExplosionFrameEvent(cc::CCBone* bone, const char* eventName, int originFrame, int currentFrame);
    // The type's area routine; ends the bullet.
    virtual void hitTarget() = 0;

    // The burst armature once it plays, or null.
    cc::CCArmature* getBurstArmature() { return m_burstArmature; }

  protected:
    virtual const BurstArt& burstArt() const = 0;
    // The burst stopped without its event: the area routine runs anyway.
    void onMissedFrameEvent() override;
    // The picture fades in over `seconds` (its own action, not scaled by the game speed).
    void fadeInBulletNode(float seconds);
    // Hurts every target of the array with its own roll.
    void hurtEach(cc::CCArray* targets);
    // The area routine of a full hit with a splash (towers 107, 109), once: the target, if
    // still set and alive, takes a full hit (then shows the splash armature when
    // `markTarget` and it is still set); every other enemy in the circle shows the splash
    // armature "<folder>/<name>" and takes half of one more roll. Treasures are never
    // splashed. Then the standard end.
    void hitTargetWithSplash(const char* folder, const char* name, float scale, bool markTarget);
    // The area routine of a burst that leaves an effect (towers 112, 116, 117), once: every
    // enemy in the circle shows the status armature "<folder>/<name>", takes a hit of its
    // own roll and then gets the effect of createAreaEffect(), already typed when it is
    // handed over (so it merges with one already held); every treasure in the circle takes
    // a hit. Then the standard end.
    void hitAreaWithEffect(const char* folder, const char* name, float scale,
                           const cc::CCPoint& position = cc::CCPoint(0, 0));
    // The effect hitAreaWithEffect leaves on one enemy, with its scene, type and values set
    // (the target comes after), or null for none.
    virtual BulletEffect* createAreaEffect();

    int m_speed;
    cc::CCPoint m_targetPosition;
    int m_targetType;
    int m_splashRadius;
    cc::CCArmature* m_burstArmature; // a child of the bullet
    bool m_burstHit;
};
