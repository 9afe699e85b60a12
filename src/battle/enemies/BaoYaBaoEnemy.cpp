/*
 * Enemy of type 202: a file-local creator object registers itself with the enemy factory during
 * static initialisation, so the factory can build this enemy by that number. The display and wave
 * stats are made by the base's shared helpers with this type's armature. Death plays the death
 * armatures, whose frame event sets the finished state and then calls the base's death completion.
 */
#include "BaoYaBaoEnemy.h"

#include "CCArmature.h"
#include "EnemyCreator.h"
#include "EnemyFactory.h"

USING_NS_CC;

namespace {

class BaoYaBaoEnemyCreator : public EnemyCreator {
public:
    // Registration runs in this object's constructor, so it happens before main when the object is
    // built and depends on the factory singleton being usable at that point.
    BaoYaBaoEnemyCreator() { EnemyFactory::sharedEnemyFactory()->registerCreator(202, this); }
    Enemy* create() const override { return BaoYaBaoEnemy::create(); }
};

const BaoYaBaoEnemyCreator s_creator;

}  // namespace

bool BaoYaBaoEnemy::init() {
    if (!Enemy::init()) return false;
    return true;
}

// The type number passed here must match the one the creator registers, or the display would be
// built for another enemy type.
bool BaoYaBaoEnemy::createDisplay() { return createTypeDisplay(202, "AnimGCapsule", ccp(0.5f, 0.3f), 1.6f); }

bool BaoYaBaoEnemy::setupFromWave(int levelId, int wave, int subWave, float factor) {
    return setupStatsFromWave(levelId, wave, subWave, factor);
}

void BaoYaBaoEnemy::die() {
    // The death armatures are set up before Enemy::die runs, and their frame event later comes
    // back to onDieFrameEvent.
    showDeathArmatures(frameEvent_selector(BaoYaBaoEnemy::onDieFrameEvent));
    Enemy::die();
}

void BaoYaBaoEnemy::onDieFrameEvent(CCBone* bone, const char* event, int originFrame, int currentFrame) {
    // The state is set to finished before the base finishes the death.
    m_state = kStateFinished;
    onDieFinished(bone, event, originFrame, currentFrame);
}
