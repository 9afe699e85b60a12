/*
 * Adds enemy type 214 to the factory from the constructor of a file-local static creator.
 * InsecticideEnmey draws the AnimGGInsecticide armature, forwards wave setup to setupStatsFromWave
 * and ends its death through onDieFrameEvent.
 */
#include "InsecticideEnmey.h"

#include "CCArmature.h"
#include "EnemyCreator.h"
#include "EnemyFactory.h"

USING_NS_CC;

namespace {

class InsecticideEnemyCreator : public EnemyCreator {
public:
    // If key 214 is already registered, registerCreator returns false and this creator is ignored,
    // because the returned flag is not checked.
    InsecticideEnemyCreator() { EnemyFactory::sharedEnemyFactory()->registerCreator(214, this); }
    Enemy* create() const override { return InsecticideEnmey::create(); }
};

const InsecticideEnemyCreator s_creator;

}  // namespace

bool InsecticideEnmey::init() {
    if (!Enemy::init()) return false;
    return true;
}

bool InsecticideEnmey::createDisplay() { return createTypeDisplay(214, "AnimGGInsecticide", ccp(0.3f, 0.2f), 2.2f); }

bool InsecticideEnmey::setupFromWave(int levelId, int wave, int subWave, float factor) {
    return setupStatsFromWave(levelId, wave, subWave, factor);
}

void InsecticideEnmey::die() {
    showDeathArmatures(frameEvent_selector(InsecticideEnmey::onDieFrameEvent));
    Enemy::die();
}

void InsecticideEnmey::onDieFrameEvent(CCBone* bone, const char* event, int originFrame, int currentFrame) {
    m_state = kStateFinished;
    onDieFinished(bone, event, originFrame, currentFrame);
}
