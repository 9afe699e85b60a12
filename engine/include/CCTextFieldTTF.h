// A one-line text field on a TTF label, fed by the keyboard through the IME dispatcher.
#pragma once

#include <string>

#include "CCIMEDispatcher.h"
#include "CCLabelTTF.h"

NS_CC_BEGIN

class CCTextFieldTTF;

// Hooks into a field's editing; every callback may change the field itself.
class CCTextFieldDelegate {
public:
    virtual ~CCTextFieldDelegate() {}
    // Return true to refuse attaching / detaching.
    virtual bool onTextFieldAttachWithIME(CCTextFieldTTF* /*sender*/) { return false; }
    virtual bool onTextFieldDetachWithIME(CCTextFieldTTF* /*sender*/) { return false; }
    // Return true when the field must not insert the text itself.
    virtual bool onTextFieldInsertText(CCTextFieldTTF* /*sender*/, const char* /*text*/, int /*len*/) {
        return false;
    }
    // Return true when the field must not delete the character itself.
    virtual bool onTextFieldDeleteBackward(CCTextFieldTTF* /*sender*/, const char* /*delText*/, int /*len*/) {
        return false;
    }
};

// Editing rules:
// - An insertion is cut before its first line end; the remainder is offered to the delegate
//   and appended unless refused. A line end then arrives as a call of its own with "\n";
//   unless the delegate takes it, the field detaches from the keyboard.
// - Delete is offered only while the text is non-empty, with the last UTF-8 character and
//   its byte length; unless refused, that character is removed.
// - The placeholder is shown (in the placeholder colour) while the text is empty, and the
//   content size is always that of the shown string.
class CCTextFieldTTF : public CCLabelTTF, public CCIMEDelegate {
public:
    CCTextFieldTTF();
    ~CCTextFieldTTF() override;

    static CCTextFieldTTF* textFieldWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);
    bool initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);
    // Initialises the label part; `text` becomes the field's text.
    bool initWithString(const char* text, const char* fontName, float fontSize);

    CCTextFieldDelegate* getDelegate() const { return m_pDelegate; }
    void setDelegate(CCTextFieldDelegate* delegate) { m_pDelegate = delegate; }

    // The typed text (not the placeholder).
    void setString(const char* text) override;
    const char* getString() const override { return m_inputText.c_str(); }
    virtual void setPlaceHolder(const char* text);
    virtual const char* getPlaceHolder() const { return m_placeHolder.c_str(); }
    void setColorSpaceHolder(const ccColor3B& color) { m_colorSpaceHolder = color; }
    const ccColor3B& getColorSpaceHolder() const { return m_colorSpaceHolder; }
    // Number of UTF-8 characters of the text.
    int getCharCount() const;

    bool attachWithIME() override;
    bool detachWithIME() override;
    bool isAttachedWithIME() const;

    void draw() override;

protected:
    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    void insertText(const char* text, int len) override;
    void deleteBackward() override;
    const char* getContentText() override { return m_inputText.c_str(); }

    CCTextFieldDelegate* m_pDelegate;
    std::string m_inputText;
    std::string m_placeHolder;
    ccColor3B m_colorSpaceHolder;
};

NS_CC_END
