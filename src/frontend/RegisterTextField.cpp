/*
 * Shows a registration field by its kind: one star per stored byte for the password and
 * confirmation kinds, otherwise the UTF-8-safe tail of the typed text.
 */
#include "RegisterTextField.h"

#include <algorithm>

#include "Utf8Text.h"

USING_NS_CC;

const float RegisterTextField::kParentLift = 280.0f;

RegisterTextField::RegisterTextField() : WindowedTextField(kParentLift), m_kind(kAccount) {}

RegisterTextField* RegisterTextField::create(const char* placeHolder, const char* fontName, float fontSize, int kind) {
    RegisterTextField* field = new RegisterTextField();
    field->m_kind = kind;
    // initField autoreleases only on success, so a failed field is still owned here and is
    // deleted.
    if (!field->initField(placeHolder, fontName, fontSize)) {
        delete field;
        return nullptr;
    }
    return field;
}

std::string RegisterTextField::shownWindow() const {
    // A password is never shown: one "*" per stored byte, the last 15 of them.
    if (m_kind == kPassword || m_kind == kConfirmation) return std::string(std::min(m_inputText.size(), kWindow), '*');
    return Utf8Text::tail(m_inputText, kWindow);
}
