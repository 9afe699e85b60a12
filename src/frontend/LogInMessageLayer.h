// The waiting layer of the account screens: a dimming backdrop and (kind 1) a spinner turning
// once a second. Swallows every touch until its owner removes it.
#pragma once

#include "engine.h"

class LogInMessageLayer : public cc::CCLayer {
public:
    LogInMessageLayer();
    static LogInMessageLayer* create(int kind);

    bool init() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchMoved(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchEnded(cc::CCTouch* touch, cc::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    virtual int getMessageKind() const { return m_kind; }
    virtual void setMessageKind(int kind) { m_kind = kind; }

    cc::CCSprite* getBackdrop() const { return m_backdrop; }
    cc::CCSprite* getSpinner() const { return m_spinner; }

    // The dimming picture shared by the account dialogs, added to `parent` (opacity 0).
    static cc::CCSprite* addBackdrop(cc::CCNode* parent);

private:
    void playShowAction();

    int m_kind;
    cc::CCSprite* m_backdrop;
    cc::CCSprite* m_spinner;
};
