/*
 * Registers type 208 with the enemy factory from a static creator's constructor and implements
 * ShuYaoEnemy. The enemy has the AnimGCookera armature, stats forwarded from the wave data, and a
 * death finished from the armature's frame event.
 */
#include "ShuYaoEnemy.h"

#include "CCArmature.h"
#include "EnemyCreator.h"
#include "EnemyFactory.h"

USING_NS_CC;

namespace {

class ShuYaoEnemyCreator : public EnemyCreator {
public:
    ShuYaoEnemyCreator() { EnemyFactory::sharedEnemyFactory()->registerCreator(208, this); }
    Enemy* create() const override { return ShuYaoEnemy::create(); }
};

const ShuYaoEnemyCreator s_creator;

}  // namespace

bool ShuYaoEnemy::init() {
    if (!Enemy::init()) return false;
    return true;
}

bool ShuYaoEnemy::createDisplay() { return createTypeDisplay(208, "AnimGCookera", ccp(0.7f, 0.3f), 1.6f); }

bool ShuYaoEnemy::setupFromWave(int levelId, int wave, int subWave, float factor) {
    return setupStatsFromWave(levelId, wave, subWave, factor);
}

void ShuYaoEnemy::die() {
    // Starts the death armatures with onDieFrameEvent bound, then hands over to the base die().
    showDeathArmatures(frameEvent_selector(ShuYaoEnemy::onDieFrameEvent));
    Enemy::die();
}

void ShuYaoEnemy::onDieFrameEvent(CCBone* bone, const char* event, int originFrame, int currentFrame) {
    m_state = kStateFinished;
    onDieFinished(bone, event, originFrame, currentFrame);
}
