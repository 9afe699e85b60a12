// Reader of conf/TowerEnhance.xml: one "Tower" row per tower and enhancement level.
#pragma once

#include <string>

#include "engine.h"

class TowerEnhanceLevel;

class AnalysisTowerEnhanceLevelXML : public cc::CCObject, public cc::CCSAXDelegator {
public:
    static AnalysisTowerEnhanceLevelXML* create(const char* file);
    AnalysisTowerEnhanceLevelXML();

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

private:
    // Name of the element last opened or closed; textHandler chooses the field by it.
    std::string m_currentElement;
    // Row being filled between "Tower" start and end; null outside one.
    TowerEnhanceLevel* m_towerEnhanceLevel;
    std::string m_currentText;
};
