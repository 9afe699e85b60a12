// One wave of a level: its sub-waves in spawn order.
#pragma once

#include "engine.h"

class SubWave;

class Wave : public cc::CCObject {
public:
    Wave();
    ~Wave() override;
    CREATE_FUNC(Wave);
    virtual bool init();

    void addSubWave(SubWave* subWave);
    int getSubWaveCount();
    SubWave* getSubWave(int index);

private:
    cc::CCArray* m_subWaves;
};
