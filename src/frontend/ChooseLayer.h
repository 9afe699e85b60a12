// The tower choice before a battle: a modal layer over the level list with every tower as an
// icon on a horizontally paged strip (the towers the level allows first and pressable), the
// row of chosen towers (at most five), the build price of the last one chosen, and the start,
// reset and return buttons. The choice lives in the level's record.
#pragma once

#include "engine.h"

class ChooseItem;
class PTLittleLevel;
class PressNode;

class ChooseLayer : public cc::CCLayer, public cc::CCScrollViewDelegate {
public:
    ChooseLayer();
    ~ChooseLayer() override;
    static ChooseLayer* create(int levelId);

    bool init() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchEnded(cc::CCTouch* touch, cc::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    virtual int getLevelId() const { return m_levelId; }
    virtual void setLevelId(int value) { m_levelId = value; }
    virtual bool isGuide() const { return m_guide; }
    virtual void setGuide(bool value) { m_guide = value; }

    void scrollViewDidScroll(cc::CCScrollView* view) override {}
    void scrollViewDidZoom(cc::CCScrollView* view) override {}

    void selectTower(int towerId);
    void deselectTower(ChooseItem* copy);
    void layoutChosen();
    void updateButtons();
    // One page left or right (dx < 0: the finger moved left, the next page), within 0 ... 12.
    void turnPage(float dx);

    void onStart(cc::CCObject* sender);
    void onReset(cc::CCObject* sender);
    void onReturn(cc::CCObject* sender);

    cc::CCArray* getItems() const { return m_items; }
    cc::CCArray* getChosen() const { return m_chosen; }
    cc::CCMenuItemImage* getStartButton() const { return m_startButton; }
    cc::CCMenuItemImage* getResetButton() const { return m_resetButton; }
    cc::CCMenuItemImage* getReturnButton() const { return m_returnButton; }
    cc::CCScrollView* getScrollView() const { return m_scrollView; }
    cc::CCLabelAtlas* getPriceLabel() const { return m_priceLabel; }
    int getPage() const { return m_page; }
    PressNode* getFinger() const { return m_finger; }

private:
    void showFinger(float x, float y);
    void removeFinger();
    PTLittleLevel* level() const;

    int m_levelId;
    bool m_guide;
    cc::CCArray* m_items;
    cc::CCArray* m_chosen;
    cc::CCMenuItemImage* m_startButton;
    cc::CCMenuItemImage* m_resetButton;
    cc::CCMenuItemImage* m_returnButton;
    cc::CCScrollView* m_scrollView;
    cc::CCPoint m_touchStart;
    int m_page;
    cc::CCLabelAtlas* m_priceLabel;
    PressNode* m_finger;
};
