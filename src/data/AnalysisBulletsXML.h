// Reader of conf/Bullets.xml: one "Bullet" row per bullet and level.
#pragma once

#include <string>

#include "engine.h"

class BulletLevel;

// SAX delegate that builds BulletLevel rows; create both parses and autoreleases it.
class AnalysisBulletsXML : public cc::CCObject, public cc::CCSAXDelegator {
public:
    static AnalysisBulletsXML* create(const char* file);
    AnalysisBulletsXML();

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

private:
    // Name of the element last opened or closed; it picks the field the text goes to.
    std::string m_currentElement;
    // Row being filled; null outside a Bullet element.
    BulletLevel* m_bulletLevel;
    std::string m_currentText;
};
