// The big-level map: four chapter buttons (the ones beyond the furthest opened chapter carry a
// lock), the pop-up picture of a pressed chapter, the parting clouds, the first-visit finger and
// a return button to the difficulty choice.
#pragma once

#include "engine.h"

class MainSceneNode;
class PressNode;

class MainScene : public cc::CCLayer {
public:
    MainScene();
    ~MainScene() override;
    CREATE_FUNC(MainScene);
    static cc::CCScene* scene();

    bool init() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchMoved(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchEnded(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchCancelled(cc::CCTouch* touch, cc::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    virtual int getBigLevelId() const { return m_bigLevelId; }
    virtual void setBigLevelId(int value) { m_bigLevelId = value; }
    virtual bool isGuide() const { return m_guide; }
    virtual void setGuide(bool value) { m_guide = value; }

    // True when big level `bigLevelId` is locked for the furthest opened level id.
    static bool isBigLevelLocked(int furthestLevelId, int bigLevelId);

    void onBigLevel1(cc::CCObject* sender);
    void onBigLevel2(cc::CCObject* sender);
    void onBigLevel3(cc::CCObject* sender);
    void onBigLevel4(cc::CCObject* sender);
    void onReturn(cc::CCObject* sender);
    void showBigLevel();
    void hideOverlay();
    // Called by the picture once it has closed and is about to leave the map.
    void onPopupHidden(MainSceneNode* node);

    MainSceneNode* getPopup() const { return m_popup; }
    cc::CCSprite* getOverlay() const { return m_overlay; }
    PressNode* getFinger() const { return m_finger; }
    cc::CCMenuItem* getBigLevelButton(int bigLevelId) const;

private:
    void pressBigLevel(int bigLevelId);
    void addClouds();

    int m_bigLevelId;
    bool m_guide;
    MainSceneNode* m_popup;
    cc::CCSprite* m_overlay;
    cc::CCSprite* m_cloudLeft;
    cc::CCSprite* m_cloudRight;
    PressNode* m_finger;
    cc::CCMenuItemImage* m_buttons[4];
};
