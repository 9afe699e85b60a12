// Reader of conf/Difficult.xml: one "Difficult" row per difficulty, held by GameManager.
#pragma once

#include <string>

#include "engine.h"

class Difficult;

class AnalysisDifficultXML : public cc::CCObject, public cc::CCSAXDelegator {
public:
    // A successful reading replaces the rows GameManager held; a failed one keeps them.
    static AnalysisDifficultXML* create(const char* file);
    AnalysisDifficultXML();

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

private:
    std::string m_currentElement;
    Difficult* m_difficult;
    std::string m_currentText;
};
