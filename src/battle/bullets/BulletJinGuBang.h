// The beam of tower 103: laid from the tower along its aim, it hurts every enemy and
// treasure whose hit box meets one of its two side edges when the beam armature's frame
// event comes, provided the shot's target is still alive then. It never moves.
#pragma once

#include "Bullet.h"

class BulletJinGuBang : public Bullet {
  public:
    BulletJinGuBang();
    static BulletJinGuBang* create(int bulletType, int level);

    // Only watches the beam armature (a beam whose event never comes still hits once).
    void update(float dt) override;

    using Bullet::init;
    virtual bool init(int bulletType, int level);

    // Runs the CCSequence (inside a CCSpeed of tag 1 at the game speed) whose only step
    // shows the beam.
    void startBeam();
    // The beam armature, the display node hidden.
    void showBeam();
    void onBeamFrameEvent(cc::CCBone* bone, const char* eventName, int originFrame, int currentFrame);
    // The damage of the shot, then the standard end.
    void hitBeamTargets();

    // Length of the beam: the unscaled content width of the display node.
    float getBeamLength();
    // The two side edges A-B and C-D of the beam, from the bullet's position and rotation.
    void beamEdges(cc::CCPoint& a, cc::CCPoint& b, cc::CCPoint& c, cc::CCPoint& d);

  protected:
    // Bullet::init, the display node of the beam art and the shot's sound.
    bool initBeam(const char* sound);
    void onMissedFrameEvent() override;
};
