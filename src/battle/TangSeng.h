// The defended figure: holds the battle's hit points and shows an idle animation that
// turns into a hurt animation each time an enemy reaches it.
#pragma once

#include "engine.h"

class Difficult;

namespace cc {
class CCArmature;
class CCBone;
}  // namespace cc

class TangSeng : public cc::CCNode {
public:
    TangSeng();

    static TangSeng* create(int levelId, Difficult* difficult);
    bool init() override;

    virtual int getMaxHp() const { return m_maxHp; }
    virtual void setMaxHp(int maxHp) { m_maxHp = maxHp; }
    virtual int getHp() const { return m_hp; }
    virtual void setHp(int hp) { m_hp = hp; }
    virtual int getLevelId() const { return m_levelId; }
    virtual void setLevelId(int levelId) { m_levelId = levelId; }
    virtual Difficult* getDifficult() const { return m_difficult; }
    virtual void setDifficult(Difficult* difficult) { m_difficult = difficult; }
    virtual cc::CCArmature* getArmature() const { return m_armature; }
    virtual void setArmature(cc::CCArmature* armature) { m_armature = armature; }

    // maxHp := hp := the difficulty's hit points.
    void initHp();
    // Shows the hurt animation until its first frame event.
    void playHurt();
    // Back to idle.
    void onHurtFrameEvent(cc::CCBone* bone, const char* eventName, int originFrame, int currentFrame);

    // Watches the hurt animation: one that stops without its frame event goes back to
    // idle (with a log line) instead of holding the hurt pose.
    void update(float dt) override;

private:
    // Replaces the shown armature by a new one of the export; the hurt one reports
    // its frame events here.
    void showArmature(const char* name, bool hurt);

    int m_maxHp;
    int m_hp;
    int m_levelId;
    Difficult* m_difficult;
    cc::CCArmature* m_armature;
    bool m_hurtShown;
};
