/*
 * Enemy type 209, registered under 209 by its creator. It is drawn as AnimGCooker at anchor (0.5,
 * 0.25) and at the smaller scale 1.8. Its stats come from the sub-wave record, and dying plays the
 * shared smoke and gold armatures.
 */
#include "DuMuShuEnemy.h"

#include "CCArmature.h"
#include "EnemyCreator.h"
#include "EnemyFactory.h"

USING_NS_CC;

namespace {

class DuMuShuEnemyCreator : public EnemyCreator {
public:
    DuMuShuEnemyCreator() { EnemyFactory::sharedEnemyFactory()->registerCreator(209, this); }
    Enemy* create() const override { return DuMuShuEnemy::create(); }
};

const DuMuShuEnemyCreator s_creator;

}  // namespace

bool DuMuShuEnemy::init() {
    if (!Enemy::init()) return false;
    return true;
}

bool DuMuShuEnemy::createDisplay() { return createTypeDisplay(209, "AnimGCooker", ccp(0.5f, 0.25f), 1.8f); }

bool DuMuShuEnemy::setupFromWave(int levelId, int wave, int subWave, float factor) {
    return setupStatsFromWave(levelId, wave, subWave, factor);
}

void DuMuShuEnemy::die() {
    showDeathArmatures(frameEvent_selector(DuMuShuEnemy::onDieFrameEvent));
    Enemy::die();
}

void DuMuShuEnemy::onDieFrameEvent(CCBone* bone, const char* event, int originFrame, int currentFrame) {
    // Marked finished first, so the next tick takes the enemy out of the scene and its parent.
    m_state = kStateFinished;
    onDieFinished(bone, event, originFrame, currentFrame);
}
