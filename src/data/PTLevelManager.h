// The catalogue of chapters and levels.
#pragma once

#include "engine.h"

class PTBigLevel;

class PTLevelManager : public cc::CCObject {
public:
    static PTLevelManager* sharedPTLevelManager();
    PTLevelManager();
    ~PTLevelManager() override;
    virtual bool init();

    // Reads the chapter outline, then the level outline.
    void loadLevels(const char* bigLevelFile, const char* littleLevelFile);
    // -1 for null, 1 (not added) when a chapter with the same id is present, else 0.
    int addBigLevel(PTBigLevel* bigLevel);
    int getBigLevelCount();
    // The chapter at the position, null outside the list.
    PTBigLevel* getBigLevel(int index);
    PTBigLevel* findBigLevel(int bigLevelId);

private:
    cc::CCArray* m_bigLevels;
};
