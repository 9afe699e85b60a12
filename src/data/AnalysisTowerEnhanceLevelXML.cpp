/*
 * Reads the tower enhancement table into the shared TowerLevelManager while create parses the
 * file. Each "Tower" start makes a fresh row, the child elements' text fills its fields, and the
 * "Tower" end hands the row to the manager. The reader keeps only the row in progress, so rows go
 * to the manager in file order.
 */
#include "AnalysisTowerEnhanceLevelXML.h"

#include "AnalysisCommon.h"
#include "TowerEnhanceLevel.h"
#include "TowerLevelManager.h"

USING_NS_CC;

AnalysisTowerEnhanceLevelXML::AnalysisTowerEnhanceLevelXML() : m_towerEnhanceLevel(NULL) {}

AnalysisTowerEnhanceLevelXML* AnalysisTowerEnhanceLevelXML::create(const char* file) {
    AnalysisTowerEnhanceLevelXML* reader = new AnalysisTowerEnhanceLevelXML();
    // On success the caller gets an autoreleased reader; on failure it is deleted and null comes
    // back.
    if (ptParseXMLFile(reader, file, "AnalysisTowerEnhanceLevelXML")) {
        reader->autorelease();
        return reader;
    }
    delete reader;
    return NULL;
}

void AnalysisTowerEnhanceLevelXML::startElement(void* ctx, const char* name, const char** atts) {
    m_currentElement = name;
    // A row begins only at "Tower"; text before any row is dropped by the null check in
    // textHandler.
    if (m_currentElement == "Tower") m_towerEnhanceLevel = TowerEnhanceLevel::create();
}

void AnalysisTowerEnhanceLevelXML::endElement(void* ctx, const char* name) {
    m_currentElement = name;
    if (m_currentElement == "Tower" && m_towerEnhanceLevel) {
        TowerLevelManager::sharedTowerLevelManager()->addTowerEnhanceLevel(m_towerEnhanceLevel);
        // Clearing the pointer ends the row, so a stray child after it cannot change a row the
        // manager already holds.
        m_towerEnhanceLevel = NULL;
    }
}

void AnalysisTowerEnhanceLevelXML::textHandler(void* ctx, const char* s, int len) {
    // A zero or negative length gives an empty string.
    m_currentText = std::string(s, len > 0 ? len : 0);
    CCString* text = CCString::create(m_currentText);
    if (!m_towerEnhanceLevel) return;
    if (m_currentElement == "TowerID") {
        m_towerEnhanceLevel->setTowerID(text->intValue());
    } else if (m_currentElement == "TowerLV") {
        m_towerEnhanceLevel->setTowerLV(text->intValue());
    } else if (m_currentElement == "TowerName") {
        m_towerEnhanceLevel->setTowerName(text);
        // The setter takes no reference, so this retain is the one reference the row owns; without
        // it the autoreleased string would be freed.
        text->retain();
    } else if (m_currentElement == "TowerAttackLowerLimit") {
        m_towerEnhanceLevel->setTowerAttackLowerLimit(text->floatValue());
    } else if (m_currentElement == "TowerAttackTopLimit") {
        m_towerEnhanceLevel->setTowerAttackTopLimit(text->floatValue());
    } else if (m_currentElement == "TowerAttackRadius") {
        m_towerEnhanceLevel->setTowerAttackRadius(text->floatValue());
    } else if (m_currentElement == "TowerAttackInterval") {
        m_towerEnhanceLevel->setTowerAttackInterval(text->floatValue());
    } else if (m_currentElement == "TowerAttackLuck") {
        m_towerEnhanceLevel->setTowerAttackLuck(text->intValue());
    }
}
