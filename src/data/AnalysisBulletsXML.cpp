/*
 * Turns each Bullet element of the bullet table into a BulletLevel and adds it to
 * BulletLevelManager when the element closes. The element last opened or closed decides which
 * field a piece of text sets. ID and level are read as integers, attack as a float, and Var1 to
 * Var5 are kept as strings.
 */
#include "AnalysisBulletsXML.h"

#include "AnalysisCommon.h"
#include "BulletLevel.h"
#include "BulletLevelManager.h"

USING_NS_CC;

AnalysisBulletsXML::AnalysisBulletsXML() : m_bulletLevel(NULL) {}

AnalysisBulletsXML* AnalysisBulletsXML::create(const char* file) {
    AnalysisBulletsXML* reader = new AnalysisBulletsXML();
    if (ptParseXMLFile(reader, file, "AnalysisBulletsXML")) {
        reader->autorelease();
        return reader;
    }
    delete reader;
    return NULL;
}

void AnalysisBulletsXML::startElement(void* ctx, const char* name, const char** atts) {
    m_currentElement = name;
    // A row exists only between Bullet's opening and closing tags; text outside one is dropped.
    if (m_currentElement == "Bullet") m_bulletLevel = BulletLevel::create();
}

void AnalysisBulletsXML::endElement(void* ctx, const char* name) {
    m_currentElement = name;
    // Checked before handing over, so a closing Bullet without an opening one adds nothing.
    if (m_currentElement == "Bullet" && m_bulletLevel) {
        BulletLevelManager::sharedBulletLevelManager()->addBulletLevel(m_bulletLevel);
        m_bulletLevel = NULL;
    }
}

void AnalysisBulletsXML::textHandler(void* ctx, const char* s, int len) {
    // A negative length is read as empty text.
    m_currentText = std::string(s, len > 0 ? len : 0);
    CCString* text = CCString::create(m_currentText);
    if (!m_bulletLevel) return;
    if (m_currentElement == "BulletID") {
        m_bulletLevel->setBulletID(text->intValue());
    } else if (m_currentElement == "BulletLV") {
        m_bulletLevel->setBulletLV(text->intValue());
    } else if (m_currentElement == "BulletAttack") {
        m_bulletLevel->setBulletAttack(text->floatValue());
    } else if (m_currentElement == "Var1") {
        m_bulletLevel->setVar1(text);
        text->retain();
    } else if (m_currentElement == "Var2") {
        m_bulletLevel->setVar2(text);
        text->retain();
    } else if (m_currentElement == "Var3") {
        m_bulletLevel->setVar3(text);
        text->retain();
    } else if (m_currentElement == "Var4") {
        m_bulletLevel->setVar4(text);
        text->retain();
    } else if (m_currentElement == "Var5") {
        m_bulletLevel->setVar5(text);
        text->retain();
    }
}
