// Reader of a level's wave file: "Wave" elements holding "SubWave" rows.
#pragma once

#include <string>

#include "engine.h"

class PTLittleLevel;
class SubWave;
class Wave;

class AnalysisLittleLevelWaveXML : public cc::CCObject, public cc::CCSAXDelegator {
public:
    // Reads the file into the waves of level `levelId`; the reader autoreleased, or null.
    static AnalysisLittleLevelWaveXML* create(const char* file, int levelId);
    AnalysisLittleLevelWaveXML();

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

private:
    std::string m_currentElement;
    int m_levelId;
    PTLittleLevel* m_littleLevel;
    Wave* m_wave;
    SubWave* m_subWave;
    std::string m_currentText;
};
