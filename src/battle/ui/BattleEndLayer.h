// The result panel shown over the battle when it ends. After a defeat: the failure picture,
// a red score of 0, return and restart. After a victory: the stars one after another, a
// score that counts up, return, restart and next; and the result is saved (stars and the
// unlocks through the progress store) and the points are uploaded.
#pragma once

#include <vector>

#include "engine.h"

class StarItem;

class BattleEndLayer : public cc::CCLayer {
public:
    BattleEndLayer();

    static BattleEndLayer* create(bool win, int levelId, int stars, int points);
    void update(float dt) override;
    bool init() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchMoved(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchEnded(cc::CCTouch* touch, cc::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    virtual int getLevelId() const { return m_levelId; }
    virtual void setLevelId(int levelId) { m_levelId = levelId; }
    virtual bool isWin() const { return m_win; }
    virtual void setWin(bool win) { m_win = win; }
    virtual bool isOpenedDifficulty() const { return m_openedDifficulty; }
    virtual void setOpenedDifficulty(bool value) { m_openedDifficulty = value; }
    virtual bool isOpenedBigLevel() const { return m_openedBigLevel; }
    virtual void setOpenedBigLevel(bool value) { m_openedBigLevel = value; }
    virtual bool isOpenedLittleLevel() const { return m_openedLittleLevel; }
    virtual void setOpenedLittleLevel(bool value) { m_openedLittleLevel = value; }
    virtual bool isFinishedLastLevel() const { return m_finishedLastLevel; }
    virtual void setFinishedLastLevel(bool value) { m_finishedLastLevel = value; }
    virtual bool isReplayedLevel() const { return m_replayedLevel; }
    virtual void setReplayedLevel(bool value) { m_replayedLevel = value; }
    virtual int getStars() const { return m_stars; }
    virtual void setStars(int stars) { m_stars = stars; }
    virtual float getPoints() const { return m_points; }
    virtual void setPoints(float points) { m_points = points; }
    virtual float getShownPoints() const { return m_shownPoints; }
    virtual void setShownPoints(float points) { m_shownPoints = points; }

    // The burst, when the star that landed is the last earned one.
    void showStarEffect(int index);
    // Return: the screen the result leads to; the level's chosen towers are cleared.
    void onReturn(cc::CCObject* sender);
    // Restart: the battle again, from its countdown.
    void onRestart(cc::CCObject* sender);
    // Next: the tower choice of the level just opened, or else what return does.
    void onNext(cc::CCObject* sender);

    cc::CCLabelAtlas* getScoreLabel() const { return m_scoreLabel; }
    cc::CCArmature* getStarEffect() const { return m_starEffect; }
    cc::CCSprite* getStarSlot(int index) const { return index >= 0 && index < 3 ? m_starSlots[index] : NULL; }
    // The stars shown, in order (1 ... stars).
    const std::vector<StarItem*>& getStarItems() const { return m_starItems; }
    // The buttons' menus (null when not shown: next after a defeat).
    cc::CCMenu* getReturnMenu() const { return m_returnMenu; }
    cc::CCMenu* getRestartMenu() const { return m_restartMenu; }
    cc::CCMenu* getNextMenu() const { return m_nextMenu; }
    // Whether the star rows of the victory were written.
    bool isSaved() const { return m_saved; }

private:
    // The score's text at scale 2, shrunk when it would run past the score frame.
    void setScoreText(const char* text);
    cc::CCSprite* addPicture(const char* file, const cc::CCPoint& position, float scaleX, float scaleY);
    cc::CCMenu* addButton(const char* picture, const cc::CCPoint& position, cc::SEL_MenuHandler handler);
    void saveVictory();
    // The screen return leads to, by the result.
    cc::CCScene* returnScene() const;

    int m_levelId;
    bool m_win;
    bool m_openedDifficulty;
    bool m_openedBigLevel;
    bool m_openedLittleLevel;
    bool m_finishedLastLevel;
    bool m_replayedLevel;
    int m_stars;
    float m_points;
    float m_shownPoints;
    cc::CCSprite* m_starSlots[3];
    cc::CCLabelAtlas* m_scoreLabel;
    cc::CCArmature* m_starEffect;
    std::vector<StarItem*> m_starItems;
    cc::CCMenu* m_returnMenu;
    cc::CCMenu* m_restartMenu;
    cc::CCMenu* m_nextMenu;
    bool m_saved;
};
