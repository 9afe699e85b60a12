// One row of conf/Bullets.xml: a bullet's attack at one level and five free parameters.
#pragma once

#include "DataMacros.h"

class BulletLevel : public cc::CCObject {
public:
    // The string fields start null so that the destructor's releases are harmless on a row that
    // never got them.
    BulletLevel()
        : m_BulletID(0), m_BulletLV(0), m_BulletAttack(0.0f), m_Var1(NULL), m_Var2(NULL), m_Var3(NULL), m_Var4(NULL),
          m_Var5(NULL) {}
    // Each string field holds one reference owned by the row; these releases give them up.
    ~BulletLevel() override {
        CC_SAFE_RELEASE(m_Var1);
        CC_SAFE_RELEASE(m_Var2);
        CC_SAFE_RELEASE(m_Var3);
        CC_SAFE_RELEASE(m_Var4);
        CC_SAFE_RELEASE(m_Var5);
    }
    CREATE_FUNC(BulletLevel);

    CC_SYNTHESIZE(int, m_BulletID, BulletID);
    CC_SYNTHESIZE(int, m_BulletLV, BulletLV);
    CC_SYNTHESIZE(float, m_BulletAttack, BulletAttack);
    PT_SYNTHESIZE_STRING(m_Var1, Var1);
    PT_SYNTHESIZE_STRING(m_Var2, Var2);
    PT_SYNTHESIZE_STRING(m_Var3, Var3);
    PT_SYNTHESIZE_STRING(m_Var4, Var4);
    PT_SYNTHESIZE_STRING(m_Var5, Var5);

public:
    // Only the numbers are reset; the five strings keep whatever the constructor set.
    virtual bool init() {
        m_BulletID = 0;
        m_BulletLV = 0;
        m_BulletAttack = 0.0f;
        return true;
    }
};
