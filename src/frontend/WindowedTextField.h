// What the account screens' text fields share: the whole typed text kept apart from the window
// of it the engine field shows, a blinking cursor of their own, and the parent lifted while the
// keyboard is open. Each field says what it takes in, what it shows, which placeholder comes
// back when it is emptied, and how far it lifts its parent.
#pragma once

#include <string>

#include "engine.h"

// A screen or dialog whose fields lift it: told each time one of its fields opened or closed
// its keyboard, so that it keeps the fields' touch rectangles where the fields are drawn.
class TextFieldHost {
public:
    virtual ~TextFieldHost() {}
    // `raised`: the host stands lifted now.
    virtual void textFieldHostMoved(bool raised) = 0;
};

class WindowedTextField : public cc::CCTextFieldTTF, public cc::CCTextFieldDelegate {
public:
    ~WindowedTextField() override;

    void onEnter() override;
    void onExit() override;

    virtual cc::CCRect getTouchRect() const { return m_touchRect; }
    virtual void setTouchRect(const cc::CCRect& rect) { m_touchRect = rect; }

    bool onTextFieldAttachWithIME(cc::CCTextFieldTTF* sender) override;
    bool onTextFieldDetachWithIME(cc::CCTextFieldTTF* sender) override;
    bool onTextFieldInsertText(cc::CCTextFieldTTF* sender, const char* text, int len) override;
    bool onTextFieldDeleteBackward(cc::CCTextFieldTTF* sender, const char* delText, int len) override;

    void openIME();
    void closeIME();

    // The placeholder's colour: light enough to read on the dark field boxes.
    static const cc::ccColor3B kPlaceHolderColour;

    // On the screens with fields, a touch is a tap (and may open a field) when it moved at most
    // 20 units along each axis from where it began.
    static bool isTap(const cc::CCPoint& begin, const cc::CCPoint& end);

    // The whole stored text.
    const char* getInputText() const { return m_inputText.c_str(); }
    // What the engine field shows (tests and the screens).
    const std::string& getShownText() const { return m_shownText; }
    cc::CCSprite* getCursor() const { return m_cursor; }

protected:
    explicit WindowedTextField(float parentLift);

    // The rest of a field's create(): the engine field, the placeholder and the cursor. On
    // false the field is not autoreleased yet and the caller deletes it.
    bool initField(const char* placeHolder, const char* fontName, float fontSize);

    // Whether typed text is still taken in.
    virtual bool acceptsInput() const = 0;
    // What the engine field shows of the stored text.
    virtual std::string shownWindow() const = 0;
    // The placeholder that comes back when the last character is deleted.
    virtual const char* emptyPlaceHolder() const = 0;
    // After `bytes` were appended to or erased from the stored text.
    virtual void textAppended(size_t) {}
    virtual void textErased(size_t) {}
    // Before the keyboard opens (the parent already lifted).
    virtual void keyboardOpening(cc::CCNode*) {}

    void refreshShown();
    // The cursor at the end of the shown text, or at the start when nothing is shown.
    void placeCursor();

    std::string m_inputText;

private:
    void initCursor(int height);
    void tellHost(cc::CCNode* parent);
    void moveCursorToEnd();

    float m_parentLift;
    cc::CCRect m_touchRect;
    cc::CCSprite* m_cursor;
    cc::CCAction* m_cursorAction;
    cc::CCPoint m_cursorPos;
    std::string m_shownText;
};
