// The battle controller: one layer holding everything of a battle (map picture, defended
// figure, treasures, towers, enemies, bullets, menus and bars). Runs the battle from the
// ready-go countdown to victory or defeat.
#pragma once

#include <string>
#include <vector>

#include "engine.h"

class AttackableInterface;
class BattleEndLayer;
class Bullet;
class Difficult;
class Enemy;
class GoldEffectLayer;
class PauseChooseLayer;
class PressNode;
class PTLittleLevel;
class PTMap;
class SubWave;
class TangSeng;
class ToolBar;
class Tower;
class TowerSelectorItemLayer;
class TowerSelectorLayer;
class TowerUpgradeItemLayer;
class TowerUpgradeLayer;
class Treasure;
class Wave;

class GameScene : public cc::CCLayer {
public:
    // Battle states.
    enum { kStateWaiting = 1, kStateRunning = 2 };
    // Children of the battle layer, bottom to top.
    enum {
        kZBackground = 0,
        kZTreasures = 1,
        kZToolBar = 2,
        kZUpgradeRange = 3,
        kZBullets = 4,
        kZTowers = 5,
        kZEnemies = 6,
        kZTangSeng = 7,
        kZTopBullets = 8,
        kZBuildMarker = 11,
        kZPauseMenu = 12,
        kZBattleEnd = 13,
        kZMenuButtons = 14,
        kZGoldEffects = 20,
        kZReadyGo = 100,
        kZGuideFinger = 120
    };
    // Tag of the tool bar.
    enum { kToolBarTag = 1 };
    // Spawn interval before the countdown ends, and the first interval.
    static const float kIntervalBeforeCountdown;
    static const float kFirstInterval;
    // One recorded gold hand-over (where the coins start, how much they pay).
    struct GoldEffectCall {
        cc::CCPoint from;
        int gold;
    };

    GameScene();
    ~GameScene() override;

    // A scene holding a battle of the level; null when the battle cannot be set up.
    static cc::CCScene* scene(int levelId, Difficult* difficult);
    static GameScene* create(int levelId, Difficult* difficult);
    // The data file at fault when the last set-up was refused (the level outline, the
    // difficulty table, the background picture, the wave file or the map), "" after a set-up
    // that went through. The screen that asked for the battle names it to the player.
    static const std::string& lastRefusedFile();

    bool init() override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;

    virtual bool isGuideMode() const { return m_guideMode; }
    virtual void setGuideMode(bool guideMode) { m_guideMode = guideMode; }
    virtual int getLevelId() const { return m_levelId; }
    virtual void setLevelId(int levelId) { m_levelId = levelId; }
    virtual int getGold() const { return m_gold; }
    // Stores the gold and shows it on the tool bar.
    virtual void setGold(int gold);
    virtual cc::CCArray* getEnemies() const { return m_enemies; }
    virtual cc::CCArray* getTowers() const { return m_towers; }
    virtual cc::CCArray* getTreasures() const { return m_treasures; }
    virtual TowerUpgradeLayer* getTowerUpgradeLayer() const { return m_towerUpgradeLayer; }
    virtual TowerUpgradeItemLayer* getTowerUpgradeItemLayer() const { return m_towerUpgradeItemLayer; }
    virtual TowerSelectorLayer* getTowerSelectorLayer() const { return m_towerSelectorLayer; }
    virtual TowerSelectorItemLayer* getTowerSelectorItemLayer() const { return m_towerSelectorItemLayer; }
    virtual float getGameSpeed() const { return m_gameSpeed; }
    virtual Difficult* getDifficult() const { return m_difficult; }
    // Keeps (retains) the difficulty row: a later reading of the table frees the old rows.
    virtual void setDifficult(Difficult* difficult);
    virtual float getSpawnInterval() const { return m_spawnInterval; }
    virtual void setSpawnInterval(float interval) { m_spawnInterval = interval; }

    // State 2, the frame update scheduled, the battle music playing.
    void startBattle();
    // 0, or -1 for a null treasure.
    int addTreasure(Treasure* treasure);

    // Player actions and what the battle objects call.
    int buildTowerAtSelectedTile(int towerKey, int towerType);
    int addTower(int towerKey, int towerType, const cc::CCPoint& position);
    int removeTower(Tower* tower);
    int addBullet(Bullet* bullet);
    int addTopBullet(Bullet* bullet);
    void removeBullet(Bullet* bullet);
    void removeEnemy(Enemy* enemy);
    void removeTreasure(Treasure* treasure);
    void addGold(int value);
    bool isGoldEnough(int price);
    AttackableInterface* getLockedTarget() const { return m_lockedTarget; }
    void lockTarget(AttackableInterface* target);
    void unlockTarget(AttackableInterface* target);
    void setGameSpeed(float oldSpeed, float newSpeed);
    void hurtTangSeng();
    void addArrivedEnemy(Enemy* enemy);
    void countArrivedEnemy();
    void showGoldEffect(const cc::CCPoint& from, int gold);
    void updateToolBar(int coinIndex, int gold);
    void restart();
    void delayGuideHint();
    void replayGuideHint();
    void endGuide();
    void pauseGame();

    // Read access for the battle code and tests.
    int getState() const { return m_state; }
    float getSpawnClock() const { return m_spawnClock; }
    int getWaveNumber() const { return m_waveNumber; }
    int getSubWaveNumber() const { return m_subWaveNumber; }
    int getArrivedCount() const { return m_arrivedCount; }
    bool isBattleEnded() const { return m_battleEnded; }
    cc::CCArray* getBullets() const { return m_bullets; }
    cc::CCArray* getArrivedEnemies() const { return m_arrivedEnemies; }
    const cc::CCPoint& getSelectedTile() const { return m_selectedTile; }
    PTLittleLevel* getLittleLevel() const { return m_littleLevel; }
    cc::CCLayer* getTreasureLayer() const { return m_treasureLayer; }
    cc::CCLayer* getTowerLayer() const { return m_towerLayer; }
    cc::CCLayer* getEnemyLayer() const { return m_enemyLayer; }
    cc::CCLayer* getBulletLayer() const { return m_bulletLayer; }
    cc::CCLayer* getTopBulletLayer() const { return m_topBulletLayer; }
    ToolBar* getToolBar() const { return m_toolBar; }
    TangSeng* getTangSeng() const { return m_tangSeng; }
    BattleEndLayer* getBattleEndLayer() const { return m_battleEndLayer; }
    PauseChooseLayer* getPauseLayer() const { return m_pauseLayer; }
    // The pause menu clears it when it goes.
    void setPauseLayer(PauseChooseLayer* layer) { m_pauseLayer = layer; }
    GoldEffectLayer* getGoldEffectLayer() const { return m_goldEffectLayer; }
    PressNode* getPressNode() const { return m_pressNode; }
    // The level's map (cached by the map manager).
    PTMap* getMap() const;
    // Every gold hand-over of this battle, in order.
    const std::vector<GoldEffectCall>& getGoldEffectCalls() const { return m_goldEffectCalls; }
    // Stars and points of a victory with hp of maxHp left; points are 5 on any level but
    // the player's progress level.
    static void rateVictory(int hp, int maxHp, bool progressLevel, int* stars, int* points);

private:
    // Set-up checks: records, difficulty, background, waves and map; false with a log line
    // (and the file at fault in lastRefusedFile).
    bool checkBattleData();
    static bool refuse(const cc::CCString* file, const char* fallback);
    // One sub-wave's enemy onto the field (or, for an unknown enemy type, the sub-wave
    // skipped with a log line); the counters advance either way.
    void spawnSubWave(Wave* wave, SubWave* subWave, bool waveOpening);
    void advanceSubWave(Wave* wave);
    void showDefeat();
    void showVictory();
    // A pause menu still opening when the battle ends goes at once (it would pause the
    // director over the panel).
    void closePauseMenu();
    void refreshWaveAndHp();

    // Tower and bullet side (menus, targets, speed fan-out).
    void createMenuLayers();
    void hideMenuFrames();
    void hideMenus();
    void clearTowerAndBulletTargets(AttackableInterface* target);
    void retargetTowers(AttackableInterface* oldTarget, AttackableInterface* newTarget);
    // Treasure side.
    void createTreasures();
    // Coins: a new gold effect layer at z 20, given the scene.
    void createGoldEffectLayer();

    bool m_guideMode;
    int m_levelId;
    int m_gold;
    cc::CCArray* m_enemies;
    cc::CCArray* m_towers;
    cc::CCArray* m_treasures;
    TowerUpgradeLayer* m_towerUpgradeLayer;
    TowerUpgradeItemLayer* m_towerUpgradeItemLayer;
    TowerSelectorLayer* m_towerSelectorLayer;
    TowerSelectorItemLayer* m_towerSelectorItemLayer;
    float m_gameSpeed;
    Difficult* m_difficult;
    float m_spawnInterval;
    cc::CCPoint m_selectedTile;
    PTLittleLevel* m_littleLevel;
    int m_state;
    float m_spawnClock;
    int m_waveNumber;
    int m_subWaveNumber;
    int m_arrivedCount;
    bool m_battleEnded;
    cc::CCArray* m_bullets;
    AttackableInterface* m_lockedTarget;
    cc::CCLayer* m_treasureLayer;
    cc::CCLayer* m_towerLayer;
    cc::CCLayer* m_enemyLayer;
    cc::CCLayer* m_bulletLayer;
    cc::CCLayer* m_topBulletLayer;
    ToolBar* m_toolBar;
    TangSeng* m_tangSeng;
    BattleEndLayer* m_battleEndLayer;
    PauseChooseLayer* m_pauseLayer;
    cc::CCArray* m_arrivedEnemies;
    GoldEffectLayer* m_goldEffectLayer;
    PressNode* m_pressNode;

    std::vector<GoldEffectCall> m_goldEffectCalls;
};
