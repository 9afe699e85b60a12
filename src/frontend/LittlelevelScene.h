// The level choice of one big level: its background and one guidepost per little level, five
// to a row, in a vertical list paged one row per swipe. Pressing an open guidepost opens the
// tower choice over the list.
#pragma once

#include "engine.h"

class PressNode;

class LittlelevelScene : public cc::CCLayer, public cc::CCScrollViewDelegate {
public:
    LittlelevelScene();
    ~LittlelevelScene() override;
    // A new scene holding the screen of `levelId`'s big level; with `openChoose` the tower
    // choice of `levelId` is open at once.
    static cc::CCScene* scene(int levelId, bool openChoose);
    static LittlelevelScene* create(int levelId, bool openChoose);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchMoved(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchEnded(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchCancelled(cc::CCTouch* touch, cc::CCEvent* event) override;

    virtual int getLevelId() const { return m_levelId; }
    virtual void setLevelId(int value) { m_levelId = value; }
    virtual bool isOpenChoose() const { return m_openChoose; }
    virtual void setOpenChoose(bool value) { m_openChoose = value; }
    virtual bool isGuide() const { return m_guide; }
    virtual void setGuide(bool value) { m_guide = value; }

    void scrollViewDidScroll(cc::CCScrollView* view) override {}
    void scrollViewDidZoom(cc::CCScrollView* view) override {}

    // Reads the stars of the big level and builds its guideposts.
    void buildGuideposts();
    // Adds the tower choice of the level as a child at z 5.
    void openChooseLayer(int levelId);
    // A press on an open guidepost.
    void onGuidepost(int levelId);
    void onReturn(cc::CCObject* sender);
    // One row up (dy > 0) or down (dy < 0), within 0 ... maxPage.
    void turnPage(float dy);

    int getPage() const { return m_page; }
    int getMaxPage() const { return m_maxPage; }
    cc::CCScrollView* getScrollView() const { return m_scrollView; }
    cc::CCLayer* getContainer() const { return m_container; }
    PressNode* getFinger() const { return m_finger; }

private:
    int m_levelId;
    bool m_openChoose;
    bool m_guide;
    cc::CCScrollView* m_scrollView;
    cc::CCPoint m_touchStart;
    int m_page;
    int m_maxPage;
    cc::CCLayer* m_container;
    PressNode* m_finger;
};
