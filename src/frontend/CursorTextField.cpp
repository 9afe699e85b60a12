/*
 * Fills in the WindowedTextField hooks for the login screen's two fields: the plain flag picks the
 * byte limit, the tail that is shown and the placeholder, while a masked field adds or drops one
 * star for each byte appended or erased, so the mask's length follows the stored text's length in
 * bytes.
 */
#include "CursorTextField.h"

#include "LogInScene.h"
#include "Utf8Text.h"

USING_NS_CC;

const float CursorTextField::kParentLift = 360.0f;

CursorTextField::CursorTextField() : WindowedTextField(kParentLift), m_plain(true) {}

CursorTextField* CursorTextField::create(const char* placeHolder, const char* fontName, float fontSize, bool plain) {
    CursorTextField* field = new CursorTextField();
    field->m_plain = plain;
    if (!field->initField(placeHolder, fontName, fontSize)) {
        delete field;
        return nullptr;
    }
    return field;
}

bool CursorTextField::acceptsInput() const {
    // The limit is in bytes of m_inputText, so a plain field stops accepting once it holds 34
    // bytes, whatever characters they are.
    return m_inputText.size() < (m_plain ? kPlainLimit : kPasswordLimit);
}

std::string CursorTextField::shownWindow() const {
    return m_plain ? Utf8Text::tail(m_inputText, kPlainWindow) : Utf8Text::tail(m_maskText, kPasswordWindow);
}

const char* CursorTextField::emptyPlaceHolder() const { return m_plain ? "输入用户名" : "请输入密码"; }

void CursorTextField::textAppended(size_t bytes) {
    // A plain field keeps no mask, so its m_maskText stays as setInputText last built it.
    if (!m_plain) m_maskText.append(bytes, '*');
}

void CursorTextField::textErased(size_t bytes) {
    // As many stars go from the mask, so it stays in step with the stored text.
    if (!m_plain) m_maskText.erase(m_maskText.size() - (bytes < m_maskText.size() ? bytes : m_maskText.size()));
}

void CursorTextField::keyboardOpening(CCNode* parent) {
    if (LogInScene* scene = dynamic_cast<LogInScene*>(parent)) scene->setAutoLogInPending(false);
}

void CursorTextField::setInputText(const std::string& text) {
    m_inputText = text;
    // Builds one star per byte, the same count that textAppended produces when the text is typed
    // key by key.
    m_maskText.assign(m_inputText.size(), '*');
    refreshShown();
    placeCursor();
}
