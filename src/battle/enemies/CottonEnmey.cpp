/*
 * Enemy type 215, made by a creator registered under 215, drawn as AnimGGCotton at anchor (0.5,
 * 0.3) and scale 2.0. Its stats come from the sub-wave record, and its death plays the shared
 * smoke and gold armatures.
 */
#include "CottonEnmey.h"

#include "CCArmature.h"
#include "EnemyCreator.h"
#include "EnemyFactory.h"

USING_NS_CC;

namespace {

class CottonEnemyCreator : public EnemyCreator {
public:
    CottonEnemyCreator() { EnemyFactory::sharedEnemyFactory()->registerCreator(215, this); }
    Enemy* create() const override { return CottonEnmey::create(); }
};

const CottonEnemyCreator s_creator;

}  // namespace

bool CottonEnmey::init() {
    if (!Enemy::init()) return false;
    return true;
}

bool CottonEnmey::createDisplay() { return createTypeDisplay(215, "AnimGGCotton", ccp(0.5f, 0.3f), 2.0f); }

bool CottonEnmey::setupFromWave(int levelId, int wave, int subWave, float factor) {
    return setupStatsFromWave(levelId, wave, subWave, factor);
}

void CottonEnmey::die() {
    // The smoke and gold come first, then the base death hides the bar and shows the reward.
    showDeathArmatures(frameEvent_selector(CottonEnmey::onDieFrameEvent));
    Enemy::die();
}

void CottonEnmey::onDieFrameEvent(CCBone* bone, const char* event, int originFrame, int currentFrame) {
    m_state = kStateFinished;
    onDieFinished(bone, event, originFrame, currentFrame);
}
