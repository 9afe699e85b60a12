/*
 * A static file-local creator registers type 217 when it is constructed, and createEnemy uses it
 * to build TeakettleEnemy. The enemy shows AnimGGTeakettle, forwards wave setup to
 * setupStatsFromWave and completes its death from a frame event.
 */
#include "TeakettleEnemy.h"

#include "CCArmature.h"
#include "EnemyCreator.h"
#include "EnemyFactory.h"

USING_NS_CC;

namespace {

class TeakettleEnemyCreator : public EnemyCreator {
public:
    TeakettleEnemyCreator() { EnemyFactory::sharedEnemyFactory()->registerCreator(217, this); }
    Enemy* create() const override { return TeakettleEnemy::create(); }
};

const TeakettleEnemyCreator s_creator;

}  // namespace

bool TeakettleEnemy::init() {
    if (!Enemy::init()) return false;
    return true;
}

bool TeakettleEnemy::createDisplay() { return createTypeDisplay(217, "AnimGGTeakettle", ccp(0.5f, 0.2f), 2.9f); }

bool TeakettleEnemy::setupFromWave(int levelId, int wave, int subWave, float factor) {
    return setupStatsFromWave(levelId, wave, subWave, factor);
}

void TeakettleEnemy::die() {
    showDeathArmatures(frameEvent_selector(TeakettleEnemy::onDieFrameEvent));
    Enemy::die();
}

void TeakettleEnemy::onDieFrameEvent(CCBone* bone, const char* event, int originFrame, int currentFrame) {
    // The state change comes first, so onDieFinished runs with the enemy already marked
    // kStateFinished.
    m_state = kStateFinished;
    onDieFinished(bone, event, originFrame, currentFrame);
}
