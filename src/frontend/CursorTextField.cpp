#include "CursorTextField.h"

#include <vector>

#include "LogInScene.h"
#include "Utf8Text.h"

USING_NS_CC;

const float CursorTextField::kParentLift = 360.0f;

CursorTextField::CursorTextField()
    : m_plain(true), m_cursor(nullptr), m_cursorAction(nullptr), m_cursorPos(CCPointZero) {}

CursorTextField::~CursorTextField() { CC_SAFE_RELEASE_NULL(m_cursorAction); }

CursorTextField* CursorTextField::create(const char* placeHolder, const char* fontName, float fontSize, bool plain) {
    CursorTextField* field = new CursorTextField();
    field->m_plain = plain;
    if (!field->initWithString("", fontName, fontSize)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    if (placeHolder) field->setPlaceHolder(placeHolder);
    field->initCursor((int)fontSize);
    return field;
}

void CursorTextField::initCursor(int height) {
    if (height < 1) height = 1;
    // One opaque white pixel, stretched to a bar 4 units wide and `height` tall.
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

void CursorTextField::onEnter() {
    CCTextFieldTTF::onEnter();
    setDelegate(this);
}

void CursorTextField::onExit() {
    // A field leaving the screen must not keep the keyboard.
    if (isAttachedWithIME()) detachWithIME();
    CCTextFieldTTF::onExit();
}

bool CursorTextField::onTextFieldAttachWithIME(CCTextFieldTTF*) {
    if (!m_shownText.empty()) moveCursorToEnd();
    return false;
}

bool CursorTextField::onTextFieldDetachWithIME(CCTextFieldTTF*) { return false; }

void CursorTextField::moveCursorToEnd() {
    if (m_cursor) m_cursor->setPositionX(getContentSize().width);
}

void CursorTextField::refreshShown() {
    if (m_plain) {
        m_shownText = Utf8Text::tail(m_inputText, kPlainWindow);
    } else {
        m_shownText = Utf8Text::tail(m_maskText, kPasswordWindow);
    }
    setString(m_shownText.c_str());
}

bool CursorTextField::onTextFieldInsertText(CCTextFieldTTF*, const char* text, int len) {
    if (!text || len <= 0) return true;
    if (text[0] == '\n') {
        closeIME();
        if (m_cursor) m_cursor->setPositionX(0.0f);
        return true;
    }
    if (m_plain) {
        if (m_inputText.size() < kPlainLimit) {
            m_inputText.append(text, (size_t)len);
            refreshShown();
        }
    } else if (m_inputText.size() < kPasswordLimit) {
        m_inputText.append(text, (size_t)len);
        m_maskText.append((size_t)len, '*');
        refreshShown();
    }
    moveCursorToEnd();
    return true;
}

bool CursorTextField::onTextFieldDeleteBackward(CCTextFieldTTF*, const char*, int) {
    // The whole last character goes from the stored text (and as many stars from the mask),
    // so the stored text stays valid UTF-8 and the mask in step with it.
    size_t n = Utf8Text::lastCharLength(m_inputText);
    m_inputText.erase(m_inputText.size() - n);
    if (!m_plain) m_maskText.erase(m_maskText.size() - (n < m_maskText.size() ? n : m_maskText.size()));
    refreshShown();
    if (m_shownText.empty()) {
        setPlaceHolder(m_plain ? "输入用户名" : "请输入密码");
        if (m_cursor) m_cursor->setPositionX(0.0f);
    } else {
        moveCursorToEnd();
    }
    return true;
}

void CursorTextField::setInputText(const std::string& text) {
    m_inputText = text;
    m_maskText.assign(m_inputText.size(), '*');
    refreshShown();
    if (m_shownText.empty()) {
        if (m_cursor) m_cursor->setPositionX(0.0f);
    } else {
        moveCursorToEnd();
    }
}

void CursorTextField::openIME() {
    CCNode* parent = getParent();
    if (parent) {
        if (parent->getPositionY() <= 0.0f) parent->setPositionY(parent->getPositionY() + kParentLift);
        if (LogInScene* scene = dynamic_cast<LogInScene*>(parent)) scene->setAutoLogInPending(false);
    }
    if (m_cursor) m_cursor->setVisible(true);
    attachWithIME();
}

void CursorTextField::closeIME() {
    CCNode* parent = getParent();
    if (parent && parent->getPositionY() > 0.0f) parent->setPositionY(parent->getPositionY() - kParentLift);
    if (m_cursor) m_cursor->setVisible(false);
    detachWithIME();
}
