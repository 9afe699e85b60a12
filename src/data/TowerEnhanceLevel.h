// One row of conf/TowerEnhance.xml: a tower's name, starting range and interval and attack.
#pragma once

#include "DataMacros.h"

// Holds one data row. The name is a retained string the destructor releases, and the other fields
// are plain numbers that start at zero.
class TowerEnhanceLevel : public cc::CCObject {
public:
    TowerEnhanceLevel()
        : m_TowerID(0),
          m_TowerLV(0),
          m_TowerName(NULL),
          m_TowerAttackLowerLimit(0.0f),
          m_TowerAttackTopLimit(0.0f),
          m_TowerAttackRadius(0.0f),
          m_TowerAttackInterval(0.0f),
          m_TowerAttackLuck(0) {}
    // CC_SAFE_RELEASE skips a name that was never set.
    ~TowerEnhanceLevel() override { CC_SAFE_RELEASE(m_TowerName); }
    CREATE_FUNC(TowerEnhanceLevel);

    CC_SYNTHESIZE(int, m_TowerID, TowerID);
    CC_SYNTHESIZE(int, m_TowerLV, TowerLV);
    PT_SYNTHESIZE_STRING(m_TowerName, TowerName);
    CC_SYNTHESIZE(float, m_TowerAttackLowerLimit, TowerAttackLowerLimit);
    CC_SYNTHESIZE(float, m_TowerAttackTopLimit, TowerAttackTopLimit);
    CC_SYNTHESIZE(float, m_TowerAttackRadius, TowerAttackRadius);
    CC_SYNTHESIZE(float, m_TowerAttackInterval, TowerAttackInterval);
    CC_SYNTHESIZE(int, m_TowerAttackLuck, TowerAttackLuck);

public:
    // init does nothing, so the zeros and the null name stand until the setters run.
    virtual bool init() { return true; }
};
