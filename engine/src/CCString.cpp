/*
 * Builds autoreleased string objects and boxed numbers, and converts string contents to numbers
 * and booleans. Each create function returns an object already in the autorelease pool, while copy
 * returns a new string that the caller must release.
 */
#include "CCString.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

NS_CC_BEGIN

CCString* CCString::create(const std::string& s) {
    CCString* p = new CCString(s);
    p->autorelease();
    return p;
}

CCString* CCString::createWithData(const unsigned char* bytes, unsigned long length) {
    CCString* p = new CCString(reinterpret_cast<const char*>(bytes), (int)length);
    p->autorelease();
    return p;
}

// Formats in two passes: the first vsnprintf measures the output, and the second writes into a
// buffer one byte larger for the terminator. The va_list copy is needed because the first pass
// consumes ap. A negative length yields an empty string.
CCString* CCString::createWithFormat(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    va_list ap2;
    va_copy(ap2, ap);
    int n = vsnprintf(NULL, 0, format, ap);
    va_end(ap);
    std::vector<char> buf(n > 0 ? n + 1 : 1);
    vsnprintf(buf.data(), buf.size(), format, ap2);
    va_end(ap2);
    return create(std::string(buf.data(), n > 0 ? n : 0));
}

int CCString::intValue() const { return atoi(m_sString.c_str()); }
// Parses the text as a signed int and casts it, so negative text wraps to a large unsigned value.
unsigned int CCString::uintValue() const { return (unsigned int)atoi(m_sString.c_str()); }
float CCString::floatValue() const { return (float)atof(m_sString.c_str()); }
double CCString::doubleValue() const { return atof(m_sString.c_str()); }
// Only the empty string, "0" and "false" are false. Any other text, including "no" or "FALSE", is
// true.
bool CCString::boolValue() const {
    if (m_sString.empty()) return false;
    return !(m_sString == "0" || m_sString == "false");
}
// A NULL argument compares as the empty string.
int CCString::compare(const char* other) const { return strcmp(getCString(), other ? other : ""); }

CCObject* CCString::copy() { return new CCString(m_sString); }

bool CCString::isEqual(const CCObject* pObject) {
    // Any object that is not a CCString, including NULL, compares unequal.
    const CCString* s = dynamic_cast<const CCString*>(pObject);
    return s && s->m_sString == m_sString;
}

CCInteger* CCInteger::create(int v) {
    CCInteger* p = new CCInteger(v);
    p->autorelease();
    return p;
}
CCFloat* CCFloat::create(float v) {
    CCFloat* p = new CCFloat(v);
    p->autorelease();
    return p;
}
CCBool* CCBool::create(bool v) {
    CCBool* p = new CCBool(v);
    p->autorelease();
    return p;
}

NS_CC_END
