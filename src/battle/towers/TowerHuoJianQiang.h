// Tower 101: a thrower. A throw starts only when the timer has passed the interval and the
// throwing animation is not playing; the stone is armed at the start of the throw and
// launched at the animation's frame event, where the timer is reset.
#pragma once

#include "TowerCommonShape.h"

class BulletHuoJianQiang;

class TowerHuoJianQiang : public TowerCommonShape {
  public:
    TowerHuoJianQiang();
    ~TowerHuoJianQiang() override;
    CREATE_FUNC(TowerHuoJianQiang);

    void attack(float dt) override;
    // The launch: timer reset, body back, and the armed stone flies when its target is
    // still set with hit points left. A second event of one throw only shows the body.
    void onAttackFrameEvent(cc::CCBone* bone, const char* eventName, int originFrame,
                            int currentFrame) override;
    // Also forgets the target of the stone waiting for its launch.
    void onTargetRemoved(AttackableInterface* t) override;

    // The stone waiting for the frame event, or null.
    BulletHuoJianQiang* getPendingBullet() { return m_pendingBullet; }

  private:
    void setPendingBullet(BulletHuoJianQiang* bullet);

    BulletHuoJianQiang* m_pendingBullet; // retained
};
