// Reader of the chapter outline: one "BigLevel" row per chapter.
#pragma once

#include <string>

#include "engine.h"

class PTBigLevel;

class AnalysisBigLevelXML : public cc::CCObject, public cc::CCSAXDelegator {
public:
    // Parses the file into the catalogue; the reader autoreleased, or null on failure.
    static AnalysisBigLevelXML* create(const char* file);
    AnalysisBigLevelXML();

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

private:
    std::string m_currentElement;
    PTBigLevel* m_bigLevel;
    std::string m_currentText;
};
