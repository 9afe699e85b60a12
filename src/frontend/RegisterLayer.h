// The registration dialog over the login screen: account, password and confirmation fields,
// register and close. While it is open GameManager's registering mark is set, so the login
// screen's chain makes the registration call; its outcomes come back here and are shown on
// the login screen's message plate.
#pragma once

#include "WindowedTextField.h"
#include "engine.h"

class LogInMessageLayer;
class LogInScene;
class RegisterTextField;

class RegisterLayer : public cc::CCLayer, public TextFieldHost {
public:
    RegisterLayer();
    ~RegisterLayer() override;
    CREATE_FUNC(RegisterLayer);

    bool init() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchMoved(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchEnded(cc::CCTouch* touch, cc::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    void removeWaitingLayer();

    // The fields' touch rectangles follow the dialog: raised while it is lifted, lowered while
    // it is down (whatever lowered it: Return included).
    void textFieldHostMoved(bool raised) override;

    // The colour of the typed text: a light blue that reads on the dark field boxes.
    static const cc::ccColor3B kTextColour;

    void onRegister(cc::CCObject* sender = nullptr);
    void onClose(cc::CCObject* sender = nullptr);

    void onRegisterSucceeded(cc::CCObject* obj);
    void onRegisterFail(cc::CCObject* obj);
    void onRegisterFail3(cc::CCObject* obj);
    void onRegisterFail4(cc::CCObject* obj);
    void onRegisterFail5(cc::CCObject* obj);
    void onRegisterError(cc::CCObject* obj);

    RegisterTextField* getAccountField() const { return m_accountField; }
    RegisterTextField* getPasswordField() const { return m_passwordField; }
    RegisterTextField* getConfirmField() const { return m_confirmField; }
    LogInMessageLayer* getWaitingLayer() const { return m_waitingLayer; }

private:
    void playShowAction();
    LogInScene* owner() const;
    // Shows the message of an outcome when the login screen's chain waits for it.
    bool showOutcome(const char* text);
    void raiseRects();
    void lowerRects();
    void closeAll();
    void dismiss();

    cc::CCSprite* m_backdrop;
    cc::CCSprite* m_panel;
    cc::CCMenuItemImage* m_registerButton;
    cc::CCMenuItemImage* m_closeButton;
    RegisterTextField* m_accountField;
    RegisterTextField* m_passwordField;
    RegisterTextField* m_confirmField;
    cc::CCPoint m_touchBegin;
    cc::CCPoint m_touchEnd;
    LogInMessageLayer* m_waitingLayer;
};
