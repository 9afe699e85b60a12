/*
 * Enemy type 201: a namespace-scope creator registers it with the factory under that key. Its body
 * is the AnimGRice armature, anchored at (0.6, 0.3) and scaled 1.8, and its stats come from the
 * sub-wave record. Its death runs through the shared smoke and gold armatures.
 */
#include "BaoZiJingEnemy.h"

#include "CCArmature.h"
#include "EnemyCreator.h"
#include "EnemyFactory.h"

USING_NS_CC;

namespace {

class BaoZiJingEnemyCreator : public EnemyCreator {
public:
    BaoZiJingEnemyCreator() { EnemyFactory::sharedEnemyFactory()->registerCreator(201, this); }
    Enemy* create() const override { return BaoZiJingEnemy::create(); }
};

const BaoZiJingEnemyCreator s_creator;

}  // namespace

bool BaoZiJingEnemy::init() {
    if (!Enemy::init()) return false;
    return true;
}

bool BaoZiJingEnemy::createDisplay() { return createTypeDisplay(201, "AnimGRice", ccp(0.6f, 0.3f), 1.8f); }

bool BaoZiJingEnemy::setupFromWave(int levelId, int wave, int subWave, float factor) {
    return setupStatsFromWave(levelId, wave, subWave, factor);
}

void BaoZiJingEnemy::die() {
    showDeathArmatures(frameEvent_selector(BaoZiJingEnemy::onDieFrameEvent));
    Enemy::die();
}

void BaoZiJingEnemy::onDieFrameEvent(CCBone* bone, const char* event, int originFrame, int currentFrame) {
    // Marked finished first, so the next tick takes the enemy out of the scene and its parent.
    m_state = kStateFinished;
    onDieFinished(bone, event, originFrame, currentFrame);
}
