/*
 * Enemy type 218: its creator registers it under 218, and its body is AnimGGCookera with the
 * anchor set well right of centre (0.7, 0.3) at scale 2.0. Stats come from the sub-wave record,
 * and death plays the shared smoke and gold armatures.
 */
#include "CookeraEnmey.h"

#include "CCArmature.h"
#include "EnemyCreator.h"
#include "EnemyFactory.h"

USING_NS_CC;

namespace {

class CookeraEnemyCreator : public EnemyCreator {
public:
    CookeraEnemyCreator() { EnemyFactory::sharedEnemyFactory()->registerCreator(218, this); }
    Enemy* create() const override { return CookeraEnmey::create(); }
};

const CookeraEnemyCreator s_creator;

}  // namespace

bool CookeraEnmey::init() {
    if (!Enemy::init()) return false;
    return true;
}

bool CookeraEnmey::createDisplay() { return createTypeDisplay(218, "AnimGGCookera", ccp(0.7f, 0.3f), 2.0f); }

bool CookeraEnmey::setupFromWave(int levelId, int wave, int subWave, float factor) {
    return setupStatsFromWave(levelId, wave, subWave, factor);
}

void CookeraEnmey::die() {
    showDeathArmatures(frameEvent_selector(CookeraEnmey::onDieFrameEvent));
    Enemy::die();
}

void CookeraEnmey::onDieFrameEvent(CCBone* bone, const char* event, int originFrame, int currentFrame) {
    // The gold armature's frame event lands here; the finished state makes the next tick remove
    // the enemy.
    m_state = kStateFinished;
    onDieFinished(bone, event, originFrame, currentFrame);
}
