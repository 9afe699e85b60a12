/*
 * Reads the in-battle tower table into the shared TowerLevelManager during create. A "Tower" start
 * makes a new row, child text fills its numeric fields through CCString conversion, and the
 * "Tower" end passes the row to addTowerLevel. Only the row in progress is held here.
 */
#include "AnalysisTowerLevelXML.h"

#include "AnalysisCommon.h"
#include "TowerLevel.h"
#include "TowerLevelManager.h"

USING_NS_CC;

AnalysisTowerLevelXML::AnalysisTowerLevelXML() : m_towerLevel(NULL) {}

AnalysisTowerLevelXML* AnalysisTowerLevelXML::create(const char* file) {
    AnalysisTowerLevelXML* reader = new AnalysisTowerLevelXML();
    // The reader is autoreleased on success and deleted on failure, which returns null.
    if (ptParseXMLFile(reader, file, "AnalysisTowerLevelXML")) {
        reader->autorelease();
        return reader;
    }
    delete reader;
    return NULL;
}

void AnalysisTowerLevelXML::startElement(void* ctx, const char* name, const char** atts) {
    m_currentElement = name;
    // Each "Tower" element starts a new row.
    if (m_currentElement == "Tower") m_towerLevel = TowerLevel::create();
}

void AnalysisTowerLevelXML::endElement(void* ctx, const char* name) {
    m_currentElement = name;
    if (m_currentElement == "Tower" && m_towerLevel) {
        TowerLevelManager::sharedTowerLevelManager()->addTowerLevel(m_towerLevel);
        // With the pointer cleared, later text is ignored until the next row starts.
        m_towerLevel = NULL;
    }
}

void AnalysisTowerLevelXML::textHandler(void* ctx, const char* s, int len) {
    // A zero or negative length becomes an empty string.
    m_currentText = std::string(s, len > 0 ? len : 0);
    CCString* text = CCString::create(m_currentText);
    // Text outside a row has no row to fill.
    if (!m_towerLevel) return;
    if (m_currentElement == "TowerID") {
        m_towerLevel->setTowerID(text->intValue());
    } else if (m_currentElement == "TowerType") {
        m_towerLevel->setTowerType(text->intValue());
    } else if (m_currentElement == "TowerInBattleLV") {
        m_towerLevel->setTowerInBattleLV(text->intValue());
    } else if (m_currentElement == "TowerAttackRadius") {
        m_towerLevel->setTowerAttackRadius(text->floatValue());
    } else if (m_currentElement == "TowerAttackInterval") {
        m_towerLevel->setTowerAttackInterval(text->floatValue());
    } else if (m_currentElement == "TowerCommission") {
        m_towerLevel->setTowerCommission(text->intValue());
    } else if (m_currentElement == "TowerSellCommission") {
        m_towerLevel->setTowerSellCommission(text->intValue());
    }
}
