// Ordered array of retained engine objects.
#pragma once

#include <vector>

#include "CCObject.h"

NS_CC_BEGIN

class CCArray : public CCObject {
public:
    CCArray() {}
    ~CCArray() override;

    static CCArray* create();
    static CCArray* create(CCObject* pObject, ...);  // NULL-terminated list
    static CCArray* createWithCapacity(unsigned int capacity);
    static CCArray* createWithArray(CCArray* other);
    bool init() { return true; }
    bool initWithCapacity(unsigned int capacity);

    unsigned int count() const { return (unsigned int)m_data.size(); }
    unsigned int capacity() const { return (unsigned int)m_data.capacity(); }
    // Index of the first occurrence (identity), or UINT_MAX.
    unsigned int indexOfObject(CCObject* object) const;
    CCObject* objectAtIndex(unsigned int index) const;
    CCObject* lastObject() const;
    CCObject* randomObject() const;
    bool containsObject(CCObject* object) const;

    void addObject(CCObject* object);  // retains
    void addObjectsFromArray(CCArray* other);
    void insertObject(CCObject* object, unsigned int index);
    void removeLastObject(bool bReleaseObj = true);
    // Removes the first occurrence and releases it.
    void removeObject(CCObject* object, bool bReleaseObj = true);
    void removeObjectAtIndex(unsigned int index, bool bReleaseObj = true);
    void removeObjectsInArray(CCArray* other);
    void removeAllObjects();
    void fastRemoveObject(CCObject* object) { removeObject(object); }
    void exchangeObjectAtIndex(unsigned int a, unsigned int b);
    void replaceObjectAtIndex(unsigned int index, CCObject* object, bool bReleaseObject = true);
    void reverseObjects();

    CCObject* copy() override;

    // Direct access for iteration macros.
    std::vector<CCObject*> m_data;
};

// Forward iteration; the array must not change during it except through the
// element being visited being removed at the end of the body with a break.
#define CCARRAY_FOREACH(__array__, __object__)                                                        \
    if ((__array__) && (__array__)->count() > 0)                                                      \
        for (unsigned int __idx_##__object__ = 0;                                                     \
             __idx_##__object__ < (__array__)->count() &&                                             \
             (((__object__) = (__array__)->objectAtIndex(__idx_##__object__)) != NULL || true);       \
             ++__idx_##__object__)

// Reverse iteration: removing the current element inside the body is safe.
#define CCARRAY_FOREACH_REVERSE(__array__, __object__)                                                \
    if ((__array__) && (__array__)->count() > 0)                                                      \
        for (int __ridx_##__object__ = (int)(__array__)->count() - 1;                                 \
             __ridx_##__object__ >= 0 &&                                                              \
             (((__ridx_##__object__ < (int)(__array__)->count()) ||                                   \
               ((__ridx_##__object__ = (int)(__array__)->count() - 1) >= 0)) &&                       \
              (((__object__) = (__array__)->objectAtIndex(__ridx_##__object__)) != NULL || true));     \
             --__ridx_##__object__)

NS_CC_END
