// Boxed values: strings, integers, floats and booleans as engine objects.
#pragma once

#include <string>

#include "CCObject.h"

NS_CC_BEGIN

class CCString : public CCObject {
public:
    CCString() {}
    explicit CCString(const std::string& s) : m_sString(s) {}
    // A null pointer or a non-positive length gives an empty string; otherwise exactly `length`
    // bytes are copied, embedded zero bytes included, so ("abc", 2) holds "ab".
    CCString(const char* bytes, int length) : m_sString(bytes ? std::string(bytes, length > 0 ? length : 0) : "") {}

    static CCString* create(const std::string& s);
    static CCString* createWithData(const unsigned char* bytes, unsigned long length);
    static CCString* createWithFormat(const char* format, ...);

    // The pointer stays valid only while this object lives and m_sString is not modified.
    const char* getCString() const { return m_sString.c_str(); }
    const std::string& str() const { return m_sString; }
    // Counts bytes, not characters: a two-byte UTF-8 character adds 2.
    unsigned int length() const { return (unsigned int)m_sString.size(); }
    // atoi / atof semantics: leading blanks skipped, stops at the first bad character.
    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    bool boolValue() const;
    int compare(const char* other) const;

    // Together with isEqual, lets a boxed string be duplicated and compared by value like the
    // other engine objects.
    CCObject* copy() override;
    bool isEqual(const CCObject* pObject) override;

    // Public, so callers may edit the text in place; any pointer from getCString() taken earlier
    // must then be fetched again.
    std::string m_sString;
};

class CCInteger : public CCObject {
public:
    explicit CCInteger(int v) : m_nValue(v) {}
    static CCInteger* create(int v);
    int getValue() const { return m_nValue; }
    // Builds a new object holding the same value; the original is left untouched.
    CCObject* copy() override { return new CCInteger(m_nValue); }

private:
    int m_nValue;
};

class CCFloat : public CCObject {
public:
    explicit CCFloat(float v) : m_fValue(v) {}
    static CCFloat* create(float v);
    float getValue() const { return m_fValue; }
    CCObject* copy() override { return new CCFloat(m_fValue); }

private:
    float m_fValue;
};

class CCBool : public CCObject {
public:
    explicit CCBool(bool v) : m_bValue(v) {}
    static CCBool* create(bool v);
    bool getValue() const { return m_bValue; }
    CCObject* copy() override { return new CCBool(m_bValue); }

private:
    bool m_bValue;
};

NS_CC_END
