/*
 * Implements the reference-counted base object, its autorelease pool and a registry of live
 * objects for leak checks. Each object starts with one reference and gets an id from a counter,
 * and release deletes it when the count reaches zero. autorelease appends the object to a single
 * pool vector, and drain releases each entry once, so an object autoreleased twice is released
 * twice. The constructor and destructor add and remove the object in a mutex-guarded set, and the
 * counting and iteration queries read that set under the same lock.
 */
#include "CCObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "CCCommon.h"

NS_CC_BEGIN

namespace {
unsigned int s_nextObjectId = 0;
std::vector<CCObject*>& pool() {
    static std::vector<CCObject*> objects;
    return objects;
}
// Every constructed, not yet destroyed object. Never destroyed itself, so objects that
// die during static destruction still find it.
struct LiveObjects {
    std::mutex mutex;
    std::unordered_set<CCObject*> objects;
};
LiveObjects& liveObjects() {
    static LiveObjects* live = new LiveObjects();
    return *live;
}

// Returns the demangled dynamic type name, or the raw mangled name when demangling fails. The
// buffer from __cxa_demangle is freed here, so the caller only ever holds a std::string.
std::string className(CCObject* obj) {
    const char* mangled = typeid(*obj).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, NULL, NULL, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    free(demangled);
    return name;
}
}  // namespace

CCObject::CCObject() : m_uID(++s_nextObjectId), m_uReference(1), m_uAutoReleaseCount(0) {
    LiveObjects& live = liveObjects();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.objects.insert(this);
}

CCObject::~CCObject() {
    LiveObjects& live = liveObjects();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.objects.erase(this);
}

unsigned int CCObject::liveObjectCount() {
    LiveObjects& live = liveObjects();
    std::lock_guard<std::mutex> lock(live.mutex);
    return (unsigned int)live.objects.size();
}

// The name must match the demangled class name exactly, including any namespace qualifiers. NULL
// yields 0.
unsigned int CCObject::liveObjectCount(const char* name) {
    if (!name) return 0;
    std::map<std::string, unsigned int> counts = liveObjectCountsByClass();
    std::map<std::string, unsigned int>::const_iterator it = counts.find(name);
    return it == counts.end() ? 0 : it->second;
}

std::map<std::string, unsigned int> CCObject::liveObjectCountsByClass() {
    std::map<std::string, unsigned int> counts;
    LiveObjects& live = liveObjects();
    std::lock_guard<std::mutex> lock(live.mutex);
    for (CCObject* obj : live.objects) {
        ++counts[className(obj)];
    }
    return counts;
}

// fn runs while the registry lock is held, so it must not construct or destroy a CCObject, because
// that would lock the same std::mutex again on this thread.
void CCObject::forEachLiveObject(void (*fn)(CCObject*, void*), void* ctx) {
    if (!fn) return;
    LiveObjects& live = liveObjects();
    std::lock_guard<std::mutex> lock(live.mutex);
    for (CCObject* obj : live.objects) {
        fn(obj, ctx);
    }
}

void CCObject::retain() {
    CCAssert(m_uReference > 0, "retain of a dead object");
    ++m_uReference;
}

void CCObject::release() {
    CCAssert(m_uReference > 0, "release of a dead object");
    if (--m_uReference == 0) {
        delete this;
    }
}

CCObject* CCObject::autorelease() {
    CCPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

// The base class returns NULL here; CCString overrides it to return a real copy.
CCObject* CCObject::copy() { return NULL; }

CCPoolManager* CCPoolManager::sharedPoolManager() {
    static CCPoolManager manager;
    return &manager;
}

void CCPoolManager::addObject(CCObject* obj) { pool().push_back(obj); }

void CCPoolManager::drain() {
    std::vector<CCObject*> objects;
    // The pool is swapped out first, so objects autoreleased while this loop releases others land
    // in the fresh pool and wait for the next drain.
    objects.swap(pool());
    for (CCObject* obj : objects) {
        obj->release();
    }
}

size_t CCPoolManager::pendingCount() const { return pool().size(); }

NS_CC_END
