// The difficulty choice: buttons for the difficulties 1-3 (only the opened ones react) and a
// score button that fetches the player's points from the game server.
#pragma once

#include "engine.h"

class DifficultScene : public cc::CCLayer {
public:
    DifficultScene();
    ~DifficultScene() override;
    CREATE_FUNC(DifficultScene);
    // The screen inside a new scene.
    static cc::CCScene* scene();

    bool init() override;

    void onDifficulty1(cc::CCObject* sender);
    void onDifficulty2(cc::CCObject* sender);
    void onDifficulty3(cc::CCObject* sender);
    void onScore(cc::CCObject* sender);
    // Observers of "notificationGetIntergal" and "noitficationNoGetIntergal".
    void onIntegralReceived(cc::CCObject* object);
    void onIntegralFailed(cc::CCObject* object);

    cc::CCMenuItem* getDifficultyButton(int difficulty) const;
    cc::CCSprite* getScoreBackground() const { return m_scoreBackground; }
    cc::CCLabelAtlas* getScoreLabel() const { return m_scoreLabel; }
    cc::CCLabelTTF* getFailureLabel() const { return m_failureLabel; }

private:
    void chooseDifficulty(int difficulty);
    void playButtonsIntro();
    void fadeScore();
    void fadeFailure();

    cc::CCSprite* m_scoreBackground;
    cc::CCLabelAtlas* m_scoreLabel;
    cc::CCLabelTTF* m_failureLabel;
    cc::CCMenuItemImage* m_difficultyButton1;
    cc::CCMenuItemImage* m_difficultyButton2;
    cc::CCMenuItemImage* m_difficultyButton3;
};
