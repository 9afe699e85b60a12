/*
 * A static creator in this file registers type 206, which lets the factory build ZhuYaoEnemy. The
 * enemy has the AnimGLipstick armature, wave stats from setupStatsFromWave, and a death that ends
 * on the armature's frame event.
 */
#include "ZhuYaoEnemy.h"

#include "CCArmature.h"
#include "EnemyCreator.h"
#include "EnemyFactory.h"

USING_NS_CC;

namespace {

class ZhuYaoEnemyCreator : public EnemyCreator {
public:
    ZhuYaoEnemyCreator() { EnemyFactory::sharedEnemyFactory()->registerCreator(206, this); }
    Enemy* create() const override { return ZhuYaoEnemy::create(); }
};

const ZhuYaoEnemyCreator s_creator;

}  // namespace

bool ZhuYaoEnemy::init() {
    if (!Enemy::init()) return false;
    return true;
}

bool ZhuYaoEnemy::createDisplay() { return createTypeDisplay(206, "AnimGLipstick", ccp(0.5f, 0.25f), 2.0f); }

bool ZhuYaoEnemy::setupFromWave(int levelId, int wave, int subWave, float factor) {
    return setupStatsFromWave(levelId, wave, subWave, factor);
}

void ZhuYaoEnemy::die() {
    showDeathArmatures(frameEvent_selector(ZhuYaoEnemy::onDieFrameEvent));
    Enemy::die();
}

void ZhuYaoEnemy::onDieFrameEvent(CCBone* bone, const char* event, int originFrame, int currentFrame) {
    // Marks the enemy finished first, so onDieFinished, which receives the same event arguments,
    // runs with kStateFinished already set.
    m_state = kStateFinished;
    onDieFinished(bone, event, originFrame, currentFrame);
}
