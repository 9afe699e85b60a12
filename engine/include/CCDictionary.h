// Dictionary from string keys to retained engine objects, in insertion order.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "CCArray.h"
#include "CCString.h"

NS_CC_BEGIN

class CCDictionary : public CCObject {
public:
    CCDictionary() {}
    ~CCDictionary() override;
    static CCDictionary* create();

    unsigned int count() const { return (unsigned int)m_keys.size(); }
    // Array of CCString keys, in insertion order.
    CCArray* allKeys();
    // Null when absent.
    CCObject* objectForKey(const std::string& key) const;
    // An empty string object when absent or not a string.
    const CCString* valueForKey(const std::string& key);
    void setObject(CCObject* pObject, const std::string& key);  // retains; replaces
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    const std::vector<std::string>& keys() const { return m_keys; }

private:
    std::vector<std::string> m_keys;
    std::unordered_map<std::string, CCObject*> m_map;
};

NS_CC_END
