#include "RegisterTextField.h"

#include "Utf8Text.h"

USING_NS_CC;

const float RegisterTextField::kParentLift = 280.0f;

RegisterTextField::RegisterTextField()
    : m_kind(kAccount), m_cursor(nullptr), m_cursorAction(nullptr), m_cursorPos(CCPointZero) {}

RegisterTextField::~RegisterTextField() { CC_SAFE_RELEASE_NULL(m_cursorAction); }

RegisterTextField* RegisterTextField::create(const char* placeHolder, const char* fontName, float fontSize, int kind) {
    RegisterTextField* field = new RegisterTextField();
    field->m_kind = kind;
    if (!field->initWithString("", fontName, fontSize)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    if (placeHolder) field->setPlaceHolder(placeHolder);
    field->initCursor((int)fontSize);
    return field;
}

void RegisterTextField::initCursor(int height) {
    if (height < 1) height = 1;
    const unsigned char white[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(white, kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSizeMake(4.0f, (float)height));
    texture->autorelease();
    m_cursor = CCSprite::createWithTexture(texture);
    m_cursorPos = ccp(0.0f, getContentSize().height / 2.0f);
    m_cursor->setPosition(m_cursorPos);
    addChild(m_cursor);

    m_cursorAction = CCRepeatForever::create(
        CCSequence::create(CCFadeOut::create(0.25f), CCFadeIn::create(0.25f), NULL));
    m_cursorAction->retain();
    m_cursor->setVisible(false);
    m_cursor->runAction(m_cursorAction);
}

void RegisterTextField::onEnter() {
    CCTextFieldTTF::onEnter();
    setDelegate(this);
}

void RegisterTextField::onExit() {
    if (isAttachedWithIME()) detachWithIME();
    CCTextFieldTTF::onExit();
}

bool RegisterTextField::onTextFieldAttachWithIME(CCTextFieldTTF*) {
    if (!m_shownText.empty()) moveCursorToEnd();
    return false;
}

bool RegisterTextField::onTextFieldDetachWithIME(CCTextFieldTTF*) { return false; }

void RegisterTextField::moveCursorToEnd() {
    if (m_cursor) m_cursor->setPositionX(getContentSize().width);
}

void RegisterTextField::refreshShown() {
    m_shownText = Utf8Text::tail(m_inputText, kWindow);
    setString(m_shownText.c_str());
}

bool RegisterTextField::onTextFieldInsertText(CCTextFieldTTF*, const char* text, int len) {
    if (!text || len <= 0) return true;
    if (text[0] == '\n') {
        closeIME();
        if (m_cursor) m_cursor->setPositionX(0.0f);
        return true;
    }
    if (m_inputText.size() < kLimit) {
        m_inputText.append(text, (size_t)len);
        refreshShown();
    }
    moveCursorToEnd();
    return true;
}

bool RegisterTextField::onTextFieldDeleteBackward(CCTextFieldTTF*, const char*, int) {
    m_inputText.erase(m_inputText.size() - Utf8Text::lastCharLength(m_inputText));
    refreshShown();
    if (m_shownText.empty()) {
        setPlaceHolder("输入用户名");
        if (m_cursor) m_cursor->setPositionX(0.0f);
    } else {
        moveCursorToEnd();
    }
    return true;
}

void RegisterTextField::openIME() {
    CCNode* parent = getParent();
    if (parent && parent->getPositionY() <= 0.0f) parent->setPositionY(parent->getPositionY() + kParentLift);
    if (m_cursor) m_cursor->setVisible(true);
    attachWithIME();
}

void RegisterTextField::closeIME() {
    CCNode* parent = getParent();
    if (parent && parent->getPositionY() > 0.0f) parent->setPositionY(parent->getPositionY() - kParentLift);
    if (m_cursor) m_cursor->setVisible(false);
    detachWithIME();
}
