// Synchronous notifications by name.
#pragma once

#include <string>
#include <vector>

#include "CCObject.h"

NS_CC_BEGIN

// Observers are not retained (they remove themselves in their destructors). A post
// walks a snapshot of the observers and skips any removed during the post.
class CCNotificationCenter : public CCObject {
public:
    static CCNotificationCenter* sharedNotificationCenter();
    static void purgeNotificationCenter();

    void addObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* obj);
    void removeObserver(CCObject* target, const char* name);
    int removeAllObservers(CCObject* target);
    void postNotification(const char* name);
    void postNotification(const char* name, CCObject* object);
    int observerCount() const;

private:
    CCNotificationCenter() {}
    struct Observer {
        CCObject* target;
        SEL_CallFuncO selector;
        std::string name;
        CCObject* object;
        bool removed;
        unsigned long serial;
    };
    std::vector<Observer> m_observers;
    unsigned long m_serial = 0;
    int m_postDepth = 0;
    void purgeRemoved();
};

NS_CC_END
