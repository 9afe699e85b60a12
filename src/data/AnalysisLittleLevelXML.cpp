/*
 * Reads the level table. Each LittleLevel element becomes a PTLittleLevel holding its chapter and
 * level IDs, picture names, wave string, starting money and usable towers. On its closing tag, the
 * row is attached to every loaded chapter whose ID matches. The chapters must already be in
 * PTLevelManager, because rows naming no loaded chapter are dropped with a log.
 */
#include "AnalysisLittleLevelXML.h"

#include <cstdio>

#include "AnalysisCommon.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"

USING_NS_CC;

namespace {

// "TowerCanUse1" ... "TowerCanUse18": each holds one tower key, or 0 for none.
bool isTowerCanUseElement(const std::string& name) {
    // Accepts exactly TowerCanUse1 to TowerCanUse18; TowerCanUse0 or TowerCanUse19 is ignored.
    for (int i = 1; i <= 18; ++i) {
        char buf[32];
        snprintf(buf, sizeof(buf), "TowerCanUse%d", i);
        if (name == buf) return true;
    }
    return false;
}

}  // namespace

AnalysisLittleLevelXML::AnalysisLittleLevelXML() : m_littleLevel(NULL) {}

AnalysisLittleLevelXML* AnalysisLittleLevelXML::create(const char* file) {
    AnalysisLittleLevelXML* reader = new AnalysisLittleLevelXML();
    if (ptParseXMLFile(reader, file, "AnalysisLittleLevelXML")) {
        reader->autorelease();
        return reader;
    }
    delete reader;
    return NULL;
}

void AnalysisLittleLevelXML::startElement(void* ctx, const char* name, const char** atts) {
    m_currentElement = name;
    if (m_currentElement == "LittleLevel") m_littleLevel = PTLittleLevel::create();
}

void AnalysisLittleLevelXML::endElement(void* ctx, const char* name) {
    m_currentElement = name;
    if (m_currentElement != "LittleLevel" || !m_littleLevel) return;
    PTLevelManager* manager = PTLevelManager::sharedPTLevelManager();
    bool owned = false;
    // The loop does not stop at the first match, so two chapters with the same ID both receive the
    // row.
    for (int i = 0; i < manager->getBigLevelCount(); ++i) {
        PTBigLevel* bigLevel = manager->getBigLevel(i);
        if (bigLevel->getBigLevelID() == m_littleLevel->getBigLevelID()) {
            bigLevel->addLittleLevel(m_littleLevel);
            owned = true;
        }
    }
    if (!owned) {
        CCLog("AnalysisLittleLevelXML: level %d names no chapter %d; row dropped", m_littleLevel->getLittleLevelID(),
              m_littleLevel->getBigLevelID());
    }
    m_littleLevel = NULL;
}

void AnalysisLittleLevelXML::textHandler(void* ctx, const char* s, int len) {
    m_currentText = std::string(s, len > 0 ? len : 0);
    CCString* text = CCString::create(m_currentText);
    if (!m_littleLevel) return;
    // BigLevelID must be read before the closing tag, since endElement matches on it.
    if (m_currentElement == "BigLevelID") {
        m_littleLevel->setBigLevelID(text->intValue());
    } else if (m_currentElement == "LittleLevelID") {
        m_littleLevel->setLittleLevelID(text->intValue());
    } else if (m_currentElement == "LittleLevelWaveString") {
        m_littleLevel->setLittleLevelWaveString(text);
        text->retain();
    } else if (m_currentElement == "LittleLevelPicName") {
        m_littleLevel->setLittleLevelPicName(text);
        text->retain();
    } else if (m_currentElement == "LittleLevelMapPicName") {
        m_littleLevel->setLittleLevelMapPicName(text);
        text->retain();
    } else if (m_currentElement == "LittleLevelBackGroundName") {
        m_littleLevel->setLittleLevelBackGroundName(text);
        text->retain();
    } else if (m_currentElement == "LittlelevelMoney") {
        // Matched exactly as spelled, with a lower-case second l.
        m_littleLevel->setLittleLevelMoney(text->intValue());
    } else if (isTowerCanUseElement(m_currentElement)) {
        int towerKey = text->intValue();
        // Example: TowerCanUse3 holding 12 adds tower key 12, and holding 0 adds nothing; keys are
        // added in document order.
        if (towerKey != 0) m_littleLevel->addTowerCanUse(towerKey);
    }
}
