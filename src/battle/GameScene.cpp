/*
 * The battle layer of one level. create and init first check all level data, then build the
 * z-ordered layers, menus, tool bar, figure and treasures. The frame update, scheduled by
 * startBattle, spawns one sub-wave enemy at a time. A new wave opens only when the field is empty,
 * and the update ends the battle in defeat or victory. The retained arrays of enemies, towers,
 * bullets and treasures are shared state: every removal goes through this class, so it can clear
 * the lock and the stale tower and bullet targets. restart resets all of this in place for a
 * replay.
 */
#include "GameScene.h"

#include <algorithm>
#include <string>

#include "AnalysisLittleLevelWaveXML.h"
#include "AttackableInterface.h"
#include "BattleEndLayer.h"
#include "CCSpriteFrameCache.h"
#include "CCTexture2D.h"
#include "Difficult.h"
#include "Enemy.h"
#include "EnemyFactory.h"
#include "GameManager.h"
#include "GoldEffectLayer.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "PTMap.h"
#include "PTMapManager.h"
#include "PTMapTileObject.h"
#include "PauseChooseLayer.h"
#include "PressNode.h"
#include "ReadyGoLayer.h"
#include "SimpleAudioEngine.h"
#include "SubWave.h"
#include "TangSeng.h"
#include "ToolBar.h"
#include "Treasure.h"
#include "Wave.h"
// Towers and bullets.
#include "Bullet.h"
#include "Tower.h"
#include "TowerEnhanceLevel.h"
#include "TowerFactory.h"
#include "TowerLevelManager.h"
#include "TowerSelectorItemLayer.h"
#include "TowerSelectorLayer.h"
#include "TowerUpgradeItemLayer.h"
#include "TowerUpgradeLayer.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

// init uses this huge interval, so the spawn clock cannot pass it during play. restart uses
// kFirstInterval (5 s) instead.
const float GameScene::kIntervalBeforeCountdown = 9999999.0f;
const float GameScene::kFirstInterval = 5.0f;

namespace {

const char* const kGuideKey = "ISFIRSTOPENGAMESCENE";
const char* const kBattleMusic = "music/bg2.mp3";
const int kSceneTouchPriority = 20;
const float kSpeedDivisor = 2.0f;

// CCArray::create returns an autoreleased array. The retain keeps it past the current frame and is
// balanced by releaseArray in the destructor.
CCArray* newRetainedArray() {
    CCArray* array = CCArray::create();
    array->retain();
    return array;
}

// Takes the pointer by reference so the member is nulled. The destructor can then run on arrays
// that init never created.
void releaseArray(CCArray*& array) {
    if (!array) return;
    array->removeAllObjects();
    array->release();
    array = NULL;
}

CCLayer* addLayer(CCNode* parent, int z) {
    CCLayer* layer = CCLayer::create();
    parent->addChild(layer, z);
    return layer;
}

}  // namespace

GameScene::GameScene()
    : m_guideMode(false),
      m_levelId(0),
      m_gold(0),
      m_enemies(NULL),
      m_towers(NULL),
      m_treasures(NULL),
      m_towerUpgradeLayer(NULL),
      m_towerUpgradeItemLayer(NULL),
      m_towerSelectorLayer(NULL),
      m_towerSelectorItemLayer(NULL),
      m_gameSpeed(1.0f),
      m_difficult(NULL),
      m_spawnInterval(kIntervalBeforeCountdown),
      m_selectedTile(ccp(0, 0)),
      m_littleLevel(NULL),
      m_state(kStateWaiting),
      m_spawnClock(0),
      m_waveNumber(1),
      m_subWaveNumber(1),
      m_arrivedCount(0),
      m_battleEnded(false),
      m_bullets(NULL),
      m_lockedTarget(NULL),
      m_treasureLayer(NULL),
      m_towerLayer(NULL),
      m_enemyLayer(NULL),
      m_bulletLayer(NULL),
      m_topBulletLayer(NULL),
      m_toolBar(NULL),
      m_tangSeng(NULL),
      m_battleEndLayer(NULL),
      m_pauseLayer(NULL),
      m_arrivedEnemies(NULL),
      m_goldEffectLayer(NULL),
      m_pressNode(NULL) {}

GameScene::~GameScene() {
    releaseArray(m_enemies);
    releaseArray(m_towers);
    releaseArray(m_bullets);
    releaseArray(m_treasures);
    releaseArray(m_arrivedEnemies);
    CC_SAFE_RELEASE(m_difficult);
}

// create already stores the difficulty before init, because checkBattleData needs it. The second
// setDifficult here hits the same-pointer guard and changes nothing.
CCScene* GameScene::scene(int levelId, Difficult* difficult) {
    GameScene* layer = GameScene::create(levelId, difficult);
    if (!layer) return NULL;
    layer->setLevelId(levelId);
    layer->setDifficult(difficult);
    CCScene* scene = CCScene::create();
    scene->addChild(layer);
    return scene;
}

GameScene* GameScene::create(int levelId, Difficult* difficult) {
    GameScene* layer = new GameScene();
    layer->m_levelId = levelId;
    layer->setDifficult(difficult);
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return NULL;
}

// Retaining the new object before releasing the old one keeps a shared object alive. The early
// return skips the retain/release pair when the pointer is unchanged.
void GameScene::setDifficult(Difficult* difficult) {
    if (difficult == m_difficult) return;
    CC_SAFE_RETAIN(difficult);
    CC_SAFE_RELEASE(m_difficult);
    m_difficult = difficult;
}

void GameScene::setGold(int gold) {
    m_gold = gold;
    if (m_toolBar) m_toolBar->setGoldNumber(m_gold);
}

PTMap* GameScene::getMap() const { return PTMapManager::sharedPTMapManager()->getMap(m_levelId); }

namespace {
std::string s_lastRefusedFile;
}

const std::string& GameScene::lastRefusedFile() { return s_lastRefusedFile; }

// Records which file the player should look at and always returns false, so each check can end
// with return refuse(...). A null or empty file name falls back to the given config file.
bool GameScene::refuse(const CCString* file, const char* fallback) {
    s_lastRefusedFile = file && file->length() > 0 ? file->getCString() : fallback;
    return false;
}

bool GameScene::checkBattleData() {
    s_lastRefusedFile.clear();
    // The level id packs both indices. For 2003 this is big level index 1 and little level index
    // 2.
    PTBigLevel* bigLevel = PTLevelManager::sharedPTLevelManager()->getBigLevel(m_levelId / 1000 - 1);
    m_littleLevel = bigLevel ? bigLevel->getLittleLevel(m_levelId % 1000 - 1) : NULL;
    if (!m_littleLevel) {
        CCLog("GameScene: level %d is not in the catalogue; no battle", m_levelId);
        return refuse(NULL, "conf/littleLevelOutline.xml");
    }
    // The negated > 0 test also rejects a NaN factor. The figure needs at least 1 hit point,
    // because the update calls a battle lost at 0.
    if (!m_difficult || !(m_difficult->getDifficultFactor() > 0) || m_difficult->getBeKestravedBlood() < 1) {
        CCLog("GameScene: level %d has no usable difficulty row (a factor above 0 and 1 hit point or more); no battle",
              m_levelId);
        return refuse(NULL, "conf/Difficult.xml");
    }
    CCString* background = m_littleLevel->getLittleLevelBackGroundName();
    CCSprite* backgroundSprite = background ? CCSprite::create(background->getCString()) : NULL;
    // The sprite is checked for a real texture, not an engine placeholder, so a missing picture
    // stops the battle instead of drawing a blank.
    if (!backgroundSprite || !backgroundSprite->getTexture() || backgroundSprite->getTexture()->isPlaceholder()) {
        CCLog("GameScene: the background picture of level %d cannot be loaded; no battle", m_levelId);
        return refuse(background, "conf/littleLevelOutline.xml");
    }
    CCString* waveFile = m_littleLevel->getLittleLevelWaveString();
    // Waves are parsed lazily: the wave file is read only when the level has none yet, and the
    // count is read again afterwards.
    if (m_littleLevel->getWaveCount() <= 0) {
        if (waveFile) AnalysisLittleLevelWaveXML::create(waveFile->getCString(), m_levelId);
    }
    int waveCount = m_littleLevel->getWaveCount();
    if (waveCount <= 0) {
        CCLog("GameScene: level %d has no waves; no battle", m_levelId);
        return refuse(waveFile, "conf/littleLevelOutline.xml");
    }
    // A wave with no sub-waves would leave the update with nothing to spawn, so every wave is
    // checked before the battle starts.
    for (int i = 0; i < waveCount; ++i) {
        Wave* wave = m_littleLevel->getWave(i);
        if (!wave || wave->getSubWaveCount() <= 0) {
            CCLog("GameScene: wave %d of level %d has no enemies; no battle", i + 1, m_levelId);
            return refuse(waveFile, "conf/littleLevelOutline.xml");
        }
    }
    CCString* mapFile = m_littleLevel->getLittleLevelMapPicName();
    PTMap* map = getMap();
    if (!map) {
        CCLog("GameScene: the map of level %d cannot be loaded; no battle", m_levelId);
        return refuse(mapFile, "conf/littleLevelOutline.xml");
    }
    if (!map->hasValidRoutes()) {
        CCLog("GameScene: the map of level %d has no goal or a start whose route misses it; no battle", m_levelId);
        return refuse(mapFile, "conf/littleLevelOutline.xml");
    }
    return true;
}

bool GameScene::init() {
    if (!CCLayer::init()) return false;
    m_guideMode = CCUserDefault::sharedUserDefault()->getBoolForKey(kGuideKey, false);
    // Everything the battle needs is checked before anything is changed.
    if (!checkBattleData()) return false;

    m_state = kStateWaiting;
    m_spawnClock = 0;
    m_waveNumber = 1;
    m_subWaveNumber = 1;
    m_battleEnded = false;
    m_spawnInterval = kIntervalBeforeCountdown;
    // The starting gold comes from the level row, and restart reads the same value again.
    m_gold = m_littleLevel->getLittleLevelMoney();
    m_arrivedCount = 0;
    m_lockedTarget = NULL;
    m_gameSpeed = 1.0f;

    m_enemies = newRetainedArray();
    m_towers = newRetainedArray();
    m_bullets = newRetainedArray();
    m_treasures = newRetainedArray();

    m_treasureLayer = addLayer(this, kZTreasures);
    m_towerLayer = addLayer(this, kZTowers);
    m_enemyLayer = addLayer(this, kZEnemies);
    m_bulletLayer = addLayer(this, kZBullets);
    m_topBulletLayer = addLayer(this, kZTopBullets);

    m_pauseLayer = NULL;
    m_arrivedEnemies = newRetainedArray();
    createMenuLayers();

    m_toolBar = ToolBar::create();
    m_toolBar->setPosition(ccp(960, 1230));
    addChild(m_toolBar, kZToolBar, kToolBarTag);

    // This second sprite for the same picture is safe to dereference, because checkBattleData has
    // already loaded it once.
    CCSprite* background = CCSprite::create(m_littleLevel->getLittleLevelBackGroundName()->getCString());
    background->setPosition(ccp(960, 640));
    background->setScale(2.0f);
    addChild(background, kZBackground);

    PTMap* map = getMap();
    m_tangSeng = TangSeng::create(m_levelId, m_difficult);
    m_tangSeng->setPosition(map->getEndPosition());
    addChild(m_tangSeng, kZTangSeng);

    // A battle always starts on the map as the level defines it, whatever an earlier
    // battle of the level left behind.
    map->reset();
    createTreasures();

    createGoldEffectLayer();

    GameManager::sharedGameManager()->purgeUnusedCaches();

    // In the tutorial a finger hint is shown and the battle stays waiting. Only endGuide calls
    // startBattle there.
    if (m_guideMode) {
        m_pressNode = PressNode::create();
        m_pressNode->setPosition(ccp(750, 700));
        addChild(m_pressNode, kZGuideFinger);
        m_pressNode->playFingerAnimation();
    } else {
        ReadyGoLayer* readyGo = ReadyGoLayer::create();
        readyGo->setGameScene(this);
        addChild(readyGo, kZReadyGo);
        startBattle();
    }

    // The bar shows the start values even before the first frame update (tutorial).
    m_toolBar->setGoldNumber(m_gold);
    m_toolBar->setWaveAndHp(m_littleLevel->getWaveCount(), m_waveNumber, m_tangSeng->getHp());
    return true;
}

// Switching the state to running and scheduling the update together is what lets update spawn
// anything.
void GameScene::startBattle() {
    m_state = kStateRunning;
    scheduleUpdate();
    std::string music = CCFileUtils::sharedFileUtils()->fullPathForFilename(kBattleMusic);
    SimpleAudioEngine::sharedEngine()->preloadBackgroundMusic(music.c_str());
    SimpleAudioEngine::sharedEngine()->playBackgroundMusic(music.c_str(), true);
}

// Touches are registered with swallowing on, and ccTouchBegan always returns true, so this layer
// takes every touch that reaches it at its priority.
void GameScene::onEnter() {
    CCLayer::onEnter();
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kSceneTouchPriority, true);
}

void GameScene::onExit() {
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    CCLayer::onExit();
}

// ---------------------------------------------------------------------------------------
// Frame update

void GameScene::refreshWaveAndHp() {
    m_toolBar->setWaveAndHp(m_littleLevel->getWaveCount(), m_waveNumber, m_tangSeng->getHp());
}

// Wave and sub-wave numbers are 1-based, hence the -1 on each lookup. After the last spawn
// m_subWaveNumber is one past the count, and the spawn conditions then fail.
void GameScene::update(float dt) {
    if (m_state != kStateRunning) return;
    Wave* wave = m_littleLevel->getWave(m_waveNumber - 1);
    if (!wave) return;
    SubWave* subWave = wave->getSubWave(m_subWaveNumber - 1);
    int waveCount = m_littleLevel->getWaveCount();

    m_toolBar->setGoldNumber(m_gold);
    m_spawnClock += dt;

    if (m_tangSeng->getHp() <= 0) {
        showDefeat();
        return;
    }

    // The first wave and later sub-waves are spawned on the clock. The first sub-wave of a later
    // wave skips the clock and waits for an empty field instead.
    if (m_waveNumber > 1 && m_subWaveNumber == 1) {
        // A later wave opens as soon as the field is empty.
        if (m_enemies->count() == 0) {
            refreshWaveAndHp();
            if (m_waveNumber <= waveCount && m_subWaveNumber <= wave->getSubWaveCount()) {
                spawnSubWave(wave, subWave, true);
            }
        }
    } else {
        refreshWaveAndHp();
        // Spawns when the time since the last spawn exceeds the previous sub-wave's delay. With
        // delay 2 and updates of 0.5 s, the spawn comes on the fifth update, at clock 2.5.
        if (m_waveNumber <= waveCount && m_subWaveNumber <= wave->getSubWaveCount() &&
            m_spawnClock - m_spawnInterval > 0) {
            spawnSubWave(wave, subWave, false);
        }
    }

    // Victory needs the last wave, an empty field and the sub-wave index past the end.
    // m_battleEnded makes sure it fires once.
    if (m_waveNumber >= waveCount && m_enemies->count() == 0 && m_subWaveNumber > wave->getSubWaveCount() &&
        !m_battleEnded) {
        showVictory();
    }
}

// Every spawn path resets the clock and, through advanceSubWave, moves the index on, so a bad
// sub-wave is skipped rather than retried each frame.
void GameScene::spawnSubWave(Wave* wave, SubWave* subWave, bool waveOpening) {
    GameManager::sharedGameManager()->purgeUnusedCaches();
    if (waveOpening) CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    m_spawnClock = 0;

    float delay = subWave->getDelayTime();
    // The delay is halved only at speed exactly 2.0. At that speed a delay of 3 s becomes 1.5 s.
    if (m_gameSpeed == 2.0f) delay /= kSpeedDivisor;

    Enemy* enemy = EnemyFactory::sharedEnemyFactory()->createEnemy(subWave->getEnemyID());
    if (!enemy) {
        CCLog("GameScene: level %d wave %d enemy %d has the unknown type %d; skipped", m_levelId, m_waveNumber,
              m_subWaveNumber, subWave->getEnemyID());
        // The wave's start is still drawn, so that the enemies after this one have it.
        PTMap* map = m_subWaveNumber == 1 ? getMap() : NULL;
        if (map) map->getRoute(true);
        m_spawnInterval = delay;
        advanceSubWave(wave);
        return;
    }
    enemy->setGameScene(this);
    enemy->setAnchorPoint(ccp(0.5f, 0.5f));
    enemy->createDisplay();
    enemy->setupFromWave(m_levelId, m_waveNumber, m_subWaveNumber, m_difficult->getDifficultFactor());

    PTMap* map = getMap();
    // getRoute(true) is asked for the first sub-wave of each wave, and the later sub-waves ask
    // with false.
    CCArray* route = map ? map->getRoute(m_subWaveNumber == 1) : NULL;
    if (!route || route->count() == 0) {
        CCLog("GameScene: level %d wave %d enemy %d has no route; skipped", m_levelId, m_waveNumber,
              m_subWaveNumber);
        m_spawnInterval = delay;
        advanceSubWave(wave);
        return;
    }
    enemy->initRoute(route);
    enemy->schedule(schedule_selector(Enemy::tick), Enemy::kTickInterval);
    m_enemyLayer->addChild(enemy);
    m_enemies->addObject(enemy);
    enemy->showAppearEffect();

    m_spawnInterval = delay;
    advanceSubWave(wave);
}

// Example with two waves, wave 1 having 3 sub-waves: after (1, 3) the index becomes (2, 1). After
// the last sub-wave of wave 2 it becomes (2, 4), which is the past-the-end value that the victory
// check looks for.
void GameScene::advanceSubWave(Wave* wave) {
    if (m_subWaveNumber == wave->getSubWaveCount() && m_waveNumber + 1 <= m_littleLevel->getWaveCount()) {
        m_waveNumber += 1;
        m_subWaveNumber = 0;
    }
    m_subWaveNumber += 1;
}

// The early return keeps a second arrival at 0 hit points from opening another end screen.
void GameScene::showDefeat() {
    if (m_battleEnded) return;
    closePauseMenu();
    hideMenuFrames();
    GameManager::sharedGameManager()->purgeUnusedCaches();
    if (PTMap* map = getMap()) map->reset();
    // Unlike victory, defeat pauses the director, which stops every scheduled update.
    CCDirector::sharedDirector()->pause();
    hideMenus();
    m_battleEndLayer = BattleEndLayer::create(false, m_levelId, 0, 0);
    m_battleEndLayer->setPosition(ccp(960, 640));
    addChild(m_battleEndLayer, kZBattleEnd);
    m_battleEnded = true;
    SimpleAudioEngine::sharedEngine()->stopBackgroundMusic();
}

void GameScene::showVictory() {
    closePauseMenu();
    hideMenuFrames();
    GameManager::sharedGameManager()->purgeUnusedCaches();
    if (PTMap* map = getMap()) map->reset();
    hideMenus();

    int stars = 0;
    int points = 0;
    rateVictory(m_tangSeng->getHp(), m_tangSeng->getMaxHp(),
                GameManager::sharedGameManager()->getUnlockedLittleLevel() == m_levelId, &stars, &points);

    m_battleEndLayer = BattleEndLayer::create(true, m_levelId, stars, points);
    m_battleEndLayer->setPosition(ccp(960, 640));
    addChild(m_battleEndLayer, kZBattleEnd);
    m_battleEnded = true;
    SimpleAudioEngine::sharedEngine()->stopBackgroundMusic();
}

// Example with maxHp 10: hp 10 gives 3 stars and 20 points, hp 5 gives 2 stars and 5 points, hp 4
// gives 1 star and 4 points. Halving uses integers, so with maxHp 9 the limit is 4. A level that
// is not the unlocked one always pays 5 points.
void GameScene::rateVictory(int hp, int maxHp, bool progressLevel, int* stars, int* points) {
    *stars = 2;
    *points = hp;
    if (hp == maxHp) {
        *stars = 3;
        *points = 20;
    } else if (hp < maxHp / 2) {
        *stars = 1;
    }
    if (!progressLevel) *points = 5;
}

// ---------------------------------------------------------------------------------------
// Enemies, the lock, gold and the figure

void GameScene::removeEnemy(Enemy* enemy) {
    // Clears the lock and every tower and bullet reference to the enemy before dropping it from
    // the array.
    if (!enemy) return;
    if (m_lockedTarget == enemy) m_lockedTarget = NULL;
    clearTowerAndBulletTargets(enemy);
    m_enemies->removeObject(enemy);
}

void GameScene::addGold(int value) { setGold(m_gold + value); }

bool GameScene::isGoldEnough(int price) { return m_gold >= price; }

// Towers aimed at the old target are cleared, and then every tower with the new target in range
// aims at it. Towers out of range keep their own choice.
void GameScene::lockTarget(AttackableInterface* target) {
    if (!target) return;
    AttackableInterface* old = m_lockedTarget;
    if (old) old->showLockMark(false);
    retargetTowers(old, target);
    m_lockedTarget = target;
}

// Does not remove the mark; toggleLock removes it after calling this.
void GameScene::unlockTarget(AttackableInterface* target) {
    m_lockedTarget = NULL;
    retargetTowers(target, NULL);
}

void GameScene::hurtTangSeng() {
    // Several arrivals between two frame updates never take the figure below 0.
    m_tangSeng->setHp(std::max(0, m_tangSeng->getHp() - 1));
    m_tangSeng->playHurt();
    refreshWaveAndHp();
}

void GameScene::addArrivedEnemy(Enemy* enemy) {
    if (enemy) m_arrivedEnemies->addObject(enemy);
}

void GameScene::countArrivedEnemy() { m_arrivedCount += 1; }

// ---------------------------------------------------------------------------------------
// Tutorial

void GameScene::delayGuideHint() {
    if (!m_guideMode || !m_pressNode) return;
    m_pressNode->stopFingerAnimation();
    m_pressNode->runAction(CCSequence::create(CCMoveTo::create(1.5f, ccp(920, 40)),
                                              CCCallFunc::create(this, callfunc_selector(GameScene::replayGuideHint)),
                                              NULL));
}

void GameScene::replayGuideHint() {
    if (m_guideMode && m_pressNode) m_pressNode->playFingerAnimation();
}

void GameScene::endGuide() {
    if (!m_guideMode) return;
    if (m_pressNode) {
        m_pressNode->removeFromParentAndCleanup(true);
        m_pressNode = NULL;
    }
    m_guideMode = false;
    ReadyGoLayer* readyGo = ReadyGoLayer::create();
    readyGo->setGameScene(this);
    addChild(readyGo, kZReadyGo);
    startBattle();
    CCUserDefault::sharedUserDefault()->setBoolForKey(kGuideKey, false);
    CCUserDefault::sharedUserDefault()->flush();
}

// ---------------------------------------------------------------------------------------
// Coins, replay and pause

void GameScene::showGoldEffect(const CCPoint& from, int gold) {
    // Every hand-over is also recorded (tests and checks count the payments).
    GoldEffectCall call;
    call.from = from;
    call.gold = gold;
    m_goldEffectCalls.push_back(call);
    if (m_goldEffectLayer) m_goldEffectLayer->showGold(from, gold);
}

void GameScene::updateToolBar(int coinIndex, int gold) {
    if (m_toolBar) m_toolBar->onGoldArrived(coinIndex, gold);
}

void GameScene::createGoldEffectLayer() {
    m_goldEffectLayer = GoldEffectLayer::create();
    addChild(m_goldEffectLayer, kZGoldEffects);
    m_goldEffectLayer->setGameScene(this);
}

// The layers are emptied before the arrays, so nodes lose their parent while the arrays still hold
// them.
void GameScene::restart() {
    // Menus first: the upgrade and sale menus point at towers that are about to go, and
    // an open build menu could build on a treasure area that comes back.
    hideMenuFrames();
    hideMenus();

    m_treasureLayer->removeAllChildrenWithCleanup(true);
    m_towerLayer->removeAllChildrenWithCleanup(true);
    m_enemyLayer->removeAllChildrenWithCleanup(true);
    m_bulletLayer->removeAllChildrenWithCleanup(true);
    m_topBulletLayer->removeAllChildrenWithCleanup(true);

    m_enemies->removeAllObjects();
    m_towers->removeAllObjects();
    m_treasures->removeAllObjects();
    m_bullets->removeAllObjects();
    m_arrivedEnemies->removeAllObjects();

    // The start values match init, except that the spawn interval becomes kFirstInterval, so the
    // replay's first enemy comes after 5 s.
    m_state = kStateWaiting;
    m_spawnClock = 0;
    m_waveNumber = 1;
    m_subWaveNumber = 1;
    m_spawnInterval = kFirstInterval;
    m_gold = m_littleLevel->getLittleLevelMoney();
    m_arrivedCount = 0;
    m_lockedTarget = NULL;

    m_toolBar->resetSpeedButtons();
    m_tangSeng->setHp(m_tangSeng->getMaxHp());

    // The frame update keeps running since startBattle (in the tutorial it starts only
    // with endGuide).
    m_state = kStateRunning;
    m_gameSpeed = 1.0f;

    // Only an ended battle has an end screen to remove.
    if (m_battleEnded) {
        if (m_battleEndLayer) m_battleEndLayer->removeFromParentAndCleanup(true);
        m_battleEndLayer = NULL;
        m_battleEnded = false;
    }

    // Coins still in flight never pay.
    if (m_goldEffectLayer) m_goldEffectLayer->removeFromParentAndCleanup(true);
    createGoldEffectLayer();

    // The replay starts on the map as the level defines it, whatever the last battle
    // (or a treasure destroyed after its end) left behind.
    if (PTMap* map = getMap()) map->reset();
    createTreasures();

    ReadyGoLayer* readyGo = ReadyGoLayer::create();
    readyGo->setGameScene(this);
    addChild(readyGo, kZReadyGo);

    // The bar shows the start values at once (the tutorial runs no frame update).
    m_toolBar->setGoldNumber(m_gold);
    refreshWaveAndHp();
}

void GameScene::pauseGame() {
    // Nothing to pause once the battle has ended, and never a second menu.
    if (m_battleEnded || m_pauseLayer) return;
    m_pauseLayer = PauseChooseLayer::create();
    m_pauseLayer->setGameScene(this);
    m_pauseLayer->setPosition(ccp(960, 640));
    addChild(m_pauseLayer, kZPauseMenu);
    m_pauseLayer->show();
}

void GameScene::closePauseMenu() {
    if (!m_pauseLayer) return;
    m_pauseLayer->removeFromParentAndCleanup(true);
    m_pauseLayer = NULL;
}

// ---------------------------------------------------------------------------------------
// Treasures

int GameScene::addTreasure(Treasure* treasure) {
    if (!treasure) return -1;
    m_treasures->addObject(treasure);
    m_treasureLayer->addChild(treasure);
    treasure->setGameScene(this);
    return 0;
}

void GameScene::removeTreasure(Treasure* treasure) {
    if (!treasure) return;
    if (m_lockedTarget == treasure) m_lockedTarget = NULL;
    clearTowerAndBulletTargets(treasure);
    m_treasures->removeObject(treasure);
}

// Each treasure object on the map becomes a target; a null from createFromMapObject is skipped by
// addTreasure.
void GameScene::createTreasures() {
    PTMap* map = getMap();
    if (!map) return;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(map->getTreasures(), obj) {
        addTreasure(Treasure::createFromMapObject(static_cast<PTMapTileObject*>(obj), m_levelId, this));
    }
}

// ---------------------------------------------------------------------------------------
// Towers and bullets

void GameScene::createMenuLayers() {
    m_towerSelectorLayer = TowerSelectorLayer::create();
    m_towerSelectorLayer->hide();
    addChild(m_towerSelectorLayer, kZBuildMarker);

    m_towerSelectorItemLayer = TowerSelectorItemLayer::create();
    m_towerSelectorItemLayer->setGameScene(this);
    m_towerSelectorItemLayer->buildItems();
    m_towerSelectorItemLayer->setPosition(ccp(0, -730));
    addChild(m_towerSelectorItemLayer, kZMenuButtons);

    m_towerUpgradeLayer = TowerUpgradeLayer::create();
    m_towerUpgradeLayer->setGameScene(this);
    m_towerUpgradeLayer->hide();
    addChild(m_towerUpgradeLayer, kZUpgradeRange);

    m_towerUpgradeItemLayer = TowerUpgradeItemLayer::create();
    m_towerUpgradeItemLayer->setPosition(ccp(0, -730));
    m_towerUpgradeItemLayer->setGameScene(this);
    addChild(m_towerUpgradeItemLayer, kZMenuButtons);
}

void GameScene::hideMenuFrames() {
    if (m_towerSelectorLayer) m_towerSelectorLayer->hide();
    if (m_towerUpgradeLayer) m_towerUpgradeLayer->hide();
}

void GameScene::hideMenus() {
    if (m_towerSelectorItemLayer) m_towerSelectorItemLayer->hide();
    if (m_towerUpgradeItemLayer) m_towerUpgradeItemLayer->hide();
}

// Towers decide for themselves through onTargetRemoved. Bullets lose their target only when it is
// this one.
void GameScene::clearTowerAndBulletTargets(AttackableInterface* target) {
    if (!target) return;
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_towers, obj) { static_cast<Tower*>(obj)->onTargetRemoved(target); }
    CCARRAY_FOREACH(m_bullets, obj) {
        Bullet* bullet = static_cast<Bullet*>(obj);
        if (bullet->getTarget() == target) bullet->clearTarget();
    }
}

void GameScene::retargetTowers(AttackableInterface* oldTarget, AttackableInterface* newTarget) {
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_towers, obj) {
        Tower* tower = static_cast<Tower*>(obj);
        if (oldTarget && tower->getTarget() == oldTarget) tower->setTarget(NULL);
        if (newTarget && tower->isInRange(newTarget)) tower->setTarget(newTarget);
    }
}

// On a free tile, every menu is hidden first and then the build marker and buttons are shown at
// the tile centre. m_selectedTile stores that centre for buildTowerAtSelectedTile. Any other touch
// only closes the menus.
bool GameScene::ccTouchBegan(CCTouch* touch, CCEvent*) {
    CCPoint p = touch->getLocation();
    PTMap* map = getMap();
    if (map && map->isTileFree(p)) {
        if (m_towerUpgradeLayer) m_towerUpgradeLayer->hide();
        if (m_towerUpgradeItemLayer) m_towerUpgradeItemLayer->hide();
        if (m_towerSelectorLayer) m_towerSelectorLayer->hide();
        if (m_towerSelectorItemLayer) m_towerSelectorItemLayer->hide();
        CCPoint centre = map->getTileCenter(p);
        if (m_towerSelectorLayer) m_towerSelectorLayer->showAt(centre);
        if (m_towerSelectorItemLayer) m_towerSelectorItemLayer->show();
        m_selectedTile = centre;
        if (m_guideMode && m_pressNode) {
            m_pressNode->stopFingerAnimation();
            m_pressNode->runAction(CCSequence::create(
                CCMoveTo::create(1.5f, ccp(930, 40)),
                CCCallFunc::create(this, callfunc_selector(GameScene::replayGuideHint)), NULL));
        }
    } else {
        hideMenuFrames();
        hideMenus();
    }
    return true;
}

// In the tutorial the hint finger is removed before building, so addTower can place a new one
// beside the tower.
int GameScene::buildTowerAtSelectedTile(int towerKey, int towerType) {
    if (m_guideMode && m_pressNode) {
        m_pressNode->removeFromParentAndCleanup(true);
        m_pressNode = NULL;
    }
    return addTower(towerKey, towerType, m_selectedTile);
}

// Returns -1 for an unknown key, else 0. Without an enhance row the tower keeps its default radius
// and interval.
int GameScene::addTower(int towerKey, int towerType, const CCPoint& position) {
    Tower* tower = TowerFactory::sharedTowerFactory()->createTower(towerKey);
    if (!tower) {
        CCLog("GameScene: no tower type %d, nothing built", towerKey);
        return -1;
    }
    tower->setTowerType(towerType);
    tower->setEnhanceLevel(1);
    tower->setLevel(1);
    TowerEnhanceLevel* row =
        TowerLevelManager::sharedTowerLevelManager()->findTowerEnhanceLevel(towerType, tower->getEnhanceLevel());
    if (row) {
        tower->setAttackRadius((int)row->getTowerAttackRadius());
        tower->setAttackInterval(row->getTowerAttackInterval());
    } else {
        CCLog("GameScene: no TowerEnhance row for tower %d, it has no range", towerType);
    }
    tower->setTurnSpeed(220);
    tower->createDisplay();
    tower->setGameScene(this);
    tower->setPosition(position);
    // The tile marked as taken is m_selectedTile, the tile of the last build touch.
    if (PTMap* map = getMap()) map->occupyTile(m_selectedTile);
    tower->readyToAttack();
    m_towers->addObject(tower);
    m_towerLayer->addChild(tower);
    tower->showBuildEffect();
    tower->scheduleUpdate();
    if (m_guideMode && !m_pressNode) {
        m_pressNode = PressNode::create();
        m_pressNode->setPosition(position + ccp(50, 0));
        addChild(m_pressNode, kZGuideFinger);
        m_pressNode->playFingerAnimation();
    }
    return 0;
}

// Returns 0 for a null tower as well.
int GameScene::removeTower(Tower* tower) {
    if (!tower) return 0;
    // The upgrade menus never keep pointing at a tower that is gone.
    if (m_towerUpgradeLayer && m_towerUpgradeLayer->getTower() == tower) m_towerUpgradeLayer->hide();
    if (m_towerUpgradeItemLayer && m_towerUpgradeItemLayer->getTower() == tower) m_towerUpgradeItemLayer->hide();
    // The retain keeps the tower alive across both the parent's and the array's release. The
    // autorelease lets it go at the end of the frame.
    tower->retain();
    tower->removeFromParentAndCleanup(true);
    m_towers->removeObject(tower);
    tower->autorelease();
    return 0;
}

namespace {

// Bullets of both depths share m_bullets and differ only in the layer they are drawn on. A null
// bullet returns -1.
int addBulletTo(GameScene* scene, CCArray* bullets, CCLayer* layer, Bullet* bullet) {
    if (!bullet) return -1;
    bullets->addObject(bullet);
    layer->addChild(bullet);
    bullet->setGameScene(scene);
    bullet->scheduleUpdate();
    return 0;
}

}  // namespace

int GameScene::addBullet(Bullet* bullet) { return addBulletTo(this, m_bullets, m_bulletLayer, bullet); }

int GameScene::addTopBullet(Bullet* bullet) { return addBulletTo(this, m_bullets, m_topBulletLayer, bullet); }

// Removal repeats while the bullet is present, so a bullet added more than once leaves no entry
// behind.
void GameScene::removeBullet(Bullet* bullet) {
    if (!bullet) return;
    while (m_bullets->containsObject(bullet)) m_bullets->removeObject(bullet);
}

// m_gameSpeed is stored first, so later spawns already use the new speed for the delay halving.
void GameScene::setGameSpeed(float oldSpeed, float newSpeed) {
    m_gameSpeed = newSpeed;
    // Towers, then bullets, then enemies.
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_towers, obj) { static_cast<Tower*>(obj)->onGameSpeedChanged(oldSpeed, newSpeed); }
    CCARRAY_FOREACH(m_bullets, obj) { static_cast<Bullet*>(obj)->onGameSpeedChanged(oldSpeed, newSpeed); }
    CCARRAY_FOREACH(m_enemies, obj) { static_cast<Enemy*>(obj)->onGameSpeedChanged(oldSpeed, newSpeed); }
}
