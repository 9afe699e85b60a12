// The common shape of the armature tower types: a turning body picture from the level's
// sheet, a hidden firing armature shown (with the body's rotation) on every shot until its
// frame event, the standard statistics, targeting and timer, and at an upgrade a rebuild
// of both that keeps the body's rotation (level 3: only the rebuild).
//
// A type derives from it, passes its TowerArt row to the constructor and overrides
// `attack(float dt)`; readiness, targeting and timer are Tower's standard ones. See Tower.h.
#pragma once

#include "Tower.h"

class BulletPointFlight;

// The art of one type. Files live in "texture/tower/<tower id>/":
//   sheet      <stem><level>0.plist (+ .png), the body frame and the firing armature's frames
//   armature   export <stem><level>.ExportJson, armature <stem><level>
struct TowerArt {
    const char* stem;      // e.g. "AnimTGlue"
    const char* bodyFrame; // printf pattern of the level, e.g. "PicTGlue%d_1.png"
    float scale;           // of the body and the armature
    bool setAnchor;        // false: both keep their default anchors
    float anchorX, anchorY;
    bool quarterTurn;       // the tower node turns +90 degrees at build
    const char* groundFile; // picture under the tower in the tower's folder, or null
    float groundScale;
};

class TowerCommonShape : public Tower {
  public:
    explicit TowerCommonShape(const TowerArt& art);

    void createDisplay() override;
    // Standard level-up, the rebuild of the new level's art, then the upgrade effect.
    void showUpgrade() override;
    // Hides the ground picture, then the base removal.
    void showRemoveEffect() override;

    // Frame event of the firing armature: the body shows again (not while leaving).
    virtual void onAttackFrameEvent(cc::CCBone* bone, const char* eventName, int originFrame,
                                    int currentFrame);

    const TowerArt& getArt() const { return m_art; }
    cc::CCArmature* getFiringArmature();

  protected:
    // Body and firing armature of the level; a body already shown gives its rotation.
    void buildDisplay(int level);
    // Hides the body, shows the firing armature turned like the body and plays it.
    void playFiringArmature();
    bool isFiringArmaturePlaying();
    std::string towerFolder() const;
    // The shot of the types whose bullet flies to a point (BulletPointFlight), made by the
    // type after the firing armature started (null when it could not be made: nothing
    // happens). Armed, given speedForLevel(its level) when a table is given (else it keeps
    // its own speed), turned like the body, sent to where the target stands, hidden when
    // asked, then in the scene's bullet list; the timer restarts.
    void shootPointFlight(BulletPointFlight* bullet, int (*speedForLevel)(int), bool hidden);
    // The point-flight speed of towers 101, 102 and 113 at a bullet level: 1000, 1500, 2000.
    static int pointFlightSpeed(int level);

    TowerArt m_art;
};
