/*
 * Registers enemy type 204 with the factory through a file-local creator built during static
 * initialization. It gives FeiTianBaoEnemy its AnimGInsecticide display, stats forwarded from the
 * wave data, and a death that marks it finished from the death armature's frame event.
 */
#include "FeiTianBaoEnemy.h"

#include "CCArmature.h"
#include "EnemyCreator.h"
#include "EnemyFactory.h"

USING_NS_CC;

namespace {

class FeiTianBaoEnemyCreator : public EnemyCreator {
public:
    FeiTianBaoEnemyCreator() { EnemyFactory::sharedEnemyFactory()->registerCreator(204, this); }
    Enemy* create() const override { return FeiTianBaoEnemy::create(); }
};

const FeiTianBaoEnemyCreator s_creator;

}  // namespace

bool FeiTianBaoEnemy::init() {
    if (!Enemy::init()) return false;
    return true;
}

bool FeiTianBaoEnemy::createDisplay() { return createTypeDisplay(204, "AnimGInsecticide", ccp(0.3f, 0.2f), 1.8f); }

bool FeiTianBaoEnemy::setupFromWave(int levelId, int wave, int subWave, float factor) {
    return setupStatsFromWave(levelId, wave, subWave, factor);
}

void FeiTianBaoEnemy::die() {
    // The death armatures start with onDieFrameEvent as their callback, and then the base die()
    // runs.
    showDeathArmatures(frameEvent_selector(FeiTianBaoEnemy::onDieFrameEvent));
    Enemy::die();
}

void FeiTianBaoEnemy::onDieFrameEvent(CCBone* bone, const char* event, int originFrame, int currentFrame) {
    m_state = kStateFinished;
    onDieFinished(bone, event, originFrame, currentFrame);
}
