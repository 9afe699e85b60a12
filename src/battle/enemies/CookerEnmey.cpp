/*
 * Enemy type 219, registered with the factory under 219 by its namespace-scope creator, with the
 * AnimGGCooker armature anchored at (0.5, 0.25) and scaled 2.0. Its stats come from the sub-wave
 * record, and its death uses the shared smoke and gold armatures.
 */
#include "CookerEnmey.h"

#include "CCArmature.h"
#include "EnemyCreator.h"
#include "EnemyFactory.h"

USING_NS_CC;

namespace {

class CookerEnemyCreator : public EnemyCreator {
public:
    CookerEnemyCreator() { EnemyFactory::sharedEnemyFactory()->registerCreator(219, this); }
    Enemy* create() const override { return CookerEnmey::create(); }
};

const CookerEnemyCreator s_creator;

}  // namespace

bool CookerEnmey::init() {
    if (!Enemy::init()) return false;
    return true;
}

bool CookerEnmey::createDisplay() { return createTypeDisplay(219, "AnimGGCooker", ccp(0.5f, 0.25f), 2.0f); }

bool CookerEnmey::setupFromWave(int levelId, int wave, int subWave, float factor) {
    return setupStatsFromWave(levelId, wave, subWave, factor);
}

void CookerEnmey::die() {
    showDeathArmatures(frameEvent_selector(CookerEnmey::onDieFrameEvent));
    Enemy::die();
}

void CookerEnmey::onDieFrameEvent(CCBone* bone, const char* event, int originFrame, int currentFrame) {
    // Finished before onDieFinished, so the next tick removes the enemy.
    m_state = kStateFinished;
    onDieFinished(bone, event, originFrame, currentFrame);
}
