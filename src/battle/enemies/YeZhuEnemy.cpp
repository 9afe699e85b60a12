/*
 * Type 205 enters the factory through the constructor of a static file-local creator. YeZhuEnemy
 * draws AnimGCotton, forwards wave setup to setupStatsFromWave and finishes dying when its death
 * armature fires a frame event.
 */
#include "YeZhuEnemy.h"

#include "CCArmature.h"
#include "EnemyCreator.h"
#include "EnemyFactory.h"

USING_NS_CC;

namespace {

class YeZhuEnemyCreator : public EnemyCreator {
public:
    // If 205 is already taken, this registration changes nothing and its false result is dropped.
    YeZhuEnemyCreator() { EnemyFactory::sharedEnemyFactory()->registerCreator(205, this); }
    Enemy* create() const override { return YeZhuEnemy::create(); }
};

const YeZhuEnemyCreator s_creator;

}  // namespace

bool YeZhuEnemy::init() {
    if (!Enemy::init()) return false;
    return true;
}

bool YeZhuEnemy::createDisplay() { return createTypeDisplay(205, "AnimGCotton", ccp(0.5f, 0.3f), 1.6f); }

bool YeZhuEnemy::setupFromWave(int levelId, int wave, int subWave, float factor) {
    return setupStatsFromWave(levelId, wave, subWave, factor);
}

void YeZhuEnemy::die() {
    showDeathArmatures(frameEvent_selector(YeZhuEnemy::onDieFrameEvent));
    Enemy::die();
}

void YeZhuEnemy::onDieFrameEvent(CCBone* bone, const char* event, int originFrame, int currentFrame) {
    m_state = kStateFinished;
    onDieFinished(bone, event, originFrame, currentFrame);
}
