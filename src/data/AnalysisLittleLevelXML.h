// Reader of the level outline: one "LittleLevel" row per level.
#pragma once

#include <string>

#include "engine.h"

class PTLittleLevel;

class AnalysisLittleLevelXML : public cc::CCObject, public cc::CCSAXDelegator {
public:
    // Parses the file into the chapters of the catalogue; the reader autoreleased, or null.
    static AnalysisLittleLevelXML* create(const char* file);
    AnalysisLittleLevelXML();

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

private:
    std::string m_currentElement;
    PTLittleLevel* m_littleLevel;
    std::string m_currentText;
};
