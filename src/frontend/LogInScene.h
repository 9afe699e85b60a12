// The login screen: account and password fields, the remember and auto-login boxes, the login,
// start and register buttons, and the message plate. It drives the server's login chain
// (session key, login state, login) and, while the registration dialog is open, the
// registration chain (session key, register), and replaces itself with the difficulty choice
// on success.
#pragma once

#include <string>

#include "WindowedTextField.h"
#include "engine.h"

class CursorTextField;
class LogInMessageLayer;
class RegisterLayer;
class SureLayer;

class LogInScene : public cc::CCLayer, public TextFieldHost {
public:
    // What the screen waits for in its request chain. Notifications that do not match the
    // state are logged and ignored (a late reply after the watchdog, a stale chain).
    enum ChainState {
        kChainIdle = 0,
        kChainCounting,      // the login countdown runs
        kChainSession,       // the session call runs
        kChainLogInState,    // the login-state call runs
        kChainLogIn,         // the login call runs
        kChainRegister,      // the registration call runs
    };

    LogInScene();
    ~LogInScene() override;

    static cc::CCScene* scene();
    CREATE_FUNC(LogInScene);

    void update(float dt) override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchEnded(cc::CCTouch* touch, cc::CCEvent* event) override;

    virtual bool isAutoLogIn() const { return m_autoLogIn; }
    virtual void setAutoLogIn(bool value) { m_autoLogIn = value; }
    virtual bool isRememberPassword() const { return m_rememberPassword; }
    virtual void setRememberPassword(bool value) { m_rememberPassword = value; }
    virtual std::string getSavedAccount() const { return m_savedAccount; }
    virtual void setSavedAccount(const std::string& value) { m_savedAccount = value; }
    virtual std::string getSavedPassword() const { return m_savedPassword; }
    virtual void setSavedPassword(const std::string& value) { m_savedPassword = value; }
    virtual bool isAutoLogInPending() const { return m_autoLogInPending; }
    virtual void setAutoLogInPending(bool value) { m_autoLogInPending = value; }
    virtual bool isLogInDelayIdle() const { return m_logInDelayIdle; }
    virtual void setLogInDelayIdle(bool value) { m_logInDelayIdle = value; }
    virtual float getLogInDelay() const { return m_logInDelay; }
    virtual void setLogInDelay(float value) { m_logInDelay = value; }

    // Shows a message on the plate and ends the current wait (the screen's waiting layer and,
    // while registering, the dialog's).
    void showMessage(const char* text);
    // After a successful registration: remembers the new account and logs in with it.
    void logInAfterRegister();

    // Starts the session call of a chain (login countdown, registration dialog).
    void startSessionCall();
    // The registration dialog asks before it acts on an outcome: true only while the
    // registration call of the current chain runs.
    bool expectsRegisterOutcome() const { return m_chain == kChainRegister; }
    // The registration dialog tells the screen that it is gone.
    void registerLayerClosed(RegisterLayer* layer);

    // Button handlers.
    void onLogIn(cc::CCObject* sender = nullptr);
    void onStart(cc::CCObject* sender = nullptr);
    void onRegister(cc::CCObject* sender = nullptr);
    void onAutoLogInOn(cc::CCObject* sender = nullptr);
    void onAutoLogInOff(cc::CCObject* sender = nullptr);
    void onRememberOn(cc::CCObject* sender = nullptr);
    void onRememberOff(cc::CCObject* sender = nullptr);

    // Notification handlers.
    void onGetSessionKey(cc::CCObject* obj);
    void onNotGetSessionKey(cc::CCObject* obj);
    void onGetLogInState(cc::CCObject* obj);
    void onNotGetLogInState(cc::CCObject* obj);
    void onLogInSucceeded(cc::CCObject* obj);
    void onNotLogIn(cc::CCObject* obj);
    void onLogInError(cc::CCObject* obj);

    // The fields' touch rectangles follow the screen: raised while it is lifted, lowered
    // while it is down (whatever lowered it: Return included).
    void textFieldHostMoved(bool raised) override;

    // Read by tests and the dialogs.
    CursorTextField* getAccountField() const { return m_accountField; }
    CursorTextField* getPasswordField() const { return m_passwordField; }
    RegisterLayer* getRegisterLayer() const { return m_registerLayer; }
    LogInMessageLayer* getMessageLayer() const { return m_messageLayer; }
    cc::CCLabelTTF* getMessageLabel() const { return m_messageLabel; }
    cc::CCSprite* getMessageBackground() const { return m_messageBackground; }
    ChainState getChainState() const { return m_chain; }
    // The ticks of the two boxes (shown when ticked).
    cc::CCMenu* getRememberOnMenu() const { return m_rememberOnMenu; }
    cc::CCMenu* getAutoOnMenu() const { return m_autoOnMenu; }

    // The watchdog of a request chain, in game seconds (restarted when each call starts).
    static float watchdogSeconds();
    static void setWatchdogSeconds(float seconds);
    static const float kDefaultWatchdogSeconds;

    // The value "secret" holds when the password is kept in the credential store.
    static const char* const kSecretMarker;

private:
    void resetFieldRects();
    void raiseFieldRects();
    void lowerFieldRects();
    // Closes both keyboards and lowers the screen (under a dialog that opens over it).
    void lowerScreen();
    void startChainCall(ChainState next);
    void readRememberedValues(std::string& account, std::string& password);
    void rememberAfterLogIn();
    cc::CCMenu* addButton(const char* file, float scale, cc::SEL_MenuHandler handler, const cc::CCPoint& at);

    bool m_autoLogIn;
    bool m_rememberPassword;
    std::string m_savedAccount;
    std::string m_savedPassword;
    bool m_autoLogInPending;
    bool m_logInDelayIdle;
    float m_logInDelay;
    CursorTextField* m_accountField;
    CursorTextField* m_passwordField;
    cc::CCPoint m_touchBegin;
    cc::CCPoint m_touchEnd;
    cc::CCMenu* m_rememberOffMenu;
    cc::CCMenu* m_rememberOnMenu;
    cc::CCMenu* m_autoOffMenu;
    cc::CCMenu* m_autoOnMenu;
    float m_autoLogInTimer;
    cc::CCSprite* m_rememberMark;
    cc::CCSprite* m_autoMark;
    RegisterLayer* m_registerLayer;
    LogInMessageLayer* m_messageLayer;
    cc::CCLabelTTF* m_messageLabel;
    cc::CCSprite* m_messageBackground;
    SureLayer* m_sureLayer;

    ChainState m_chain;
    float m_watchdog;
};
