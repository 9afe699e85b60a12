// The registration dialog's text field: the account in plain text, the password and its
// confirmation as one "*" per byte; the last 15 bytes shown, its own blinking cursor; lifts its
// parent by 280 while the keyboard is open.
#pragma once

#include <string>

#include "WindowedTextField.h"

class RegisterTextField : public WindowedTextField {
public:
    enum Kind { kAccount = 1, kPassword = 2, kConfirmation = 3 };
    static constexpr size_t kLimit = 34;
    static constexpr size_t kWindow = 15;
    static const float kParentLift;

    RegisterTextField();

    static RegisterTextField* create(const char* placeHolder, const char* fontName, float fontSize, int kind);

    virtual int getKind() const { return m_kind; }
    virtual void setKind(int kind) { m_kind = kind; }

    std::string getInputString() const { return m_inputText; }

protected:
    bool acceptsInput() const override { return m_inputText.size() < kLimit; }
    std::string shownWindow() const override;
    const char* emptyPlaceHolder() const override { return "输入用户名"; }

private:
    int m_kind;
};
