// Reference-counted base object, selectors and the autorelease pool.
#pragma once

#include <map>
#include <string>

#include "CCPlatformMacros.h"

NS_CC_BEGIN

class CCObject;
class CCNode;
class CCEvent;

typedef void (CCObject::*SEL_SCHEDULE)(float);
typedef void (CCObject::*SEL_CallFunc)();
typedef void (CCObject::*SEL_CallFuncN)(CCNode*);
typedef void (CCObject::*SEL_CallFuncO)(CCObject*);
typedef void (CCObject::*SEL_MenuHandler)(CCObject*);

#define schedule_selector(_SELECTOR) static_cast<cc::SEL_SCHEDULE>(&_SELECTOR)
#define callfunc_selector(_SELECTOR) static_cast<cc::SEL_CallFunc>(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) static_cast<cc::SEL_CallFuncN>(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) static_cast<cc::SEL_CallFuncO>(&_SELECTOR)
#define menu_selector(_SELECTOR) static_cast<cc::SEL_MenuHandler>(&_SELECTOR)

class CCObject {
public:
    CCObject();
    virtual ~CCObject();

    // The count starts at 1; release to 0 deletes at once.
    void retain();
    void release();
    // Hands one reference to the current autorelease pool (dropped at the end of the frame).
    CCObject* autorelease();
    unsigned int retainCount() const { return m_uReference; }
    bool isSingleReference() const { return m_uReference == 1; }

    // Returns a new object owned by the caller, or null for types that cannot be copied.
    virtual CCObject* copy();
    virtual bool isEqual(const CCObject* pObject) { return this == pObject; }
    // Per-frame update target of the scheduler.
    virtual void update(float dt) {}

    // Debug count of live objects, for leak checks in tests. Every object is counted from
    // its construction to its destruction; the class is the object's dynamic type,
    // demangled with its namespace ("cc::CCSprite", "GameScene"). Thread-safe.
    static unsigned int liveObjectCount();
    // Live objects whose dynamic type is exactly the named class.
    static unsigned int liveObjectCount(const char* className);
    // Class name -> number of live objects of exactly that class.
    static std::map<std::string, unsigned int> liveObjectCountsByClass();
    // Live objects of class T or of any class derived from it.
    template <class T>
    static unsigned int liveObjectCountOf() {
        unsigned int count = 0;
        forEachLiveObject(
            [](CCObject* obj, void* ctx) {
                if (dynamic_cast<T*>(obj)) ++*static_cast<unsigned int*>(ctx);
            },
            &count);
        return count;
    }
    // Visits every live object (under the registry's lock: `fn` must not create or
    // destroy engine objects).
    static void forEachLiveObject(void (*fn)(CCObject*, void*), void* ctx);

    unsigned int m_uID;

protected:
    unsigned int m_uReference;
    unsigned int m_uAutoReleaseCount;
};

// The engine's autorelease pool: objects handed to it are released once when it is drained.
class CCPoolManager {
public:
    static CCPoolManager* sharedPoolManager();
    void addObject(CCObject* obj);
    // Releases every pending object; objects autoreleased while draining wait for the next drain.
    void drain();
    size_t pendingCount() const;

private:
    CCPoolManager() {}
};

NS_CC_END
