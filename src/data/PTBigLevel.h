// One chapter: its outline and its levels in file order.
#pragma once

#include "DataMacros.h"

class PTLittleLevel;

class PTBigLevel : public cc::CCObject {
public:
    PTBigLevel();
    ~PTBigLevel() override;
    CREATE_FUNC(PTBigLevel);

    CC_SYNTHESIZE(int, m_BigLevelID, BigLevelID);
    PT_SYNTHESIZE_STRING(m_BigLevelName, BigLevelName);
    PT_SYNTHESIZE_STRING(m_BigLevelPicName, BigLevelPicName);

public:
    virtual bool init();

    // -1 for null, 1 (not added) when a level with the same id is present, else 0.
    int addLittleLevel(PTLittleLevel* level);
    int getLittleLevelCount();
    PTLittleLevel* getLittleLevel(int index);
    PTLittleLevel* findLittleLevel(int levelId);

private:
    cc::CCArray* m_littleLevels;
};
