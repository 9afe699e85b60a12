/*
 * Routes text-input events to the one CCIMEDelegate currently attached to a single process-wide
 * dispatcher. Attaching asks the old delegate and the new one for consent before switching, then
 * notifies both. A delegate's destructor clears it from the dispatcher. While an event is handled,
 * KeepAlive holds the delegate if it is a CCObject, so a callback that releases it does not
 * destroy it mid-call.
 */
#include "CCIMEDispatcher.h"

#include <cstring>

#include "CCCommon.h"
#include "CCObject.h"

NS_CC_BEGIN

namespace {
// Keeps an engine-object delegate alive while it handles one event.
struct KeepAlive {
    CCObject* obj;
    // A delegate that is not a CCObject casts to null, and then nothing is held.
    explicit KeepAlive(CCIMEDelegate* d) : obj(dynamic_cast<CCObject*>(d)) { CC_SAFE_RETAIN(obj); }
    ~KeepAlive() { CC_SAFE_RELEASE(obj); }
};
}  // namespace

// Clears the pointer on destruction so the dispatcher never keeps a destroyed delegate attached.
CCIMEDelegate::~CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->removeDelegate(this); }

bool CCIMEDelegate::attachWithIME() { return CCIMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this); }

bool CCIMEDelegate::detachWithIME() { return CCIMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this); }

CCIMEDispatcher* CCIMEDispatcher::sharedDispatcher() {
    // Created on first use and shared by every caller.
    static CCIMEDispatcher dispatcher;
    return &dispatcher;
}

bool CCIMEDispatcher::attachDelegateWithIME(CCIMEDelegate* delegate) {
    if (!delegate) return false;
    // Attaching the delegate that is already attached succeeds without asking or notifying anyone.
    if (delegate == m_pAttached) return true;
    CCIMEDelegate* old = m_pAttached;
    KeepAlive keepOld(old), keepNew(delegate);
    // The old delegate is asked first. Either refusal leaves the attachment unchanged and sends no
    // did-callbacks.
    if (old && !old->canDetachWithIME()) return false;
    if (!delegate->canAttachWithIME()) return false;
    m_pAttached = delegate;
    if (old) old->didDetachWithIME();
    // The old delegate's callback may have attached someone else meanwhile.
    if (m_pAttached != delegate) return false;
    delegate->didAttachWithIME();
    return true;
}

bool CCIMEDispatcher::detachDelegateWithIME(CCIMEDelegate* delegate) {
    if (!delegate || delegate != m_pAttached) return false;
    KeepAlive keep(delegate);
    if (!delegate->canDetachWithIME()) return false;
    // Cleared before the callback, so the delegate already sees itself detached while it runs.
    m_pAttached = 0;
    delegate->didDetachWithIME();
    return true;
}

void CCIMEDispatcher::removeDelegate(CCIMEDelegate* delegate) {
    // Only forgets the pointer; no detach callback is sent.
    if (delegate && delegate == m_pAttached) m_pAttached = 0;
}

void CCIMEDispatcher::dispatchInsertText(const char* text, int len) {
    if (!m_pAttached) return;
    if (!text || len <= 0) {
        CCLog("CCIMEDispatcher: empty text input ignored");
        return;
    }
    // Stops at the first NUL within len, so "ab\0c" with len 4 delivers 2 bytes. Text that starts
    // with NUL delivers nothing.
    int real = (int)strnlen(text, (size_t)len);
    if (real <= 0) return;
    KeepAlive keep(m_pAttached);
    m_pAttached->insertText(text, real);
}

void CCIMEDispatcher::dispatchDeleteBackward() {
    if (!m_pAttached) return;
    KeepAlive keep(m_pAttached);
    m_pAttached->deleteBackward();
}

const char* CCIMEDispatcher::getContentText() {
    // Never returns null: with no delegate, or a delegate that returns null, callers get an empty
    // string.
    if (!m_pAttached) return "";
    const char* t = m_pAttached->getContentText();
    return t ? t : "";
}

NS_CC_END
