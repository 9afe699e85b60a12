// One row of the difficulty table: the enemy factor and the defended figure's hit points.
#pragma once

#include "engine.h"

class Difficult : public cc::CCObject {
public:
    Difficult() : m_DifficultLevel(0), m_DifficultFactor(0.0f), m_BeKestravedBlood(0) {}
    CREATE_FUNC(Difficult);

    CC_SYNTHESIZE(int, m_DifficultLevel, DifficultLevel);
    CC_SYNTHESIZE(float, m_DifficultFactor, DifficultFactor);
    CC_SYNTHESIZE(int, m_BeKestravedBlood, BeKestravedBlood);

public:
    virtual bool init() {
        m_DifficultLevel = 0;
        m_DifficultFactor = 0.0f;
        m_BeKestravedBlood = 0;
        return true;
    }
};
