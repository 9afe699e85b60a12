/*
 * Type 207 joins the factory when the file-local creator s_creator is constructed at static
 * initialization, and createEnemy then builds HuoYanZhuEnemy through it. The enemy uses the
 * AnimGTeakettle armature, takes its stats from setupStatsFromWave unchanged and finishes its
 * death from a frame event.
 */
#include "HuoYanZhuEnemy.h"

#include "CCArmature.h"
#include "EnemyCreator.h"
#include "EnemyFactory.h"

USING_NS_CC;

namespace {

class HuoYanZhuEnemyCreator : public EnemyCreator {
public:
    HuoYanZhuEnemyCreator() { EnemyFactory::sharedEnemyFactory()->registerCreator(207, this); }
    Enemy* create() const override { return HuoYanZhuEnemy::create(); }
};

const HuoYanZhuEnemyCreator s_creator;

}  // namespace

bool HuoYanZhuEnemy::init() {
    if (!Enemy::init()) return false;
    return true;
}

bool HuoYanZhuEnemy::createDisplay() { return createTypeDisplay(207, "AnimGTeakettle", ccp(0.5f, 0.2f), 2.5f); }

bool HuoYanZhuEnemy::setupFromWave(int levelId, int wave, int subWave, float factor) {
    return setupStatsFromWave(levelId, wave, subWave, factor);
}

void HuoYanZhuEnemy::die() {
    showDeathArmatures(frameEvent_selector(HuoYanZhuEnemy::onDieFrameEvent));
    Enemy::die();
}

// Sets m_state before forwarding, so onDieFinished already sees kStateFinished.
void HuoYanZhuEnemy::onDieFrameEvent(CCBone* bone, const char* event, int originFrame, int currentFrame) {
    m_state = kStateFinished;
    onDieFinished(bone, event, originFrame, currentFrame);
}
