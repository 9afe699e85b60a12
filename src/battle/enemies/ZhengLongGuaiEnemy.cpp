/*
 * Registers type 203 by constructing a file-local creator at static initialization. It gives
 * ZhengLongGuaiEnemy the AnimGGMilk armature, stats forwarded from the wave data, and a death
 * completed from the armature's frame event.
 */
#include "ZhengLongGuaiEnemy.h"

#include "CCArmature.h"
#include "EnemyCreator.h"
#include "EnemyFactory.h"

USING_NS_CC;

namespace {

class ZhengLongGuaiEnemyCreator : public EnemyCreator {
public:
    ZhengLongGuaiEnemyCreator() { EnemyFactory::sharedEnemyFactory()->registerCreator(203, this); }
    Enemy* create() const override { return ZhengLongGuaiEnemy::create(); }
};

const ZhengLongGuaiEnemyCreator s_creator;

}  // namespace

bool ZhengLongGuaiEnemy::init() {
    if (!Enemy::init()) return false;
    return true;
}

// The 203 here repeats the registered key rather than reading the one createEnemy stamps, so both
// have to change together.
bool ZhengLongGuaiEnemy::createDisplay() { return createTypeDisplay(203, "AnimGGMilk", ccp(0.6f, 0.2f), 1.8f); }

bool ZhengLongGuaiEnemy::setupFromWave(int levelId, int wave, int subWave, float factor) {
    return setupStatsFromWave(levelId, wave, subWave, factor);
}

void ZhengLongGuaiEnemy::die() {
    showDeathArmatures(frameEvent_selector(ZhengLongGuaiEnemy::onDieFrameEvent));
    Enemy::die();
}

void ZhengLongGuaiEnemy::onDieFrameEvent(CCBone* bone, const char* event, int originFrame, int currentFrame) {
    m_state = kStateFinished;
    onDieFinished(bone, event, originFrame, currentFrame);
}
