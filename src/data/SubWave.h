// One enemy of a wave.
#pragma once

#include "engine.h"

// Holds the numbers of one spawn; every field starts at zero and is filled through its setter.
class SubWave : public cc::CCObject {
public:
    SubWave() : m_EnemyID(0), m_Hp(0), m_Speed(0), m_DelayTime(0.0f), m_Defence(0), m_Commission(0) {}
    CREATE_FUNC(SubWave);

    CC_SYNTHESIZE(int, m_EnemyID, EnemyID);
    CC_SYNTHESIZE(int, m_Hp, Hp);
    CC_SYNTHESIZE(int, m_Speed, Speed);
    CC_SYNTHESIZE(float, m_DelayTime, DelayTime);
    CC_SYNTHESIZE(int, m_Defence, Defence);
    CC_SYNTHESIZE(int, m_Commission, Commission);

public:
    // Resets every field to zero, as the constructor does, so a created object starts blank.
    virtual bool init() {
        m_EnemyID = 0;
        m_Hp = 0;
        m_Speed = 0;
        m_DelayTime = 0.0f;
        m_Defence = 0;
        m_Commission = 0;
        return true;
    }
};
