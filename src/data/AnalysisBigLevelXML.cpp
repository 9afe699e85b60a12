/*
 * Streams the chapter outline through SAX callbacks. Each BigLevel element opens a fresh
 * PTBigLevel, and the text of its child elements fills in its ID, name and picture name. Its
 * closing tag hands the row to PTLevelManager. create parses at once and keeps no reader on
 * failure.
 */
#include "AnalysisBigLevelXML.h"

#include "AnalysisCommon.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"

USING_NS_CC;

AnalysisBigLevelXML::AnalysisBigLevelXML() : m_bigLevel(NULL) {}

AnalysisBigLevelXML* AnalysisBigLevelXML::create(const char* file) {
    AnalysisBigLevelXML* reader = new AnalysisBigLevelXML();
    if (ptParseXMLFile(reader, file, "AnalysisBigLevelXML")) {
        reader->autorelease();
        return reader;
    }
    delete reader;
    return NULL;
}

void AnalysisBigLevelXML::startElement(void* ctx, const char* name, const char** atts) {
    m_currentElement = name;
    if (m_currentElement == "BigLevel") m_bigLevel = PTBigLevel::create();
}

void AnalysisBigLevelXML::endElement(void* ctx, const char* name) {
    m_currentElement = name;
    // Clearing the pointer makes text after the closing tag fall outside any row.
    if (m_currentElement == "BigLevel" && m_bigLevel) {
        PTLevelManager::sharedPTLevelManager()->addBigLevel(m_bigLevel);
        m_bigLevel = NULL;
    }
}

void AnalysisBigLevelXML::textHandler(void* ctx, const char* s, int len) {
    // A negative length is read as empty text.
    m_currentText = std::string(s, len > 0 ? len : 0);
    CCString* text = CCString::create(m_currentText);
    if (!m_bigLevel) return;
    if (m_currentElement == "BigLevelID") {
        m_bigLevel->setBigLevelID(text->intValue());
    } else if (m_currentElement == "BigLevelName") {
        m_bigLevel->setBigLevelName(text);
        text->retain();
    } else if (m_currentElement == "BigLevelPicName") {
        m_bigLevel->setBigLevelPicName(text);
        text->retain();
    }
}
