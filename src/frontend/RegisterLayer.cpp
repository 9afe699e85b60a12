/*
 * Runs the registration popup on the log-in scene: text fields for account, password and
 * confirmation, a register button and a close button, faded in on creation. init subscribes to six
 * registration notifications and marks GameManager as registering. onRegister validates the
 * fields, stores them in GameManager, shows a waiting layer and asks the owning LogInScene to
 * start the session call. The notification handlers report the outcome through that scene. Tapping
 * a field moves all touch rects up while an input method is open and back down otherwise, and
 * dismiss tells the scene before the layer leaves its parent.
 */
#include "RegisterLayer.h"

#include "GameManager.h"
#include "LogInMessageLayer.h"
#include "LogInScene.h"
#include "NetNotifications.h"
#include "RegisterTextField.h"

USING_NS_CC;

namespace {
const float kRectX = 880.0f;
const float kRectWidth = 800.0f;
const float kRectHeight = 120.0f;

// Places the field at x 880 with a 500×120 touch rect at the lowered height rectY. The first
// raiseRects or lowerRects call replaces it with an 800-wide rect.
RegisterTextField* makeField(const char* placeHolder, int kind, float y, float rectY) {
    RegisterTextField* field = RegisterTextField::create(placeHolder, "Thonburi", 50.0f, kind);
    field->setAnchorPoint(ccp(0.0f, 0.5f));
    field->setColor(RegisterLayer::kTextColour);
    field->setPosition(ccp(880.0f, y));
    field->setTouchRect(CCRectMake(880.0f, rectY, 500.0f, 120.0f));
    return field;
}
} // namespace

const ccColor3B RegisterLayer::kTextColour = {140, 190, 255};

RegisterLayer::RegisterLayer()
    : m_backdrop(nullptr), m_panel(nullptr), m_registerButton(nullptr), m_closeButton(nullptr),
      m_accountField(nullptr), m_passwordField(nullptr), m_confirmField(nullptr), m_touchBegin(CCPointZero),
      m_touchEnd(CCPointZero), m_waitingLayer(nullptr) {}

// Removes every observer added in init so no registration notification reaches a destroyed layer.
RegisterLayer::~RegisterLayer() { CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }

bool RegisterLayer::init() {
    if (!CCLayer::init()) return false;
    m_backdrop = LogInMessageLayer::addBackdrop(this);

    m_panel = CCSprite::create("UI/LogIn/registerBG.png");
    m_panel->setScale(2.0f);
    m_panel->setPosition(ccp(940.0f, 640.0f));
    addChild(m_panel);
    // The panel, close button and register button start transparent; playShowAction fades them in.
    m_panel->setOpacity(0);

    m_registerButton = CCMenuItemImage::create("UI/LogIn/register1.png", "UI/LogIn/register1.png", this,
                                               menu_selector(RegisterLayer::onRegister));
    m_registerButton->setOpacity(0);
    CCMenu* registerMenu = CCMenu::create(m_registerButton, NULL);
    registerMenu->setPosition(ccp(990.0f, 400.0f));
    addChild(registerMenu);

    m_closeButton = CCMenuItemImage::create("UI/toolBar/close.png", "UI/toolBar/close.png", this,
                                            menu_selector(RegisterLayer::onClose));
    m_closeButton->setScale(2.0f);
    m_closeButton->setOpacity(0);
    CCMenu* closeMenu = CCMenu::create(m_closeButton, NULL);
    closeMenu->setPosition(ccp(1400.0f, 1200.0f));
    addChild(closeMenu);

    m_accountField = makeField("输入邮箱或手机号", RegisterTextField::kAccount, 935.0f, 865.0f);
    addChild(m_accountField);
    m_passwordField = makeField("输入注册密码", RegisterTextField::kPassword, 780.0f, 720.0f);
    addChild(m_passwordField);
    m_confirmField = makeField("输入确认密码", RegisterTextField::kConfirmation, 620.0f, 560.0f);
    addChild(m_confirmField);

    m_waitingLayer = nullptr;
    playShowAction();

    setTouchEnabled(true);
    // Stays true until onClose or a successful registration sets it back to false.
    GameManager::sharedGameManager()->setRegistering(true);
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    center->addObserver(this, callfuncO_selector(RegisterLayer::onRegisterSucceeded), NetNotifications::kRegister,
                        nullptr);
    center->addObserver(this, callfuncO_selector(RegisterLayer::onRegisterFail), NetNotifications::kRegisterFail,
                        nullptr);
    center->addObserver(this, callfuncO_selector(RegisterLayer::onRegisterFail4), NetNotifications::kRegisterFail4,
                        nullptr);
    center->addObserver(this, callfuncO_selector(RegisterLayer::onRegisterFail5), NetNotifications::kRegisterFail5,
                        nullptr);
    center->addObserver(this, callfuncO_selector(RegisterLayer::onRegisterFail3), NetNotifications::kRegisterFail3,
                        nullptr);
    center->addObserver(this, callfuncO_selector(RegisterLayer::onRegisterError), NetNotifications::kRegisterError,
                        nullptr);
    return true;
}

// The backdrop fades in over 0.2 s and the panel and close button over 0.3 s. After a 0.2 s delay
// the register button fades in while its scale pops to 2.1 and settles at 2.0.
void RegisterLayer::playShowAction() {
    m_backdrop->runAction(CCFadeIn::create(0.2f));
    m_panel->runAction(CCFadeIn::create(0.3f));
    m_closeButton->runAction(CCFadeIn::create(0.3f));
    m_registerButton->runAction(CCSequence::create(
        CCDelayTime::create(0.2f),
        CCSpawn::create(CCFadeIn::create(0.2f),
                        CCSequence::create(CCScaleTo::create(0.1f, 2.1f), CCScaleTo::create(0.1f, 2.0f), NULL), NULL),
        NULL));
}

// Null when the parent is not a LogInScene, so callers check it, or rely on showOutcome checking
// it.
LogInScene* RegisterLayer::owner() const { return dynamic_cast<LogInScene*>(getParent()); }

void RegisterLayer::registerWithTouchDispatcher() {
    // Swallows touches at menu priority. Because ccTouchBegan claims every touch, lower-priority
    // targeted handlers do not receive them.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kCCMenuHandlerPriority, true);
}

void RegisterLayer::removeWaitingLayer() {
    if (m_waitingLayer) {
        m_waitingLayer->removeFromParent();
        m_waitingLayer = nullptr;
    }
}

void RegisterLayer::dismiss() {
    // The scene is told first, while getParent still returns it; after removeFromParent, owner()
    // would be null.
    if (LogInScene* scene = owner()) scene->registerLayerClosed(this);
    removeFromParent();
}

// Moves each rect up by 280 (865→1145, 720→1000, 560→840). The 910 and 780 thresholds elsewhere
// tell the raised rects from the lowered ones.
void RegisterLayer::raiseRects() {
    m_accountField->setTouchRect(CCRectMake(kRectX, 1145.0f, kRectWidth, kRectHeight));
    m_passwordField->setTouchRect(CCRectMake(kRectX, 1000.0f, kRectWidth, kRectHeight));
    m_confirmField->setTouchRect(CCRectMake(kRectX, 840.0f, kRectWidth, kRectHeight));
}

void RegisterLayer::lowerRects() {
    m_accountField->setTouchRect(CCRectMake(kRectX, 865.0f, kRectWidth, kRectHeight));
    m_passwordField->setTouchRect(CCRectMake(kRectX, 720.0f, kRectWidth, kRectHeight));
    m_confirmField->setTouchRect(CCRectMake(kRectX, 560.0f, kRectWidth, kRectHeight));
}

// Keeps the touch rects in line with the host's raised or lowered state.
void RegisterLayer::textFieldHostMoved(bool raised) {
    if (raised) {
        raiseRects();
    } else {
        lowerRects();
    }
}

void RegisterLayer::closeAll() {
    m_accountField->closeIME();
    m_passwordField->closeIME();
    m_confirmField->closeIME();
}

void RegisterLayer::onRegister(CCObject*) {
    GameManager* gm = GameManager::sharedGameManager();
    gm->playSelectEffect();
    LogInScene* scene = owner();
    if (!scene) return;
    std::string account = m_accountField->getInputString();
    if (account.empty()) {
        scene->showMessage("请输入账号后再试！");
        return;
    }
    std::string password = m_passwordField->getInputString();
    // Only a non-empty account and a matching confirmation are checked here; other rejections
    // arrive as notifications.
    if (m_confirmField->getInputString() != password) {
        scene->showMessage("两次输入密码不一致，请检测后继续！");
        return;
    }
    gm->setRegisterAccount(account);
    gm->setRegisterPassword(password);
    // 910 lies between the raised account rect (1145) and the lowered one (865), so this asks
    // whether the rects are raised; if so, input is closed and the rects lowered.
    if (m_accountField->getTouchRect().origin.y >= 910.0f) {
        closeAll();
        lowerRects();
    }
    // The waiting layer is created only once, so a second press does not stack another one.
    if (!m_waitingLayer) {
        m_waitingLayer = LogInMessageLayer::create(1);
        addChild(m_waitingLayer);
    }
    scene->startSessionCall();
}

void RegisterLayer::onClose(CCObject*) {
    GameManager::sharedGameManager()->setRegistering(false);
    GameManager::sharedGameManager()->playSelectEffect();
    dismiss();
}

bool RegisterLayer::showOutcome(const char* text) {
    LogInScene* scene = owner();
    // Drops notifications the scene is not waiting for, and returns false so callers skip their
    // follow-up.
    if (!scene || !scene->expectsRegisterOutcome()) {
        CCLog("registration: outcome not expected; ignored");
        return false;
    }
    scene->showMessage(text);
    return true;
}

void RegisterLayer::onRegisterSucceeded(CCObject*) {
    LogInScene* scene = owner();
    // A true result implies the scene was non-null, so scene is used below without another check.
    if (!showOutcome("注册成功，游戏即将开始!")) return;
    scene->logInAfterRegister();
    GameManager::sharedGameManager()->setRegistering(false);
    // dismiss removes the layer from its parent, so it runs last.
    dismiss();
}

void RegisterLayer::onRegisterFail(CCObject*) { showOutcome("请输入正确的账号或者密码，或者账号已被注册！"); }
void RegisterLayer::onRegisterFail4(CCObject*) { showOutcome("用户名格式不正确，只能输入邮箱和手机号!"); }
void RegisterLayer::onRegisterFail5(CCObject*) { showOutcome("注册失败，用户名已经存在！"); }
void RegisterLayer::onRegisterFail3(CCObject*) { showOutcome("密码长度小于6位,不能大约16位！"); }
void RegisterLayer::onRegisterError(CCObject*) { showOutcome("与服务器链接失败，请稍后重试!"); }

bool RegisterLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
    m_touchBegin = touch->getLocation();
    return true;
}

void RegisterLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void RegisterLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    m_touchEnd = touch->getLocation();
    // A touch that isTap rejects clears m_touchBegin to (-1, -1) and does nothing else.
    if (!WindowedTextField::isTap(m_touchBegin, m_touchEnd)) {
        m_touchBegin = ccp(-1.0f, -1.0f);
        return;
    }
    if (m_accountField->getTouchRect().containsPoint(m_touchEnd)) {
        // If the rects are already raised (≥ 910), the other fields' input is closed first;
        // otherwise the rects are raised before the account field opens its input.
        if (m_accountField->getTouchRect().origin.y >= 910.0f) {
            closeAll();
        } else {
            raiseRects();
        }
        m_accountField->openIME();
        return;
    }
    // The password and the confirmation field open alike.
    for (RegisterTextField* field : {m_passwordField, m_confirmField}) {
        if (!field->getTouchRect().containsPoint(m_touchEnd)) continue;
        // 780 separates the raised password and confirmation rects (1000, 840) from the lowered
        // ones (720, 560).
        if (field->getTouchRect().origin.y >= 780.0f) {
            m_passwordField->closeIME();
            m_accountField->closeIME();
            m_confirmField->closeIME();
        } else {
            raiseRects();
        }
        field->openIME();
        return;
    }
    // A tap outside every field lowers the rects and closes all input.
    lowerRects();
    closeAll();
}
