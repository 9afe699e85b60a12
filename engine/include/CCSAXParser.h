// Event-driven XML reader.
#pragma once

#include "CCPlatformMacros.h"

NS_CC_BEGIN

class CCSAXDelegator {
public:
    virtual ~CCSAXDelegator() {}
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    // Text of an element with its byte length; whitespace-only text is never delivered.
    virtual void textHandler(void* ctx, const char* s, int len) = 0;
};

class CCSAXParser {
public:
    CCSAXParser();
    ~CCSAXParser();
    // Only "UTF-8" (or null) is accepted.
    bool init(const char* pszEncoding);
    void setDelegator(CCSAXDelegator* pDelegator) { m_pDelegator = pDelegator; }
    // Reads the whole file and delivers every callback before returning; false for a
    // missing, unreadable or malformed file (with a log line).
    bool parse(const char* pszFile);
    bool parse(const char* pXMLData, unsigned int uDataLength);

private:
    CCSAXDelegator* m_pDelegator;
};

NS_CC_END
