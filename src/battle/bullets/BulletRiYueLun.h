// The poison flask of tower 116: flies to where its target stood and bursts; at the
// burst's frame event every enemy in the circle gets the poison mark, a hit and a poison
// of 1 s (ticks every 0.1 / 0.08 / 0.05 s by level), every treasure in it a hit.
// Tower 117's bottle is the same bullet with other art (BulletYinYangErQiPing).
#pragma once

#include "BulletLandingBurst.h"

// The art that tells the flask of 116 from the bottle of 117.
struct PoisonBurstArt {
    const char* bulletFile;   // the picture in flight
    BurstArt burst;           // the burst armature
    const char* statusFolder; // the poison mark put on each enemy reached
    const char* statusName;
    float statusScale;
    bool soundAfterFadeIn; // the sound plays after the fade-in starts (117) or before (116)
};

class BulletRiYueLun : public BulletLandingBurst {
  public:
    BulletRiYueLun();
    // No bullet type: it stays 0.
    static BulletRiYueLun* create();
    bool init() override;

    void hitTarget() override;

    // The poison's tick interval of a bullet level.
    static float poisonIntervalForLevel(int level);
    const PoisonBurstArt& getPoisonArt() const { return m_poisonArt; }

  protected:
    explicit BulletRiYueLun(const PoisonBurstArt& art);
    const BurstArt& burstArt() const override;
    // A 1 s poison of the level's tick, a tenth of one more roll per tick.
    BulletEffect* createAreaEffect() override;

    PoisonBurstArt m_poisonArt;
};
