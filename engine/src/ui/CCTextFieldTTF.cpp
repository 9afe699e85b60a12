/*
 * A text label that shows what the user typed, or a placeholder when nothing has been typed. IME
 * calls to insertText and deleteBackward edit m_inputText as UTF-8 bytes. Before each change they
 * ask the optional delegate, which may refuse it. setString is the one path that updates the
 * input, and it makes the label show either the input or the placeholder. draw switches to the
 * placeholder colour only while the placeholder is what is shown.
 */
#include "CCTextFieldTTF.h"

NS_CC_BEGIN

CCTextFieldTTF::CCTextFieldTTF() : m_pDelegate(NULL), m_colorSpaceHolder(ccc3(127, 127, 127)) {}

CCTextFieldTTF::~CCTextFieldTTF() {}

CCTextFieldTTF* CCTextFieldTTF::textFieldWithPlaceHolder(const char* placeholder, const char* fontName,
                                                         float fontSize) {
    CCTextFieldTTF* field = new CCTextFieldTTF();
    if (field->initWithPlaceHolder(placeholder, fontName, fontSize)) {
        field->autorelease();
        return field;
    }
    delete field;
    return NULL;
}

bool CCTextFieldTTF::initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize) {
    // A null placeholder becomes an empty one.
    m_placeHolder = placeholder ? placeholder : "";
    return initWithString("", fontName, fontSize);
}

bool CCTextFieldTTF::initWithString(const char* text, const char* fontName, float fontSize) {
    // The label is first built with the placeholder; setString then decides what is actually
    // shown.
    if (!CCLabelTTF::initWithString(m_placeHolder.c_str(), fontName, fontSize)) return false;
    m_inputText.clear();
    setString(text);
    return true;
}

void CCTextFieldTTF::setString(const char* text) {
    m_inputText = text ? text : "";
    // An empty input shows the placeholder instead.
    CCLabelTTF::setString(m_inputText.empty() ? m_placeHolder.c_str() : m_inputText.c_str());
}

void CCTextFieldTTF::setPlaceHolder(const char* text) {
    m_placeHolder = text ? text : "";
    // The label is only touched when the placeholder is what it currently shows.
    if (m_inputText.empty()) CCLabelTTF::setString(m_placeHolder.c_str());
}

int CCTextFieldTTF::getCharCount() const {
    int n = 0;
    for (unsigned char c : m_inputText)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool CCTextFieldTTF::attachWithIME() { return CCIMEDelegate::attachWithIME(); }

bool CCTextFieldTTF::detachWithIME() { return CCIMEDelegate::detachWithIME(); }

bool CCTextFieldTTF::isAttachedWithIME() const {
    // The field is attached only while the dispatcher's current delegate is this field.
    return CCIMEDispatcher::sharedDispatcher()->getAttachedDelegate() == this;
}

// A delegate answering true vetoes the attach; with no delegate, attaching is always allowed.
// Detaching below follows the same rule.
bool CCTextFieldTTF::canAttachWithIME() { return m_pDelegate ? !m_pDelegate->onTextFieldAttachWithIME(this) : true; }

bool CCTextFieldTTF::canDetachWithIME() { return m_pDelegate ? !m_pDelegate->onTextFieldDetachWithIME(this) : true; }

void CCTextFieldTTF::insertText(const char* text, int len) {
    if (!text || len <= 0) return;
    std::string insert(text, (size_t)len);
    // Input is cut at the first CR or LF, and everything after it is dropped; e.g. "ab\ncd"
    // appends "ab" and then handles a line end.
    size_t lineEnd = insert.find_first_of("\r\n");
    if (lineEnd != std::string::npos) insert.erase(lineEnd);

    if (!insert.empty()) {
        // A delegate answering true refuses the insertion, and the text stays as it was.
        bool refused = m_pDelegate && m_pDelegate->onTextFieldInsertText(this, insert.c_str(), (int)insert.size());
        if (!refused) {
            std::string next = m_inputText + insert;
            setString(next.c_str());
        }
    }
    if (lineEnd == std::string::npos) return;

    // The line end comes as a call of its own; by default it closes the keyboard.
    if (m_pDelegate && m_pDelegate->onTextFieldInsertText(this, "\n", 1)) return;
    // Without a delegate, or when the delegate does not take the line end, the keyboard is
    // detached.
    detachWithIME();
}

void CCTextFieldTTF::deleteBackward() {
    size_t len = m_inputText.size();
    if (len == 0) return;
    // Byte length of the last UTF-8 character.
    size_t del = 1;
    while (del < len && ((unsigned char)m_inputText[len - del] & 0xC0) == 0x80) ++del;

    // The delegate may change the field during the call: work on copies.
    std::string before = m_inputText;
    std::string deleted = before.substr(len - del);
    // A delegate answering true keeps the character.
    if (m_pDelegate && m_pDelegate->onTextFieldDeleteBackward(this, deleted.c_str(), (int)del)) return;
    std::string rest = before.substr(0, len - del);
    setString(rest.c_str());
}

void CCTextFieldTTF::draw() {
    if (!m_inputText.empty()) {
        CCLabelTTF::draw();
        return;
    }
    // The placeholder in its own colour.
    ccColor3B saved = m_tColor;
    // The placeholder is drawn in m_colorSpaceHolder, and the label's own colour is restored
    // straight after, so getColor never shows the swap.
    m_tColor = m_colorSpaceHolder;
    CCLabelTTF::draw();
    m_tColor = saved;
}

NS_CC_END
