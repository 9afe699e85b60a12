/*
 * Keeps the typed bytes in m_inputText and lets the subclass choose what the engine label shows.
 * Typing and deletion arrive as delegate callbacks, each followed by a refresh of the shown window
 * and the cursor. Opening a field lifts its parent by the field's lift when the parent sits at or
 * below zero, closing lowers it when above, and each time the host is told. initField sets up the
 * engine field, placeholder and cursor.
 */
#include "WindowedTextField.h"

#include <cstdlib>

#include "Utf8Text.h"

USING_NS_CC;

const ccColor3B WindowedTextField::kPlaceHolderColour = {190, 190, 200};

WindowedTextField::WindowedTextField(float parentLift)
    : m_parentLift(parentLift), m_cursor(nullptr), m_cursorAction(nullptr), m_cursorPos(CCPointZero) {}

WindowedTextField::~WindowedTextField() { CC_SAFE_RELEASE_NULL(m_cursorAction); }

bool WindowedTextField::initField(const char* placeHolder, const char* fontName, float fontSize) {
    if (!initWithString("", fontName, fontSize)) return false;
    autorelease();
    if (placeHolder) setPlaceHolder(placeHolder);
    setColorSpaceHolder(kPlaceHolderColour);
    initCursor((int)fontSize);
    return true;
}

void WindowedTextField::initCursor(int height) {
    if (height < 1) height = 1;
    // One opaque white pixel, stretched to a bar 4 units wide and `height` tall.
    const unsigned char white[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(white, kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSizeMake(4.0f, (float)height));
    texture->autorelease();
    m_cursor = CCSprite::createWithTexture(texture);
    // The bar starts at the left edge, centred on the field's height.
    m_cursorPos = ccp(0.0f, getContentSize().height / 2.0f);
    m_cursor->setPosition(m_cursorPos);
    addChild(m_cursor);

    m_cursorAction = CCRepeatForever::create(
        CCSequence::create(CCFadeOut::create(0.25f), CCFadeIn::create(0.25f), NULL));
    m_cursorAction->retain();
    m_cursor->setVisible(false);
    m_cursor->runAction(m_cursorAction);
}

void WindowedTextField::onEnter() {
    CCTextFieldTTF::onEnter();
    // The field is its own delegate, set on each entry, so the callbacks below receive its typing.
    setDelegate(this);
}

void WindowedTextField::onExit() {
    // A field leaving the screen must not keep the keyboard.
    if (isAttachedWithIME()) detachWithIME();
    CCTextFieldTTF::onExit();
}

bool WindowedTextField::onTextFieldAttachWithIME(CCTextFieldTTF*) {
    if (!m_shownText.empty()) moveCursorToEnd();
    // Returning false lets the engine go on attaching or detaching.
    return false;
}

bool WindowedTextField::onTextFieldDetachWithIME(CCTextFieldTTF*) { return false; }

void WindowedTextField::moveCursorToEnd() {
    if (m_cursor) m_cursor->setPositionX(getContentSize().width);
}

void WindowedTextField::placeCursor() {
    if (m_shownText.empty()) {
        if (m_cursor) m_cursor->setPositionX(0.0f);
    } else {
        moveCursorToEnd();
    }
}

void WindowedTextField::refreshShown() {
    m_shownText = shownWindow();
    setString(m_shownText.c_str());
}

bool WindowedTextField::onTextFieldInsertText(CCTextFieldTTF*, const char* text, int len) {
    if (!text || len <= 0) return true;
    // Return closes the keyboard instead of being stored, and puts the cursor back at the start.
    if (text[0] == '\n') {
        closeIME();
        if (m_cursor) m_cursor->setPositionX(0.0f);
        return true;
    }
    // When the subclass refuses more input, the text is dropped but the cursor still goes to the
    // end.
    if (acceptsInput()) {
        m_inputText.append(text, (size_t)len);
        textAppended((size_t)len);
        refreshShown();
    }
    moveCursorToEnd();
    return true;
}

bool WindowedTextField::onTextFieldDeleteBackward(CCTextFieldTTF*, const char*, int) {
    // The whole last character goes, so the stored text stays valid UTF-8.
    size_t n = Utf8Text::lastCharLength(m_inputText);
    // On empty text n is 0, so nothing is erased and the erase hook gets 0.
    m_inputText.erase(m_inputText.size() - n);
    textErased(n);
    refreshShown();
    if (m_shownText.empty()) setPlaceHolder(emptyPlaceHolder());
    placeCursor();
    return true;
}

void WindowedTextField::tellHost(CCNode* parent) {
    // The host hears only whether its parent now stands above zero: a dialog at 0 lifted by 280
    // reports raised.
    if (TextFieldHost* host = dynamic_cast<TextFieldHost*>(parent)) host->textFieldHostMoved(parent->getPositionY() > 0.0f);
}

void WindowedTextField::openIME() {
    CCNode* parent = getParent();
    if (parent) {
        // The at-or-below-zero test keeps a second open from lifting twice; closing mirrors it
        // with its above-zero test.
        if (parent->getPositionY() <= 0.0f) parent->setPositionY(parent->getPositionY() + m_parentLift);
        keyboardOpening(parent);
        tellHost(parent);
    }
    if (m_cursor) m_cursor->setVisible(true);
    attachWithIME();
}

// Also reached by Return: the host then lowers its touch rectangles with itself.
void WindowedTextField::closeIME() {
    CCNode* parent = getParent();
    if (parent) {
        if (parent->getPositionY() > 0.0f) parent->setPositionY(parent->getPositionY() - m_parentLift);
        tellHost(parent);
    }
    if (m_cursor) m_cursor->setVisible(false);
    detachWithIME();
}

bool WindowedTextField::isTap(const CCPoint& begin, const CCPoint& end) {
    int dx = (int)(end.x - begin.x);
    int dy = (int)(end.y - begin.y);
    // Offsets are truncated to whole units first, so a move of 20.9 still counts as 20.
    return std::abs(dx) <= 20 && std::abs(dy) <= 20;
}
