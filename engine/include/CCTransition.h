// Scene transitions. While a transition runs, the incoming scene has already entered (its
// updates run), the outgoing scene keeps running, and no touch is dispatched. At the end the
// outgoing scene exits, is cleaned up and released, and the incoming scene becomes the
// running scene.
#pragma once

#include "CCScene.h"

NS_CC_BEGIN

class CCTransitionScene : public CCScene {
public:
    CCTransitionScene();
    ~CCTransitionScene() override;
    static CCTransitionScene* create(float duration, CCScene* scene);
    virtual bool initWithDuration(float duration, CCScene* scene);

    bool isTransition() const override { return true; }
    CCScene* getInScene() const { return m_pInScene; }
    CCScene* getOutScene() const { return m_pOutScene; }
    float getDuration() const { return m_fDuration; }
    // Fraction of the duration that has passed (0 .. 1).
    float getProgress() const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit() override;

    // Ends the transition now: the outgoing scene exits and the incoming one takes over.
    void finish();

protected:
    // Draws both scenes for the current progress; the default shows the incoming scene
    // above the outgoing one.
    virtual void drawScenes(float progress);
    void tick(float dt);
    // Exits and drops whichever scene is still owned (an interrupted transition).
    void dropScenes();

    CCScene* m_pInScene;
    CCScene* m_pOutScene;
    float m_fDuration;
    float m_fElapsed;
    bool m_bFinished;
};

// A page turn: the outgoing page folds away towards the left edge, uncovering the incoming
// scene; backwards, the incoming page unfolds over the outgoing one.
class CCTransitionPageTurn : public CCTransitionScene {
public:
    CCTransitionPageTurn();
    static CCTransitionPageTurn* create(float duration, CCScene* scene, bool backwards);
    using CCTransitionScene::initWithDuration;
    virtual bool initWithDuration(float duration, CCScene* scene, bool backwards);
    bool isBackwards() const { return m_bBack; }

protected:
    void drawScenes(float progress) override;
    bool m_bBack;
};

NS_CC_END
