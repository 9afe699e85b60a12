// Reader of conf/TowerInBattle.xml: one "Tower" row per tower and in-battle level.
#pragma once

#include <string>

#include "engine.h"

class TowerLevel;

class AnalysisTowerLevelXML : public cc::CCObject, public cc::CCSAXDelegator {
public:
    static AnalysisTowerLevelXML* create(const char* file);
    AnalysisTowerLevelXML();

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

private:
    // Element last opened or closed; it picks the field textHandler fills.
    std::string m_currentElement;
    // Row in progress between "Tower" start and end; null elsewhere.
    TowerLevel* m_towerLevel;
    std::string m_currentText;
};
