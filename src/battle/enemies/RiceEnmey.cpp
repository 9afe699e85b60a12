/*
 * Type 211 is registered by constructing the file-local s_creator. RiceEnmey then shows the
 * AnimGGRice armature, forwards wave setup unchanged to setupStatsFromWave and ends its death when
 * the death armature fires a frame event.
 */
#include "RiceEnmey.h"

#include "CCArmature.h"
#include "EnemyCreator.h"
#include "EnemyFactory.h"

USING_NS_CC;

namespace {

class RiceEnemyCreator : public EnemyCreator {
public:
    RiceEnemyCreator() { EnemyFactory::sharedEnemyFactory()->registerCreator(211, this); }
    Enemy* create() const override { return RiceEnmey::create(); }
};

const RiceEnemyCreator s_creator;

}  // namespace

bool RiceEnmey::init() {
    if (!Enemy::init()) return false;
    return true;
}

// Passes 211 itself instead of reading a stored key, so this number and the registered key have to
// change together.
bool RiceEnmey::createDisplay() { return createTypeDisplay(211, "AnimGGRice", ccp(0.6f, 0.3f), 2.2f); }

bool RiceEnmey::setupFromWave(int levelId, int wave, int subWave, float factor) {
    return setupStatsFromWave(levelId, wave, subWave, factor);
}

void RiceEnmey::die() {
    showDeathArmatures(frameEvent_selector(RiceEnmey::onDieFrameEvent));
    Enemy::die();
}

void RiceEnmey::onDieFrameEvent(CCBone* bone, const char* event, int originFrame, int currentFrame) {
    m_state = kStateFinished;
    onDieFinished(bone, event, originFrame, currentFrame);
}
