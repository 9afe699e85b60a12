/*
 * Reads Difficult rows, each with a level, a factor and a blood value, and hands them to
 * GameManager as their elements close. create counts GameManager's difficulty array before
 * parsing, so that afterwards it can drop either the old rows or the newly added ones.
 */
#include "AnalysisDifficultXML.h"

#include "AnalysisCommon.h"
#include "Difficult.h"
#include "GameManager.h"

USING_NS_CC;

AnalysisDifficultXML::AnalysisDifficultXML() : m_difficult(NULL) {}

AnalysisDifficultXML* AnalysisDifficultXML::create(const char* file) {
    AnalysisDifficultXML* reader = new AnalysisDifficultXML();
    CCArray* rows = GameManager::sharedGameManager()->m_difficults;
    unsigned int oldCount = rows->count();
    bool ok = ptParseXMLFile(reader, file, "AnalysisDifficultXML");
    if (ok) {
        // The new rows replace the rows of an earlier reading.
        for (unsigned int i = 0; i < oldCount; ++i) rows->removeObjectAtIndex(0);
        reader->autorelease();
        return reader;
    }
    while (rows->count() > oldCount) rows->removeLastObject();
    delete reader;
    return NULL;
}

void AnalysisDifficultXML::startElement(void* ctx, const char* name, const char** atts) {
    m_currentElement = name;
    if (m_currentElement == "Difficult") m_difficult = Difficult::create();
}

void AnalysisDifficultXML::endElement(void* ctx, const char* name) {
    m_currentElement = name;
    if (m_currentElement == "Difficult" && m_difficult) {
        GameManager::sharedGameManager()->addDifficult(m_difficult);
        m_difficult = NULL;
    }
}

void AnalysisDifficultXML::textHandler(void* ctx, const char* s, int len) {
    m_currentText = std::string(s, len > 0 ? len : 0);
    CCString* text = CCString::create(m_currentText);
    // Text outside a Difficult row is ignored.
    if (!m_difficult) return;
    if (m_currentElement == "DifficultLevel") {
        m_difficult->setDifficultLevel(text->intValue());
    } else if (m_currentElement == "DifficultFactor") {
        m_difficult->setDifficultFactor(text->floatValue());
    } else if (m_currentElement == "BeKestravedBlood") {
        m_difficult->setBeKestravedBlood(text->intValue());
    }
}
