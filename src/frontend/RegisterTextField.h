// The registration dialog's text field: plain text only (password fields included), the last
// 15 bytes shown, its own blinking cursor; lifts its parent by 280 while the keyboard is open.
#pragma once

#include <string>

#include "engine.h"

class RegisterTextField : public cc::CCTextFieldTTF, public cc::CCTextFieldDelegate {
public:
    enum Kind { kAccount = 1, kPassword = 2, kConfirmation = 3 };
    static constexpr size_t kLimit = 34;
    static constexpr size_t kWindow = 15;
    static const float kParentLift;

    RegisterTextField();
    ~RegisterTextField() override;

    static RegisterTextField* create(const char* placeHolder, const char* fontName, float fontSize, int kind);

    void onEnter() override;
    void onExit() override;

    virtual int getKind() const { return m_kind; }
    virtual void setKind(int kind) { m_kind = kind; }
    virtual cc::CCRect getTouchRect() const { return m_touchRect; }
    virtual void setTouchRect(const cc::CCRect& rect) { m_touchRect = rect; }

    bool onTextFieldAttachWithIME(cc::CCTextFieldTTF* sender) override;
    bool onTextFieldDetachWithIME(cc::CCTextFieldTTF* sender) override;
    bool onTextFieldInsertText(cc::CCTextFieldTTF* sender, const char* text, int len) override;
    bool onTextFieldDeleteBackward(cc::CCTextFieldTTF* sender, const char* delText, int len) override;

    void openIME();
    void closeIME();

    const char* getInputText() const { return m_inputText.c_str(); }
    std::string getInputString() const { return m_inputText; }
    const std::string& getShownText() const { return m_shownText; }
    cc::CCSprite* getCursor() const { return m_cursor; }

private:
    void initCursor(int height);
    void refreshShown();
    void moveCursorToEnd();

    int m_kind;
    cc::CCRect m_touchRect;
    cc::CCSprite* m_cursor;
    cc::CCAction* m_cursorAction;
    cc::CCPoint m_cursorPos;
    std::string m_shownText;
    std::string m_inputText;
};
