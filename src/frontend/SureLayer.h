// The confirmation dialog of the login screen's start button: continue goes to the difficulty
// choice without logging in; return closes the dialog.
#pragma once

#include "engine.h"

class SureLayer : public cc::CCLayer {
public:
    SureLayer();
    CREATE_FUNC(SureLayer);

    bool init() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchMoved(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchEnded(cc::CCTouch* touch, cc::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    void onContinue(cc::CCObject* sender = nullptr);
    void onReturn(cc::CCObject* sender = nullptr);

private:
    void playShowAction();

    cc::CCSprite* m_backdrop;
};
