/*
 * Drives the login screen. init reads the remembered account and password, moving a password still
 * held plainly in the defaults into the CredentialStore. It builds the two fields, the buttons and
 * two check boxes, and listens for the network notifications. A login first waits out a counted
 * delay in update, then runs a chain of calls: session key, then login state and login, or
 * registration; m_chain names the one step whose answer is still accepted. A watchdog ends a call
 * that gets no answer, showMessage ends every wait, and a successful login saves the remembered
 * values and moves on to DifficultScene.
 */
#include "LogInScene.h"

#include <cmath>

#include "CredentialStore.h"
#include "CursorTextField.h"
#include "DifficultScene.h"
#include "DownLoadManager.h"
#include "GameManager.h"
#include "LabelFit.h"
#include "LogInMessageLayer.h"
#include "NetNotifications.h"
#include "ProgressStore.h"
#include "RegisterLayer.h"
#include "SureLayer.h"
#include "Utf8Text.h"

USING_NS_CC;

// How long one call of the chain may go unanswered before update ends it; g_watchdogSeconds starts
// from it and setWatchdogSeconds replaces it.
const float LogInScene::kDefaultWatchdogSeconds = 35.0f;
// Stored under kSecret when the password lives in the CredentialStore; any other value there
// except kNoValue is read as a plain password.
const char* const LogInScene::kSecretMarker = "stored:v1";

namespace {
// Shared by every login screen, since it lives outside the class instances.
float g_watchdogSeconds = LogInScene::kDefaultWatchdogSeconds;

// Means absent: getStringForKey returns it for a missing key, and m_savedAccount and
// m_savedPassword hold it when nothing is remembered.
const char* const kNoValue = "err";
const char* const kMessageNoAccount = "请输入用户名！";
const char* const kMessageNoServerLogIn = "服务器链接失败，请检测网络后登录！";
const char* const kMessageNoServerRetry = "服务器链接失败，请检测网络后重试！";
const char* const kMessageWrongPassword = "用户名或则密码错误,请验证后登录！";
const char* const kMessageRegisterNoServer = "与服务器链接失败，请稍后重试!";

// The field rectangles, lowered and raised.
const CCRect kAccountRectLow(640.0f, 540.0f, 800.0f, 160.0f);
const CCRect kPasswordRectLow(640.0f, 400.0f, 800.0f, 160.0f);
// The raised rectangles sit 360 higher, at 900 and 760. resetFieldRects and ccTouchEnded tell the
// two states apart by an origin y of 800 for the account and 700 for the password, which only the
// raised ones reach.
const CCRect kAccountRectHigh(640.0f, 900.0f, 800.0f, 160.0f);
const CCRect kPasswordRectHigh(640.0f, 760.0f, 800.0f, 160.0f);

// Room kept between a message and each side of its plate.
const float kMessageMargin = 60.0f;

CCUserDefault* defaults() { return CCUserDefault::sharedUserDefault(); }

// The counters advance in double precision and are kept as float.
float addTenth(float value) { return (float)((double)value + 0.1); }

// The item sits at the menu's origin, so `at` is where the button appears.
CCMenu* menuOf(CCMenuItem* item, const CCPoint& at) {
    CCMenu* menu = CCMenu::create(item, NULL);
    menu->setPosition(at);
    return menu;
}
} // namespace

float LogInScene::watchdogSeconds() { return g_watchdogSeconds; }
void LogInScene::setWatchdogSeconds(float seconds) { g_watchdogSeconds = seconds; }

// m_autoLogInPending starts true so that a remembered automatic login fires once. init sets the
// same starting values again.
LogInScene::LogInScene()
    : m_autoLogIn(false), m_rememberPassword(false), m_savedAccount(kNoValue), m_savedPassword(kNoValue),
      m_autoLogInPending(true), m_logInDelayIdle(true), m_logInDelay(0.0f), m_accountField(nullptr),
      m_passwordField(nullptr), m_touchBegin(CCPointZero), m_touchEnd(CCPointZero), m_rememberOffMenu(nullptr),
      m_rememberOnMenu(nullptr), m_autoOffMenu(nullptr), m_autoOnMenu(nullptr), m_autoLogInTimer(0.0f),
      m_rememberMark(nullptr), m_autoMark(nullptr), m_registerLayer(nullptr), m_messageLayer(nullptr),
      m_messageLabel(nullptr), m_messageBackground(nullptr), m_sureLayer(nullptr), m_chain(kChainIdle),
      m_watchdog(0.0f) {}

// Removes every observer init added, so no notification is delivered to a destroyed screen.
LogInScene::~LogInScene() { CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }

CCScene* LogInScene::scene() {
    CCScene* scene = CCScene::create();
    LogInScene* layer = LogInScene::create();
    if (layer) scene->addChild(layer);
    return scene;
}

// The menu, not the item, is returned, because the check boxes show and hide the whole menu.
CCMenu* LogInScene::addButton(const char* file, float scale, SEL_MenuHandler handler, const CCPoint& at) {
    CCMenuItemImage* item = CCMenuItemImage::create(file, file, this, handler);
    item->setScale(scale);
    CCMenu* menu = menuOf(item, at);
    addChild(menu);
    return menu;
}

// Leaves kNoValue in both outputs unless the values are found. Remembering is set only when a
// password was read, and automatic login only when remembering holds and kIsAuto is set. Without a
// stored account nothing else is read.
void LogInScene::readRememberedValues(std::string& account, std::string& password) {
    account = defaults()->getStringForKey(ProgressStore::kAccount, kNoValue);
    password = kNoValue;
    m_autoLogIn = false;
    m_rememberPassword = false;
    if (account == kNoValue) return;

    std::string secret = defaults()->getStringForKey(ProgressStore::kSecret, kNoValue);
    if (secret == kNoValue) return;
    CredentialStore* store = CredentialStore::shared();
    if (secret != kSecretMarker) {
        // An older build kept the password itself here: move it into the store.
        bool moved = store && store->put(account, secret);
        // On failure kSecret becomes kNoValue, so the plain password does not stay in the defaults
        // and the next start reads nothing there.
        defaults()->setStringForKey(ProgressStore::kSecret, moved ? kSecretMarker : kNoValue);
        defaults()->flush();
        CCLog(moved ? "remembered password moved into the credential store"
                    : "remembered password could not be moved into the credential store; forgotten");
        if (!moved) return;
        password = secret;
    } else if (!store || !store->get(account, password)) {
        CCLog("no remembered password in the credential store");
        password = kNoValue;
        return;
    }
    m_rememberPassword = true;
    if (defaults()->getBoolForKey(ProgressStore::kIsAuto, false)) m_autoLogIn = true;
}

bool LogInScene::init() {
    if (!CCLayer::init()) return false;

    CCSprite* background = CCSprite::create("UI/LogIn/bg.png");
    background->setScale(2.0f);
    background->setPosition(ccp(960.0f, 640.0f));
    addChild(background);
    // Lifted for the keyboard, the screen shows what lies below its bottom edge: the picture's
    // plain ground rows, stretched down over the lift.
    CCSprite* ground = CCSprite::create("UI/LogIn/bg.png", CCRectMake(0.0f, 630.0f, 960.0f, 8.0f));
    if (ground) {
        ground->setAnchorPoint(ccp(0.5f, 1.0f));
        ground->setScaleX(2.0f);
        // An 8-row strip scaled by kParentLift / 8 is exactly kParentLift points tall, hanging
        // down from y 0 because of its top anchor.
        ground->setScaleY(CursorTextField::kParentLift / 8.0f);
        ground->setPosition(ccp(960.0f, 0.0f));
        addChild(ground);
    }

    CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
        "UI/LogIn/AnimUIFire0.png", "UI/LogIn/AnimUIFire0.plist", "UI/LogIn/AnimUIFire.ExportJson");
    if (CCArmature* fire = CCArmature::create("AnimUIFire")) {
        fire->setScale(1.7f);
        fire->getAnimation()->playByIndex(0, -1, -1, -1, 10000);
        fire->setPosition(ccp(220.0f, 870.0f));
        addChild(fire);
    } else {
        CCLog("login screen: the fire animation is missing");
    }

    std::string account, password;
    readRememberedValues(account, password);
    m_savedAccount = account;
    m_savedPassword = password;

    // The remembered account is only a placeholder, cut by Utf8Text::head to 18. The field's input
    // text stays empty, which update and rememberAfterLogIn read as use the remembered value.
    std::string accountHolder = account == kNoValue ? std::string("输入用户名") : Utf8Text::head(account, 18);
    m_accountField = CursorTextField::create(accountHolder.c_str(), "Thonburi", 50.0f, true);
    m_accountField->setAnchorPoint(ccp(0.0f, 0.5f));
    // At y 620 the field lies inside kAccountRectLow, which spans y 540 to 700; the password field
    // at 480 lies inside 400 to 560.
    m_accountField->setPosition(ccp(640.0f, 620.0f));
    m_accountField->setTouchRect(kAccountRectLow);
    addChild(m_accountField);

    // One '*' per byte of the remembered password, so its characters never show: a 6-letter ASCII
    // password shows six stars.
    std::string passwordHolder = password == kNoValue ? std::string("输入密码") : std::string(password.size(), '*');
    m_passwordField = CursorTextField::create(passwordHolder.c_str(), "Thonburi", 50.0f, false);
    m_passwordField->setAnchorPoint(ccp(0.0f, 0.5f));
    m_passwordField->setPosition(ccp(640.0f, 480.0f));
    m_passwordField->setTouchRect(kPasswordRectLow);
    addChild(m_passwordField);

    addButton("UI/LogIn/login.png", 1.8f, menu_selector(LogInScene::onLogIn), ccp(1320.0f, 550.0f));
    addButton("UI/LogIn/start.png", 2.0f, menu_selector(LogInScene::onStart), ccp(1100.0f, 170.0f));
    addButton("UI/LogIn/register2.png", 2.0f, menu_selector(LogInScene::onRegister), ccp(650.0f, 170.0f));

    // Each check box is three nodes at one point: the off menu with the empty circle, a circle
    // sprite kept under the tick, and the on menu with the tick. Either the off menu alone or the
    // mark and the on menu are visible.
    const CCPoint autoAt(1060.0f, 340.0f);
    m_autoOffMenu = addButton("UI/LogIn/choosecircle.png", 2.0f, menu_selector(LogInScene::onAutoLogInOn), autoAt);
    m_autoMark = CCSprite::create("UI/LogIn/choosecircle.png");
    m_autoMark->setScale(2.0f);
    m_autoMark->setPosition(autoAt);
    m_autoMark->setVisible(false);
    addChild(m_autoMark);
    m_autoOnMenu = addButton("UI/LogIn/choose.png", 2.0f, menu_selector(LogInScene::onAutoLogInOff), autoAt);
    m_autoOnMenu->setVisible(false);

    const CCPoint rememberAt(500.0f, 340.0f);
    m_rememberOffMenu =
        addButton("UI/LogIn/choosecircle.png", 2.0f, menu_selector(LogInScene::onRememberOn), rememberAt);
    m_rememberMark = CCSprite::create("UI/LogIn/choosecircle.png");
    m_rememberMark->setScale(2.0f);
    m_rememberMark->setPosition(rememberAt);
    m_rememberMark->setVisible(false);
    addChild(m_rememberMark);
    m_rememberOnMenu = addButton("UI/LogIn/choose.png", 2.0f, menu_selector(LogInScene::onRememberOff), rememberAt);
    m_rememberOnMenu->setVisible(false);

    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    // Each answer of the network chain arrives as one of these notifications; every handler first
    // checks m_chain and only logs an answer that comes at the wrong step.
    center->addObserver(this, callfuncO_selector(LogInScene::onGetSessionKey), NetNotifications::kGetSessionKey, nullptr);
    center->addObserver(this, callfuncO_selector(LogInScene::onNotGetSessionKey), NetNotifications::kNotGetSessionKey,
                        nullptr);
    center->addObserver(this, callfuncO_selector(LogInScene::onGetLogInState), NetNotifications::kGetLogInState, nullptr);
    center->addObserver(this, callfuncO_selector(LogInScene::onNotGetLogInState), NetNotifications::kNotGetLogInState,
                        nullptr);
    center->addObserver(this, callfuncO_selector(LogInScene::onLogInSucceeded), NetNotifications::kLogIn, nullptr);
    center->addObserver(this, callfuncO_selector(LogInScene::onNotLogIn), NetNotifications::kNotLogIn, nullptr);
    center->addObserver(this, callfuncO_selector(LogInScene::onLogInError), NetNotifications::kLogInError, nullptr);

    // The boxes start as readRememberedValues left the two flags.
    if (m_rememberPassword) {
        m_rememberOffMenu->setVisible(false);
        m_rememberOnMenu->setVisible(true);
        m_rememberMark->setVisible(true);
    }
    if (m_autoLogIn) {
        m_autoOffMenu->setVisible(false);
        m_autoOnMenu->setVisible(true);
        m_autoMark->setVisible(true);
    }

    m_autoLogInPending = true;
    m_autoLogInTimer = 0.0f;
    m_logInDelay = 0.0f;
    m_logInDelayIdle = true;
    m_messageLayer = nullptr;

    // The message plate and label start transparent near the top of the screen, at z 50 so they
    // show above the dialogs.
    m_messageBackground = CCSprite::create("UI/LogIn/messageBG.png");
    m_messageBackground->setPosition(ccp(960.0f, 1180.0f));
    m_messageBackground->setOpacity(0);
    m_messageBackground->setScaleX(2.5f);
    addChild(m_messageBackground, 50);
    m_messageLabel = CCLabelTTF::create("0", "Thonburi", 60.0f);
    m_messageLabel->setPosition(ccp(960.0f, 1180.0f));
    addChild(m_messageLabel, 50);
    m_messageLabel->setColor(ccc3(255, 255, 0));
    m_messageLabel->setOpacity(0);

    scheduleUpdate();
    return true;
}

void LogInScene::onEnter() {
    CCLayer::onEnter();
    // Swallowing at priority 0: the screen claims the touches that reach it and handles the field
    // taps itself in ccTouchEnded.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

void LogInScene::onExit() {
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    CCLayer::onExit();
}

// ---- boxes ----

void LogInScene::onAutoLogInOn(CCObject*) {
    // Automatic login needs a remembered password, so ticking it ticks remembering too, and
    // onRememberOn plays the select sound for both.
    m_autoLogIn = true;
    m_autoOffMenu->setVisible(false);
    m_autoOnMenu->setVisible(true);
    m_autoMark->setVisible(true);
    onRememberOn(nullptr);
}

void LogInScene::onAutoLogInOff(CCObject*) {
    GameManager::sharedGameManager()->playSelectEffect();
    m_autoLogIn = false;
    // Only turning automatic login off is saved at once; turning it on is saved by
    // rememberAfterLogIn after a successful login.
    defaults()->setBoolForKey(ProgressStore::kIsAuto, false);
    defaults()->flush();
    m_autoOffMenu->setVisible(true);
    m_autoOnMenu->setVisible(false);
    m_autoMark->setVisible(false);
}

void LogInScene::onRememberOn(CCObject*) {
    GameManager::sharedGameManager()->playSelectEffect();
    m_rememberPassword = true;
    m_rememberOnMenu->setVisible(true);
    m_rememberOffMenu->setVisible(false);
    m_rememberMark->setVisible(true);
}

void LogInScene::onRememberOff(CCObject*) {
    m_rememberPassword = false;
    m_rememberOffMenu->setVisible(true);
    m_rememberOnMenu->setVisible(false);
    m_rememberMark->setVisible(false);
    // Forgetting the password unticks automatic login as well; onAutoLogInOff plays the sound and
    // clears kIsAuto.
    onAutoLogInOff(nullptr);
}

// ---- login ----

void LogInScene::onLogIn(CCObject*) {
    GameManager::sharedGameManager()->playSelectEffect();
    CCLog("有没有输出");
    // Starts the counted delay that update waits out before reading the fields. kChainCounting is
    // below kChainSession, so the watchdog does not run during the delay.
    m_logInDelay = 0.0f;
    m_logInDelayIdle = false;
    m_chain = kChainCounting;
    // A raised screen is lowered and its keyboards closed before the fields are read.
    resetFieldRects();
    // One waiting layer at a time: a second press restarts the delay and keeps the layer already
    // shown.
    if (!m_messageLayer) {
        m_messageLayer = LogInMessageLayer::create(1);
        addChild(m_messageLayer);
    }
}

void LogInScene::resetFieldRects() {
    // Only a raised screen is lowered and its keyboards closed; a lowered one is left as it is.
    if (m_accountField->getTouchRect().origin.y >= 800.0f) {
        lowerFieldRects();
        m_accountField->closeIME();
        m_passwordField->closeIME();
    }
}

void LogInScene::lowerFieldRects() {
    m_accountField->setTouchRect(kAccountRectLow);
    m_passwordField->setTouchRect(kPasswordRectLow);
}

void LogInScene::raiseFieldRects() {
    m_accountField->setTouchRect(kAccountRectHigh);
    m_passwordField->setTouchRect(kPasswordRectHigh);
}

// Keeps both touch rectangles where the fields are drawn when their host is lifted or dropped.
void LogInScene::textFieldHostMoved(bool raised) {
    if (raised) {
        raiseFieldRects();
    } else {
        lowerFieldRects();
    }
}

// Unlike resetFieldRects, this lowers and closes whatever the current state.
void LogInScene::lowerScreen() {
    lowerFieldRects();
    m_accountField->closeIME();
    m_passwordField->closeIME();
}

void LogInScene::update(float dt) {
    // Both counters gain 0.1 per frame whatever dt is, so they count frames: the automatic login
    // fires after about 30 frames, and the login delay ends about 25 frames after onLogIn.
    m_autoLogInTimer = addTenth(m_autoLogInTimer);
    if (m_autoLogIn) {
        if (m_autoLogInTimer > 3.0f && m_autoLogInPending) {
            onLogIn(nullptr);
            m_autoLogInPending = false;
        }
    } else {
        // Pending drops on the first frame without automatic login, so ticking the box later never
        // logs in by itself.
        m_autoLogInPending = false;
    }

    if (!m_logInDelayIdle) {
        m_logInDelay = addTenth(m_logInDelay);
        // The window from 2.5 to 3.0 and the jump by 10 make this run once per onLogIn, which puts
        // the counter back to 0.
        if (m_logInDelay > 2.5f && m_logInDelay < 3.0f) {
            m_logInDelay += 10.0f;
            std::string typedAccount = m_accountField->getInputText();
            std::string typedPassword = m_passwordField->getInputText();
            GameManager* gm = GameManager::sharedGameManager();
            // Empty fields fall back to the remembered values; only an empty account with none
            // remembered stops here.
            if (typedAccount.empty() && m_savedAccount == kNoValue) {
                showMessage(kMessageNoAccount);
            } else {
                gm->setLogInAccount(typedAccount.empty() ? m_savedAccount : typedAccount);
                gm->setLogInPassword(typedPassword.empty() ? m_savedPassword : typedPassword);
                startSessionCall();
            }
        }
    }

    // A chain whose call never reports ends here instead of swallowing touches for good.
    if (m_chain >= kChainSession) {
        // Real seconds, unlike the counters above. Each startChainCall restarts it, so the limit
        // applies to each call of the chain on its own.
        m_watchdog += dt;
        if (m_watchdog >= g_watchdogSeconds) {
            CCLog("login screen: no answer from the server in time");
            // showMessage sets the chain idle and the watchdog to 0, so this fires once per
            // unanswered call.
            showMessage(GameManager::sharedGameManager()->isRegistering() ? kMessageRegisterNoServer
                                                                          : kMessageNoServerRetry);
        }
    }
}

// The state is set before the caller starts its request, so an answer posted while the request
// starts already finds the step it is checked against.
void LogInScene::startChainCall(ChainState next) {
    m_chain = next;
    m_watchdog = 0.0f;
}

void LogInScene::startSessionCall() {
    startChainCall(kChainSession);
    DownLoadManager* manager = DownLoadManager::sharedDownLoadManager();
    // Each call is created and then started.
    manager->createGetSessionKey();
    manager->startGetSessionKey();
}

void LogInScene::onGetSessionKey(CCObject*) {
    CCLog("得到sessionkey");
    if (m_chain != kChainSession) {
        CCLog("login screen: session key not expected; ignored");
        return;
    }
    DownLoadManager* manager = DownLoadManager::sharedDownLoadManager();
    // Registration shares the session key step: isRegistering decides whether the second call
    // registers or asks for the login state.
    if (GameManager::sharedGameManager()->isRegistering()) {
        startChainCall(kChainRegister);
        manager->createRegister();
        manager->startRegister();
    } else {
        startChainCall(kChainLogInState);
        manager->createGetLogInState();
        manager->startGetLogInState();
    }
}

void LogInScene::onNotGetSessionKey(CCObject*) {
    CCLog("未能得到sessionkey");
    if (m_chain != kChainSession) {
        CCLog("login screen: session failure not expected; ignored");
        return;
    }
    // Ends the wait with the message, which also sets the chain idle.
    showMessage(kMessageNoServerLogIn);
}

void LogInScene::onGetLogInState(CCObject*) {
    CCLog("得到登录状态");
    if (m_chain != kChainLogInState) {
        CCLog("login screen: login state not expected; ignored");
        return;
    }
    // The login is started only after the login state has arrived at the expected step.
    startChainCall(kChainLogIn);
    DownLoadManager* manager = DownLoadManager::sharedDownLoadManager();
    manager->createLogIn();
    manager->startLogIn();
}

void LogInScene::onNotGetLogInState(CCObject*) {
    CCLog("未能获得登录状态");
    if (m_chain != kChainLogInState) {
        CCLog("login screen: login state failure not expected; ignored");
        return;
    }
    showMessage(kMessageNoServerLogIn);
}

void LogInScene::onNotLogIn(CCObject*) {
    CCLog("服务器链接失败");
    if (m_chain != kChainLogIn) {
        CCLog("login screen: login failure not expected; ignored");
        return;
    }
    showMessage(kMessageNoServerRetry);
}

void LogInScene::onLogInError(CCObject*) {
    CCLog("用户名或则密码错误,请验证后登录");
    if (m_chain != kChainLogIn) {
        CCLog("login screen: login refusal not expected; ignored");
        return;
    }
    showMessage(kMessageWrongPassword);
}

// Saves what the successful login used: the typed account or, with the field empty, the remembered
// one. With remembering on, kSecret gets the marker only if put succeeds, and kNoValue is never
// stored as a password. With it off, the store is erased entirely.
void LogInScene::rememberAfterLogIn() {
    std::string typedAccount = m_accountField->getInputText();
    std::string typedPassword = m_passwordField->getInputText();
    std::string account = typedAccount.empty() ? m_savedAccount : typedAccount;
    defaults()->setStringForKey(ProgressStore::kAccount, account);
    CredentialStore* store = CredentialStore::shared();
    if (m_rememberPassword) {
        std::string password = typedPassword.empty() ? m_savedPassword : typedPassword;
        bool stored = password != kNoValue && store && store->put(account, password);
        if (!stored) CCLog("login screen: the password is not remembered");
        defaults()->setStringForKey(ProgressStore::kSecret, stored ? kSecretMarker : kNoValue);
        // kIsAuto is written here only with remembering on; with it off, onRememberOff has already
        // cleared it.
        defaults()->setBoolForKey(ProgressStore::kIsAuto, m_autoLogIn);
    } else {
        if (store) store->eraseAll();
        defaults()->setStringForKey(ProgressStore::kSecret, kNoValue);
    }
    defaults()->flush();
}

void LogInScene::onLogInSucceeded(CCObject*) {
    CCLog("登录成功");
    if (m_chain != kChainLogIn) {
        CCLog("login screen: login success not expected; ignored");
        return;
    }
    // Set idle first, so answers that come in while the scene changes are ignored.
    m_chain = kChainIdle;
    rememberAfterLogIn();
    CCScene* next = DifficultScene::scene();
    if (next) CCDirector::sharedDirector()->replaceScene(next);
}

void LogInScene::showMessage(const char* text) {
    // Each message starts over from transparent.
    m_messageLabel->setOpacity(0);
    m_messageLabel->setString(text);
    // At its own size unless it would run past the plate's inner edge.
    fitLabelWidth(m_messageLabel, m_messageBackground->boundingBox().size.width - kMessageMargin * 2.0f);
    // Stopping the running fades first lets a new message run its full 0.2 s fade in, 3 s hold and
    // 0.2 s fade out, not cut short by an older fade out.
    m_messageLabel->stopAllActions();
    m_messageBackground->setOpacity(0);
    m_messageBackground->stopAllActions();
    m_messageBackground->runAction(
        CCSequence::create(CCFadeIn::create(0.2f), CCDelayTime::create(3.0f), CCFadeOut::create(0.2f), NULL));
    m_messageLabel->runAction(
        CCSequence::create(CCFadeIn::create(0.2f), CCDelayTime::create(3.0f), CCFadeOut::create(0.2f), NULL));

    // Every message ends every wait: the dialog's and the screen's.
    if (m_registerLayer) m_registerLayer->removeWaitingLayer();
    if (m_messageLayer) {
        m_messageLayer->removeFromParent();
        m_messageLayer = nullptr;
    }
    // Idle here is what makes any later answer of the ended call be ignored.
    m_chain = kChainIdle;
    m_watchdog = 0.0f;
}

// Stores the new account and password at once, with the marker only if put succeeds. It then fills
// both fields and starts a normal login, which reads the fields instead of the remembered values;
// with remembering on, rememberAfterLogIn stores them again after success.
void LogInScene::logInAfterRegister() {
    GameManager* gm = GameManager::sharedGameManager();
    std::string account = gm->getRegisterAccount();
    std::string password = gm->getRegisterPassword();
    CredentialStore* store = CredentialStore::shared();
    bool stored = store && store->put(account, password);
    if (!stored) CCLog("login screen: the registered password is not remembered");
    defaults()->setStringForKey(ProgressStore::kAccount, account);
    defaults()->setStringForKey(ProgressStore::kSecret, stored ? kSecretMarker : kNoValue);
    defaults()->flush();
    m_rememberPassword = true;
    m_accountField->setInputText(account);
    m_passwordField->setInputText(password);
    onLogIn(nullptr);
}

// ---- other buttons ----

void LogInScene::onStart(CCObject*) {
    GameManager::sharedGameManager()->playSelectEffect();
    // The dialog covers the fields: their keyboard closes, and the dialog opens centred.
    lowerScreen();
    // SureLayer opens at z 10, below the message plate at z 50.
    m_sureLayer = SureLayer::create();
    m_sureLayer->setScale(0.9f);
    addChild(m_sureLayer, 10);
}

void LogInScene::onRegister(CCObject*) {
    GameManager::sharedGameManager()->playSelectEffect();
    // An automatic login must not fire under the dialog.
    m_autoLogInPending = false;
    // The dialog's fields are found by screen coordinates: it opens over the lowered screen.
    lowerScreen();
    m_registerLayer = RegisterLayer::create();
    addChild(m_registerLayer);
}

// Clears the pointer only for the dialog this screen holds, so an older dialog closing leaves a
// newer one in place.
void LogInScene::registerLayerClosed(RegisterLayer* layer) {
    if (m_registerLayer == layer) m_registerLayer = nullptr;
}

// ---- touches on the fields ----

bool LogInScene::ccTouchBegan(CCTouch* touch, CCEvent*) {
    m_touchBegin = touch->getLocation();
    return true;
}

void LogInScene::ccTouchEnded(CCTouch* touch, CCEvent*) {
    m_touchEnd = touch->getLocation();
    // A drag, as WindowedTextField::isTap judges it, leaves the fields alone and sets m_touchBegin
    // to (-1, -1).
    if (!WindowedTextField::isTap(m_touchBegin, m_touchEnd)) {
        m_touchBegin = ccp(-1.0f, -1.0f);
        return;
    }
    if (m_accountField->getTouchRect().containsPoint(m_touchEnd)) {
        // Already raised: both keyboards close before the touched field's opens, which moves input
        // from one field to the other. Lowered: the rectangles rise first.
        if (m_accountField->getTouchRect().origin.y >= 800.0f) {
            m_accountField->closeIME();
            m_passwordField->closeIME();
        } else {
            raiseFieldRects();
        }
        m_accountField->openIME();
    } else if (m_passwordField->getTouchRect().containsPoint(m_touchEnd)) {
        // 700 tells the raised password rectangle at 760 from the lowered one at 400.
        if (m_passwordField->getTouchRect().origin.y >= 700.0f) {
            m_passwordField->closeIME();
            m_accountField->closeIME();
        } else {
            raiseFieldRects();
        }
        m_passwordField->openIME();
    } else {
        // A tap outside both fields lowers the screen and closes both keyboards.
        lowerFieldRects();
        m_accountField->closeIME();
        m_passwordField->closeIME();
    }
}
