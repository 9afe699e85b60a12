/*
 * A vector of CCObject pointers that retains each object it adds or inserts. It releases objects
 * on removal when the release flag is set, and releases all of them on clear or destruction.
 * Out-of-range indices are ignored or give NULL, and UINT_MAX marks an object that is not found.
 */
#include "CCArray.h"

#include <algorithm>
#include <climits>
#include <cstdarg>

#include "CCCommon.h"

NS_CC_BEGIN

CCArray::~CCArray() { removeAllObjects(); }

CCArray* CCArray::create() {
    CCArray* a = new CCArray();
    a->autorelease();
    return a;
}

CCArray* CCArray::create(CCObject* pObject, ...) {
    CCArray* a = create();
    if (pObject) {
        a->addObject(pObject);
        va_list args;
        va_start(args, pObject);
        // The variadic list ends at the first NULL; a NULL first argument gives an empty array.
        for (CCObject* o = va_arg(args, CCObject*); o; o = va_arg(args, CCObject*)) {
            a->addObject(o);
        }
        va_end(args);
    }
    return a;
}

CCArray* CCArray::createWithCapacity(unsigned int capacity) {
    CCArray* a = create();
    a->m_data.reserve(capacity);
    return a;
}

CCArray* CCArray::createWithArray(CCArray* other) {
    CCArray* a = create();
    a->addObjectsFromArray(other);
    return a;
}

bool CCArray::initWithCapacity(unsigned int capacity) {
    m_data.reserve(capacity);
    return true;
}

unsigned int CCArray::indexOfObject(CCObject* object) const {
    for (size_t i = 0; i < m_data.size(); ++i) {
        if (m_data[i] == object) return (unsigned int)i;
    }
    return UINT_MAX;
}

CCObject* CCArray::objectAtIndex(unsigned int index) const {
    if (index >= m_data.size()) {
        CCLog("CCArray: index %u out of range (count %u)", index, count());
        return NULL;
    }
    return m_data[index];
}

CCObject* CCArray::lastObject() const { return m_data.empty() ? NULL : m_data.back(); }

CCObject* CCArray::randomObject() const {
    if (m_data.empty()) return NULL;
    // Draws from the shared generator behind ccRandom32, so ccRandomSeed makes the pick
    // repeatable.
    return m_data[ccRandom32() % m_data.size()];
}

bool CCArray::containsObject(CCObject* object) const { return indexOfObject(object) != UINT_MAX; }

void CCArray::addObject(CCObject* object) {
    if (!object) return;
    object->retain();
    m_data.push_back(object);
}

void CCArray::addObjectsFromArray(CCArray* other) {
    if (!other) return;
    // Iterates over a copy of the source vector, so adding an array to itself doubles it once
    // instead of walking a vector that keeps growing.
    std::vector<CCObject*> copy = other->m_data;
    for (CCObject* o : copy) addObject(o);
}

void CCArray::insertObject(CCObject* object, unsigned int index) {
    if (!object) return;
    // An index past the end appends; for example, index 9 on 3 items inserts at position 3.
    if (index > m_data.size()) index = (unsigned int)m_data.size();
    object->retain();
    m_data.insert(m_data.begin() + index, object);
}

void CCArray::removeLastObject(bool bReleaseObj) {
    if (m_data.empty()) return;
    CCObject* o = m_data.back();
    m_data.pop_back();
    // With bReleaseObj false, the caller takes over the array's reference.
    if (bReleaseObj) o->release();
}

void CCArray::removeObject(CCObject* object, bool bReleaseObj) {
    unsigned int i = indexOfObject(object);
    if (i != UINT_MAX) removeObjectAtIndex(i, bReleaseObj);
}

void CCArray::removeObjectAtIndex(unsigned int index, bool bReleaseObj) {
    if (index >= m_data.size()) return;
    CCObject* o = m_data[index];
    m_data.erase(m_data.begin() + index);
    if (bReleaseObj) o->release();
}

void CCArray::removeObjectsInArray(CCArray* other) {
    if (!other) return;
    std::vector<CCObject*> copy = other->m_data;
    // Iterates over a copy, so removing an array from itself works. Each entry of other removes
    // only the first occurrence of its object here.
    for (CCObject* o : copy) removeObject(o);
}

void CCArray::removeAllObjects() {
    std::vector<CCObject*> objects;
    // The contents are swapped out before releasing, so a release that touches this array finds it
    // already empty.
    objects.swap(m_data);
    for (CCObject* o : objects) o->release();
}

void CCArray::exchangeObjectAtIndex(unsigned int a, unsigned int b) {
    if (a < m_data.size() && b < m_data.size()) std::swap(m_data[a], m_data[b]);
}

void CCArray::replaceObjectAtIndex(unsigned int index, CCObject* object, bool bReleaseObject) {
    // The new object is retained before the old one is released, so replacing an object with
    // itself keeps it alive.
    if (index >= m_data.size() || !object) return;
    object->retain();
    CCObject* old = m_data[index];
    m_data[index] = object;
    if (bReleaseObject) old->release();
}

void CCArray::reverseObjects() { std::reverse(m_data.begin(), m_data.end()); }

// Unlike create, the new array is not autoreleased, so the caller owns it; its elements are shared
// with this array and retained again.
CCObject* CCArray::copy() {
    CCArray* a = new CCArray();
    a->addObjectsFromArray(this);
    return a;
}

NS_CC_END
