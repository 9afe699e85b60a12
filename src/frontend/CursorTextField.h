// The login screen's text field (plain or masked): keeps the whole typed text apart from the
// shown window, draws its own blinking cursor, and lifts its parent by 360 while the keyboard
// is open. Opening it cancels the login screen's pending automatic login.
#pragma once

#include <string>

#include "engine.h"

class CursorTextField : public cc::CCTextFieldTTF, public cc::CCTextFieldDelegate {
public:
    // Stored text: plain accepts input while under 34 bytes and shows the last 15; masked
    // accepts input while under 32 bytes and shows the last 18 stars.
    static constexpr size_t kPlainLimit = 34;
    static constexpr size_t kPlainWindow = 15;
    static constexpr size_t kPasswordLimit = 32;
    static constexpr size_t kPasswordWindow = 18;
    static const float kParentLift;

    CursorTextField();
    ~CursorTextField() override;

    static CursorTextField* create(const char* placeHolder, const char* fontName, float fontSize, bool plain);

    void onEnter() override;
    void onExit() override;

    virtual cc::CCRect getTouchRect() const { return m_touchRect; }
    virtual void setTouchRect(const cc::CCRect& rect) { m_touchRect = rect; }
    virtual bool isPlain() const { return m_plain; }
    virtual void setPlain(bool plain) { m_plain = plain; }

    bool onTextFieldAttachWithIME(cc::CCTextFieldTTF* sender) override;
    bool onTextFieldDetachWithIME(cc::CCTextFieldTTF* sender) override;
    bool onTextFieldInsertText(cc::CCTextFieldTTF* sender, const char* text, int len) override;
    bool onTextFieldDeleteBackward(cc::CCTextFieldTTF* sender, const char* delText, int len) override;

    void openIME();
    void closeIME();

    // The whole stored text.
    const char* getInputText() const { return m_inputText.c_str(); }
    // Replaces the stored text and rebuilds the mask and the shown window from it.
    void setInputText(const std::string& text);

    // What the engine field shows (tests and the screens).
    const std::string& getShownText() const { return m_shownText; }
    cc::CCSprite* getCursor() const { return m_cursor; }

private:
    void initCursor(int height);
    void refreshShown();
    void moveCursorToEnd();

    cc::CCRect m_touchRect;
    bool m_plain;
    cc::CCSprite* m_cursor;
    cc::CCAction* m_cursorAction;
    cc::CCPoint m_cursorPos;
    std::string m_shownText;
    std::string m_inputText;
    std::string m_maskText;
};
