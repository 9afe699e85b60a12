/*
 * Registers enemy type 210 through a file-local creator built at static initialization and defines
 * WuWeiShuEnemy. The enemy is drawn with the AnimGBoss armature, takes its stats from the wave
 * data and has its death finished by a frame event.
 */
#include "WuWeiShuEnemy.h"

#include "CCArmature.h"
#include "EnemyCreator.h"
#include "EnemyFactory.h"

USING_NS_CC;

namespace {

class WuWeiShuEnemyCreator : public EnemyCreator {
public:
    WuWeiShuEnemyCreator() { EnemyFactory::sharedEnemyFactory()->registerCreator(210, this); }
    Enemy* create() const override { return WuWeiShuEnemy::create(); }
};

const WuWeiShuEnemyCreator s_creator;

}  // namespace

bool WuWeiShuEnemy::init() {
    if (!Enemy::init()) return false;
    // This is set after the base init, and it places the blood bar higher than type 213's (0,
    // 200).
    setBloodBarPosition(ccp(0, 250));
    return true;
}

bool WuWeiShuEnemy::createDisplay() { return createTypeDisplay(210, "AnimGBoss", ccp(0.5f, 0.2f), 2.3f); }

bool WuWeiShuEnemy::setupFromWave(int levelId, int wave, int subWave, float factor) {
    return setupStatsFromWave(levelId, wave, subWave, factor);
}

void WuWeiShuEnemy::die() {
    showDeathArmatures(frameEvent_selector(WuWeiShuEnemy::onDieFrameEvent));
    Enemy::die();
}

void WuWeiShuEnemy::onDieFrameEvent(CCBone* bone, const char* event, int originFrame, int currentFrame) {
    m_state = kStateFinished;
    onDieFinished(bone, event, originFrame, currentFrame);
}
