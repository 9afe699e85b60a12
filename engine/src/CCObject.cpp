#include "CCObject.h"

#include <vector>

#include "CCCommon.h"

NS_CC_BEGIN

namespace {
unsigned int s_nextObjectId = 0;
std::vector<CCObject*>& pool() {
    static std::vector<CCObject*> objects;
    return objects;
}
}  // namespace

CCObject::CCObject() : m_uID(++s_nextObjectId), m_uReference(1), m_uAutoReleaseCount(0) {}

CCObject::~CCObject() {}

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

CCObject* CCObject::copy() { return NULL; }

CCPoolManager* CCPoolManager::sharedPoolManager() {
    static CCPoolManager manager;
    return &manager;
}

void CCPoolManager::addObject(CCObject* obj) { pool().push_back(obj); }

void CCPoolManager::drain() {
    std::vector<CCObject*> objects;
    objects.swap(pool());
    for (CCObject* obj : objects) {
        obj->release();
    }
}

size_t CCPoolManager::pendingCount() const { return pool().size(); }

NS_CC_END
