/*
 * Enemy type 212, built by a creator registered under 212 and drawn as AnimGGCapsule at anchor
 * (0.5, 0.3) and scale 2.0. Its stats are read straight from the sub-wave record, and dying shows
 * the shared smoke and gold armatures.
 */
#include "CapsuleEnmey.h"

#include "CCArmature.h"
#include "EnemyCreator.h"
#include "EnemyFactory.h"

USING_NS_CC;

namespace {

class CapsuleEnemyCreator : public EnemyCreator {
public:
    CapsuleEnemyCreator() { EnemyFactory::sharedEnemyFactory()->registerCreator(212, this); }
    Enemy* create() const override { return CapsuleEnmey::create(); }
};

const CapsuleEnemyCreator s_creator;

}  // namespace

bool CapsuleEnmey::init() {
    if (!Enemy::init()) return false;
    return true;
}

bool CapsuleEnmey::createDisplay() { return createTypeDisplay(212, "AnimGGCapsule", ccp(0.5f, 0.3f), 2.0f); }

bool CapsuleEnmey::setupFromWave(int levelId, int wave, int subWave, float factor) {
    return setupStatsFromWave(levelId, wave, subWave, factor);
}

void CapsuleEnmey::die() {
    // The smoke and gold come first, then the base death hides the bar and shows the reward.
    showDeathArmatures(frameEvent_selector(CapsuleEnmey::onDieFrameEvent));
    Enemy::die();
}

void CapsuleEnmey::onDieFrameEvent(CCBone* bone, const char* event, int originFrame, int currentFrame) {
    m_state = kStateFinished;
    onDieFinished(bone, event, originFrame, currentFrame);
}
