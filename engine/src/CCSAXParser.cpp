/*
 * Adapts tinyxml2 to a SAX-style delegate. The whole document is parsed into a tree first, then a
 * visitor walks it and reports element starts, element ends and text to the delegator. Parsing
 * fails without calling the delegate when the XML is malformed or has no root element. The file
 * overload reads the file through CCFileUtils and then parses the bytes in memory.
 */
#include "CCSAXParser.h"

#include <tinyxml2.h>

#include <cstring>
#include <string>
#include <vector>

#include "CCCommon.h"
#include "CCFileUtils.h"

NS_CC_BEGIN

namespace {
bool isBlank(const char* s) {
    for (; *s; ++s) {
        if (!(*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' || *s == '\v')) return false;
    }
    return true;
}

class SaxVisitor : public tinyxml2::XMLVisitor {
public:
    explicit SaxVisitor(CCSAXDelegator* d) : m_d(d) {}
    // Attributes are passed as a flat, NULL-terminated array of name/value pairs: for example, <a
    // x="1" y="2"> gives {"x","1","y","2",NULL}. The array is local, so it is valid only during
    // the startElement call.
    bool VisitEnter(const tinyxml2::XMLElement& e, const tinyxml2::XMLAttribute* attr) override {
        std::vector<const char*> atts;
        for (const tinyxml2::XMLAttribute* a = attr; a; a = a->Next()) {
            atts.push_back(a->Name());
            atts.push_back(a->Value());
        }
        atts.push_back(NULL);
        m_d->startElement(NULL, e.Name(), atts.data());
        return true;
    }
    bool VisitExit(const tinyxml2::XMLElement& e) override {
        m_d->endElement(NULL, e.Name());
        return true;
    }
    // Text that is only whitespace, such as indentation between tags, is dropped. Any other text
    // is passed whole, with its length.
    bool Visit(const tinyxml2::XMLText& t) override {
        const char* s = t.Value();
        if (s && !isBlank(s)) m_d->textHandler(NULL, s, (int)strlen(s));
        return true;
    }

private:
    CCSAXDelegator* m_d;
};
}  // namespace

CCSAXParser::CCSAXParser() : m_pDelegator(NULL) {}
CCSAXParser::~CCSAXParser() {}

// Accepts only NULL, "UTF-8" or "utf-8"; any other encoding makes init fail.
bool CCSAXParser::init(const char* pszEncoding) {
    return pszEncoding == NULL || strcmp(pszEncoding, "UTF-8") == 0 || strcmp(pszEncoding, "utf-8") == 0;
}

bool CCSAXParser::parse(const char* pXMLData, unsigned int uDataLength) {
    if (!pXMLData) return false;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(pXMLData, uDataLength) != tinyxml2::XML_SUCCESS) {
        CCLog("CCSAXParser: malformed XML: %s (line %d)", doc.ErrorStr(), doc.ErrorLineNum());
        return false;
    }
    if (!doc.RootElement()) {
        CCLog("CCSAXParser: XML document has no root element");
        return false;
    }
    // With no delegator, the data is still checked for well-formedness and for a root element.
    if (m_pDelegator) {
        SaxVisitor v(m_pDelegator);
        doc.Accept(&v);
    }
    return true;
}

bool CCSAXParser::parse(const char* pszFile) {
    if (!pszFile) return false;
    std::string data;
    if (!CCFileUtils::sharedFileUtils()->readFile(pszFile, data)) {
        CCLog("CCSAXParser: cannot read %s", pszFile);
        return false;
    }
    if (!parse(data.data(), (unsigned int)data.size())) {
        CCLog("CCSAXParser: failed to parse %s", pszFile);
        return false;
    }
    return true;
}

NS_CC_END
