/*
 * A file-local creator registers type 216 while static objects are constructed, so the factory can
 * build LipstickEnemy by key. The enemy shows the AnimGGLipstick armature, forwards wave setup to
 * setupStatsFromWave and, on death, waits for the death armature's frame event.
 */
#include "LipstickEnemy.h"

#include "CCArmature.h"
#include "EnemyCreator.h"
#include "EnemyFactory.h"

USING_NS_CC;

namespace {

class LipstickEnemyCreator : public EnemyCreator {
public:
    LipstickEnemyCreator() { EnemyFactory::sharedEnemyFactory()->registerCreator(216, this); }
    Enemy* create() const override { return LipstickEnemy::create(); }
};

const LipstickEnemyCreator s_creator;

}  // namespace

bool LipstickEnemy::init() {
    if (!Enemy::init()) return false;
    return true;
}

bool LipstickEnemy::createDisplay() { return createTypeDisplay(216, "AnimGGLipstick", ccp(0.5f, 0.25f), 2.4f); }

bool LipstickEnemy::setupFromWave(int levelId, int wave, int subWave, float factor) {
    return setupStatsFromWave(levelId, wave, subWave, factor);
}

void LipstickEnemy::die() {
    // The frame-event callback is bound here, before the base die() runs.
    showDeathArmatures(frameEvent_selector(LipstickEnemy::onDieFrameEvent));
    Enemy::die();
}

void LipstickEnemy::onDieFrameEvent(CCBone* bone, const char* event, int originFrame, int currentFrame) {
    m_state = kStateFinished;
    onDieFinished(bone, event, originFrame, currentFrame);
}
