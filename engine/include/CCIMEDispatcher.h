// Keyboard text input: the delegate a text field implements and the dispatcher the
// platform feeds. One delegate is attached at a time; attaching another detaches the
// previous one.
//
// Platform loop (desktop): a text-input event calls dispatchInsertText(text, strlen(text)),
// Backspace calls dispatchDeleteBackward(), Return calls dispatchInsertText("\n", 1).
// isKeyboardOpen() tells whether a field currently wants text input.
#pragma once

#include "CCPlatformMacros.h"

NS_CC_BEGIN

class CCIMEDispatcher;

class CCIMEDelegate {
public:
    virtual ~CCIMEDelegate();
    // Ask the dispatcher to make this the attached delegate / to release it.
    virtual bool attachWithIME();
    virtual bool detachWithIME();

protected:
    friend class CCIMEDispatcher;
    CCIMEDelegate() {}
    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    virtual void insertText(const char* /*text*/, int /*len*/) {}
    virtual void deleteBackward() {}
    virtual const char* getContentText() { return ""; }
};

class CCIMEDispatcher {
public:
    static CCIMEDispatcher* sharedDispatcher();

    // Input from the platform (or tests). Ignored when no delegate is attached. The
    // attached delegate is kept alive for the call when it is an engine object.
    void dispatchInsertText(const char* text, int len);
    void dispatchDeleteBackward();
    // The attached delegate's text, "" when none.
    const char* getContentText();

    bool isKeyboardOpen() const { return m_pAttached != 0; }
    CCIMEDelegate* getAttachedDelegate() const { return m_pAttached; }

    // Used by delegates. Attaching fails when the current delegate refuses to detach or the
    // new one refuses to attach; attaching the attached delegate again succeeds at once.
    bool attachDelegateWithIME(CCIMEDelegate* delegate);
    bool detachDelegateWithIME(CCIMEDelegate* delegate);
    // Forgets a delegate without calling it (delegates being destroyed).
    void removeDelegate(CCIMEDelegate* delegate);

private:
    CCIMEDispatcher() : m_pAttached(0) {}
    CCIMEDelegate* m_pAttached;
};

NS_CC_END
