/*
 * Reads one level's wave file. Each Wave element collects the SubWave rows closed inside it, and a
 * closed Wave is added to the level found from levelId. Only text inside a SubWave is stored, as
 * its enemy, hit points, defence, speed, delay and commission. With no matching level, the file is
 * still parsed, but every wave is dropped.
 */
#include "AnalysisLittleLevelWaveXML.h"

#include "AnalysisCommon.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "SubWave.h"
#include "Wave.h"

USING_NS_CC;

AnalysisLittleLevelWaveXML::AnalysisLittleLevelWaveXML()
    : m_levelId(0), m_littleLevel(NULL), m_wave(NULL), m_subWave(NULL) {}

AnalysisLittleLevelWaveXML* AnalysisLittleLevelWaveXML::create(const char* file, int levelId) {
    AnalysisLittleLevelWaveXML* reader = new AnalysisLittleLevelWaveXML();
    reader->m_levelId = levelId;
    // Example: 2005 gives chapter index 2005 / 1000 - 1 = 1 and level index 2005 % 1000 - 1 = 4.
    PTBigLevel* bigLevel = PTLevelManager::sharedPTLevelManager()->getBigLevel(levelId / 1000 - 1);
    reader->m_littleLevel = bigLevel ? bigLevel->getLittleLevel(levelId % 1000 - 1) : NULL;
    if (!reader->m_littleLevel) {
        // Waves of an unknown level have nowhere to go: the rows are ignored.
        CCLog("AnalysisLittleLevelWaveXML: level %d is not in the catalogue; waves of %s ignored", levelId,
              file ? file : "(null)");
    }
    // Parsed even for an unknown level, so a damaged file is still noted.
    if (ptParseXMLFile(reader, file, "AnalysisLittleLevelWaveXML")) {
        reader->autorelease();
        return reader;
    }
    delete reader;
    return NULL;
}

void AnalysisLittleLevelWaveXML::startElement(void* ctx, const char* name, const char** atts) {
    m_currentElement = name;
    if (m_currentElement == "Wave") {
        // A new Wave starts empty; its SubWaves attach to it as they close.
        m_wave = Wave::create();
    } else if (m_currentElement == "SubWave") {
        m_subWave = SubWave::create();
    }
}

void AnalysisLittleLevelWaveXML::endElement(void* ctx, const char* name) {
    m_currentElement = name;
    if (m_currentElement == "Wave") {
        if (m_wave && m_littleLevel) m_littleLevel->addWave(m_wave);
        m_wave = NULL;
    } else if (m_currentElement == "SubWave") {
        if (m_subWave && m_wave) {
            m_wave->addSubWave(m_subWave);
        } else if (m_subWave) {
            CCLog("AnalysisLittleLevelWaveXML: a SubWave outside any Wave in level %d; row ignored", m_levelId);
        }
        // Cleared in both cases, so later text cannot reach a finished row.
        m_subWave = NULL;
    }
}

void AnalysisLittleLevelWaveXML::textHandler(void* ctx, const char* s, int len) {
    m_currentText = std::string(s, len > 0 ? len : 0);
    CCString* text = CCString::create(m_currentText);
    // Wave-level text is ignored; only fields inside a SubWave are kept.
    if (!m_subWave) return;
    if (m_currentElement == "EnemyID") {
        m_subWave->setEnemyID(text->intValue());
    } else if (m_currentElement == "Hp") {
        m_subWave->setHp(text->intValue());
    } else if (m_currentElement == "Defence") {
        m_subWave->setDefence(text->intValue());
    } else if (m_currentElement == "Speed") {
        m_subWave->setSpeed(text->intValue());
    } else if (m_currentElement == "DelayTime") {
        m_subWave->setDelayTime(text->floatValue());
    } else if (m_currentElement == "Commission") {
        m_subWave->setCommission(text->intValue());
    }
}
