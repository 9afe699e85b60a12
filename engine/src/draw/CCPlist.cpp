/*
 * Parses an XML property list into a tree of PlistValue nodes and reads the brace-wrapped number
 * strings that plists use for rectangles, points and sizes. parsePlist skips an outer plist
 * element and hands the element under it to readValue, which recurses through dict and array
 * elements. The as* accessors convert between string, number and bool when read, giving an empty
 * or zero value for a dict, array or unset node.
 */
#include "CCPlist.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

NS_CC_BEGIN

const PlistValue* PlistValue::find(const std::string& key) const {
    // A lookup on a non-dict returns null instead of failing; the pointer stays valid only while
    // the dict is unchanged.
    if (type != kDict) return nullptr;
    std::map<std::string, PlistValue>::const_iterator it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

std::string PlistValue::asString() const {
    if (type == kString) return str;
    if (type == kNumber) {
        char buf[64];
        // %g keeps six significant digits: 1234567 becomes "1.23457e+06".
        std::snprintf(buf, sizeof buf, "%g", number);
        return buf;
    }
    if (type == kBool) return boolean ? "true" : "false";
    return std::string();
}

double PlistValue::asNumber() const {
    if (type == kNumber) return number;
    if (type == kString) return std::atof(str.c_str());
    if (type == kBool) return boolean ? 1 : 0;
    return 0;
}

bool PlistValue::asBool() const {
    if (type == kBool) return boolean;
    if (type == kNumber) return number != 0;
    // Only these three spellings read as true; "yes", "TRUE" or "2" are false.
    if (type == kString) return str == "true" || str == "1" || str == "YES";
    return false;
}

namespace {
bool readValue(const tinyxml2::XMLElement* e, PlistValue& out, int depth) {
    // Nesting deeper than 64 levels fails the whole parse, which bounds the recursion depth.
    if (depth > 64) return false;
    const char* name = e->Name();
    if (std::strcmp(name, "dict") == 0) {
        out.type = PlistValue::kDict;
        const tinyxml2::XMLElement* child = e->FirstChildElement();
        while (child) {
            // A dict must alternate key and value elements: anything else in a key position, or a
            // key with no value after it, fails the parse. A repeated key keeps its last value.
            if (std::strcmp(child->Name(), "key") != 0) return false;
            std::string key = child->GetText() ? child->GetText() : "";
            const tinyxml2::XMLElement* valueElement = child->NextSiblingElement();
            if (!valueElement) return false;
            PlistValue v;
            if (!readValue(valueElement, v, depth + 1)) return false;
            out.dict[key] = std::move(v);
            child = valueElement->NextSiblingElement();
        }
        return true;
    }
    if (std::strcmp(name, "array") == 0) {
        out.type = PlistValue::kArray;
        for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            PlistValue v;
            if (!readValue(c, v, depth + 1)) return false;
            out.array.push_back(std::move(v));
        }
        return true;
    }
    const char* text = e->GetText() ? e->GetText() : "";
    // date and data keep their raw text; nothing is decoded.
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
        out.type = PlistValue::kString;
        out.str = text;
        return true;
    }
    if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0) {
        out.type = PlistValue::kNumber;
        // Integers also go through atof and are stored as doubles; non-numeric text becomes 0.
        out.number = std::atof(text);
        return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out.type = PlistValue::kBool;
        out.boolean = name[0] == 't';
        return true;
    }
    // Any other element name fails the parse.
    return false;
}
}  // namespace

bool parsePlist(const std::string& xml, PlistValue& root, std::string& error) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = doc.ErrorStr() ? doc.ErrorStr() : "XML error";
        return false;
    }
    const tinyxml2::XMLElement* top = doc.RootElement();
    if (!top) {
        error = "empty document";
        return false;
    }
    // The outer plist element is optional, so a document whose root is the dict itself is also
    // read; a plist element with no child fails below.
    if (std::strcmp(top->Name(), "plist") == 0) top = top->FirstChildElement();
    if (!top || !readValue(top, root, 0)) {
        error = "not a property list";
        return false;
    }
    return true;
}

std::vector<float> plistNumbers(const std::string& text) {
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        // Example: "{{2,4},{30,40}}" gives 2, 4, 30, 40, with braces and commas skipped.
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot that strtof cannot read is skipped one character at a time.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

CCRect plistRect(const std::string& text) {
    std::vector<float> n = plistNumbers(text);
    // Fewer than 4 numbers give the zero rectangle; numbers past the fourth are ignored.
    if (n.size() < 4) return CCRectZero;
    return CCRect(n[0], n[1], n[2], n[3]);
}

CCPoint plistPoint(const std::string& text) {
    std::vector<float> n = plistNumbers(text);
    if (n.size() < 2) return CCPointZero;
    return CCPoint(n[0], n[1]);
}

CCSize plistSize(const std::string& text) {
    std::vector<float> n = plistNumbers(text);
    if (n.size() < 2) return CCSizeZero;
    return CCSize(n[0], n[1]);
}

NS_CC_END
