/*
 * A node that a tower can shoot at, drawing its own health bar and lock mark and holding the
 * damage rule. init must run before any bar method: it builds three stacked bar nodes at (0, 150),
 * a back sprite, a middle sprite and a progress timer. updateBloodBar turns m_hp / m_maxHp into
 * the timer's fill. showLockMark swaps the lock armature in and out, and toggleLock drives it
 * together with the scene's lock. computeDamage is static and takes its spread roll from rollUnit,
 * so tests can pass a fixed roll.
 */
#include "AttackableInterface.h"

#include "BattleRandom.h"
#include "CCArmature.h"
#include "CCProgressTimer.h"
#include "GameScene.h"

USING_NS_CC;

namespace {

const float kBarScaleX = 4.0f;
const float kBarScaleY = 3.0f;

// Every bar piece gets the same 4 x 3 scale, so the back, middle and fill sprites line up exactly.
CCSprite* makeBarSprite(const char* file) {
    CCSprite* sprite = CCSprite::create(file);
    sprite->setScaleX(kBarScaleX);
    sprite->setScaleY(kBarScaleY);
    return sprite;
}

}  // namespace

AttackableInterface::AttackableInterface()
    : m_targetType(0),
      m_maxHp(0),
      m_hp(0),
      m_hitRect(CCRectMake(0, 0, 0, 0)),
      m_baseDefence(0),
      m_defence(0),
      m_startPosition(ccp(0, 0)),
      m_endPosition(ccp(0, 0)),
      m_bodyArmature(NULL),
      m_deathArmature(NULL),
      m_bloodBarBack(NULL),
      m_bloodBarMiddle(NULL),
      m_bloodBar(NULL),
      m_lockMark(NULL) {}

AttackableInterface::~AttackableInterface() {}

bool AttackableInterface::init() {
    if (!CCNode::init()) return false;
    m_targetType = kTargetEnemy;
    m_maxHp = 0;
    m_hp = 0;
    // A 160 x 160 box centred on the node's origin.
    m_hitRect = CCRectMake(-80, -80, 160, 160);
    m_baseDefence = 0;
    m_defence = 0;
    m_startPosition = ccp(0, 0);
    m_endPosition = ccp(0, 0);

    CCPoint barPosition = ccp(0, 150);
    m_bloodBarBack = makeBarSprite("texture/PicMapGBlood1.png");
    m_bloodBarBack->setPosition(barPosition);
    addChild(m_bloodBarBack);

    m_bloodBarMiddle = makeBarSprite("texture/PicMapGBlood2.png");
    m_bloodBarMiddle->setPosition(barPosition);
    addChild(m_bloodBarMiddle);

    // With midpoint (0, 0) and change rate (1, 0), the bar empties horizontally towards its left
    // edge. Percentage 50 shows the left half.
    m_bloodBar = CCProgressTimer::create(CCSprite::create("texture/PicMapGBlood3.png"));
    m_bloodBar->setScaleX(kBarScaleX);
    m_bloodBar->setScaleY(kBarScaleY);
    m_bloodBar->setType(kCCProgressTimerTypeBar);
    m_bloodBar->setMidpoint(ccp(0, 0));
    m_bloodBar->setBarChangeRate(ccp(1, 0));
    m_bloodBar->setPosition(barPosition);
    m_bloodBar->setPercentage(100);
    addChild(m_bloodBar);
    return true;
}

bool AttackableInterface::isAlive() { return m_hp > 0; }

void AttackableInterface::showHitEffect(CCArmature*) {}

void AttackableInterface::removeStatusEffect() {}

void AttackableInterface::toggleLock(GameScene* scene) {
    if (scene->getLockedTarget() == this) {
        scene->unlockTarget(this);
        showLockMark(false);
    } else {
        scene->lockTarget(this);
        showLockMark(true);
    }
}

void AttackableInterface::showLockMark(bool show) {
    // The old mark is always removed first, so repeated calls with true never stack two marks.
    if (m_lockMark) {
        if (m_lockMark->getAnimation()->isPlaying()) m_lockMark->getAnimation()->stop();
        m_lockMark->removeFromParentAndCleanup(true);
        m_lockMark = NULL;
    }
    if (!show) return;
    // The armature files are registered before each create, so the mark can be built without
    // earlier setup.
    CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
        "texture/Effect/AnimMapGMark0.png", "texture/Effect/AnimMapGMark0.plist",
        "texture/Effect/AnimMapGMark.ExportJson");
    m_lockMark = CCArmature::create("AnimMapGMark");
    m_lockMark->getAnimation()->playByIndex(0);
    m_lockMark->setScale(2.5f);
    // z 1 puts the mark above the bar nodes, which were added at the default z.
    addChild(m_lockMark, 1);
}

CCPoint AttackableInterface::getBloodBarPosition() {
    // The fallback is the same (0, 150) that init uses.
    return m_bloodBarMiddle ? m_bloodBarMiddle->getPosition() : ccp(0, 150);
}

void AttackableInterface::setBloodBarPosition(const CCPoint& position) {
    if (m_bloodBarBack) m_bloodBarBack->setPosition(position);
    if (m_bloodBarMiddle) m_bloodBarMiddle->setPosition(position);
    if (m_bloodBar) m_bloodBar->setPosition(position);
}

void AttackableInterface::hideBloodBar() {
    if (m_bloodBarBack) m_bloodBarBack->setVisible(false);
    if (m_bloodBar) m_bloodBar->setVisible(false);
    if (m_bloodBarMiddle) m_bloodBarMiddle->setVisible(false);
}

void AttackableInterface::updateBloodBar() {
    if (!m_bloodBar) return;
    float ratio = (float)m_hp / (float)m_maxHp;
    // Not positive (dead, or 0 / 0): the bar keeps its last fill.
    if (ratio > 0) m_bloodBar->setPercentage(ratio * 100);
}

float AttackableInterface::rollUnit() {
    float r = (float)BattleRandom::roll() / (float)BattleRandom::kRollMax;
    // The clamp keeps the roll in [0, 1] even when a test's roll function returns values outside
    // [0, kRollMax].
    if (r < 0) r = 0;
    if (r > 1) r = 1;
    return r;
}

int AttackableInterface::computeDamage(int attack, int defence, float factor, float r) {
    // The defence varies within [0.9, 1.1] times its value. For defence 50: r 0 gives 45, r 0.5
    // gives 50, r 1 gives 55.
    int variedDefence = (int)((double)r * 0.2 * defence + 0.9 * defence);
    int sum = attack + variedDefence;
    // Guards the division when attack plus varied defence is zero.
    if (sum == 0) return 0;
    // 1 - vd / (attack + vd) equals attack / (attack + vd). For attack 100, defence 50, r 0.5 and
    // factor 1: 100 * 100 / 150 = 66.67, truncated to 66.
    float damage = (float)attack * (1.0f - (float)variedDefence / (float)sum) * factor;
    return (int)damage;
}
