// The login screen's text field (plain or masked): keeps the whole typed text apart from the
// shown window, draws its own blinking cursor, and lifts its parent by 360 while the keyboard
// is open. Opening it cancels the login screen's pending automatic login.
#pragma once

#include <string>

#include "WindowedTextField.h"

class CursorTextField : public WindowedTextField {
public:
    // Stored text: plain accepts input while under 34 bytes and shows the last 15; masked
    // accepts input while under 32 bytes and shows the last 18 stars.
    static constexpr size_t kPlainLimit = 34;
    static constexpr size_t kPlainWindow = 15;
    static constexpr size_t kPasswordLimit = 32;
    static constexpr size_t kPasswordWindow = 18;
    static const float kParentLift;

    CursorTextField();

    static CursorTextField* create(const char* placeHolder, const char* fontName, float fontSize, bool plain);

    virtual bool isPlain() const { return m_plain; }
    virtual void setPlain(bool plain) { m_plain = plain; }

    // Replaces the stored text and rebuilds the mask and the shown window from it.
    void setInputText(const std::string& text);

protected:
    bool acceptsInput() const override;
    std::string shownWindow() const override;
    const char* emptyPlaceHolder() const override;
    void textAppended(size_t bytes) override;
    void textErased(size_t bytes) override;
    void keyboardOpening(cc::CCNode* parent) override;

private:
    bool m_plain;
    std::string m_maskText;
};
