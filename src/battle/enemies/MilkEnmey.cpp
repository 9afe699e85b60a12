/*
 * Registers type 213 through a static file-local creator and defines MilkEnmey. The enemy has an
 * AnimGMilk display, wave stats from setupStatsFromWave, a death finished by the armature's frame
 * event, and a moved blood bar.
 */
#include "MilkEnmey.h"

#include "CCArmature.h"
#include "EnemyCreator.h"
#include "EnemyFactory.h"

USING_NS_CC;

namespace {

class MilkEnemyCreator : public EnemyCreator {
public:
    MilkEnemyCreator() { EnemyFactory::sharedEnemyFactory()->registerCreator(213, this); }
    Enemy* create() const override { return MilkEnmey::create(); }
};

const MilkEnemyCreator s_creator;

}  // namespace

bool MilkEnmey::init() {
    if (!Enemy::init()) return false;
    // This runs only after the base init succeeds; among the enemy types here, only this one and
    // type 210 set the blood bar.
    setBloodBarPosition(ccp(0, 200));
    return true;
}

bool MilkEnmey::createDisplay() { return createTypeDisplay(213, "AnimGMilk", ccp(0.6f, 0.2f), 2.2f); }

bool MilkEnmey::setupFromWave(int levelId, int wave, int subWave, float factor) {
    return setupStatsFromWave(levelId, wave, subWave, factor);
}

void MilkEnmey::die() {
    showDeathArmatures(frameEvent_selector(MilkEnmey::onDieFrameEvent));
    Enemy::die();
}

void MilkEnmey::onDieFrameEvent(CCBone* bone, const char* event, int originFrame, int currentFrame) {
    m_state = kStateFinished;
    onDieFinished(bone, event, originFrame, currentFrame);
}
