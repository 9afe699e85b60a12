// Reader of XML property lists (dict, array, string, key, integer, real, true, false).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CCGeometry.h"

NS_CC_BEGIN

struct PlistValue {
    enum Type { kNone, kString, kNumber, kBool, kDict, kArray } type = kNone;
    std::string str;
    double number = 0;
    bool boolean = false;
    std::map<std::string, PlistValue> dict;
    std::vector<PlistValue> array;

    const PlistValue* find(const std::string& key) const;
    std::string asString() const;
    double asNumber() const;
    bool asBool() const;
};

// Parses the document's root value; false (with `error` set) when it is not a plist.
bool parsePlist(const std::string& xml, PlistValue& root, std::string& error);

// "{{x,y},{w,h}}", "{x,y}", "{w,h}": the numbers in order of appearance.
std::vector<float> plistNumbers(const std::string& text);
CCRect plistRect(const std::string& text);
CCPoint plistPoint(const std::string& text);
CCSize plistSize(const std::string& text);

NS_CC_END
