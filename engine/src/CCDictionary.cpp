/*
 * A string-keyed map of retained objects, plus a list of its keys in insertion order that allKeys
 * returns as CCStrings. Setting a key retains the new value and releases any old one; removing a
 * key releases its value.
 */
#include "CCDictionary.h"

#include <algorithm>

NS_CC_BEGIN

CCDictionary::~CCDictionary() { removeAllObjects(); }

CCDictionary* CCDictionary::create() {
    CCDictionary* d = new CCDictionary();
    d->autorelease();
    return d;
}

CCArray* CCDictionary::allKeys() {
    CCArray* keys = CCArray::create();
    for (const std::string& k : m_keys) keys->addObject(CCString::create(k));
    return keys;
}

CCObject* CCDictionary::objectForKey(const std::string& key) const {
    auto it = m_map.find(key);
    return it == m_map.end() ? NULL : it->second;
}

// A missing key or a value that is not a string gives a new empty CCString, never NULL.
const CCString* CCDictionary::valueForKey(const std::string& key) {
    CCString* s = dynamic_cast<CCString*>(objectForKey(key));
    if (s) return s;
    return CCString::create("");
}

void CCDictionary::setObject(CCObject* pObject, const std::string& key) {
    if (!pObject) return;
    // The new value is retained before the old one is released, so setting the same object again
    // keeps it alive. Replacing a value leaves the key in its place in the order.
    pObject->retain();
    auto it = m_map.find(key);
    if (it != m_map.end()) {
        CCObject* old = it->second;
        it->second = pObject;
        old->release();
    } else {
        m_map[key] = pObject;
        m_keys.push_back(key);
    }
}

void CCDictionary::removeObjectForKey(const std::string& key) {
    auto it = m_map.find(key);
    if (it == m_map.end()) return;
    CCObject* old = it->second;
    m_map.erase(it);
    // The find cannot fail here, because m_keys holds exactly the keys of m_map.
    m_keys.erase(std::find(m_keys.begin(), m_keys.end(), key));
    old->release();
}

void CCDictionary::removeAllObjects() {
    std::unordered_map<std::string, CCObject*> old;
    old.swap(m_map);
    m_keys.clear();
    for (auto& kv : old) kv.second->release();
}

NS_CC_END
