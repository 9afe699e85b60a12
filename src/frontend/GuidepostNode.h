// One little level on the level list: its number and stars, or a lock.
#pragma once

#include "engine.h"

class LittlelevelScene;

class GuidepostNode : public cc::CCNode {
public:
    GuidepostNode();
    ~GuidepostNode() override;
    // Shows the star count GameManager holds (0 locked, 1-3 won, 4 open).
    static GuidepostNode* create(int levelId);

    bool init() override;

    virtual int getLevelId() const { return m_levelId; }
    virtual void setLevelId(int value) { m_levelId = value; }
    virtual LittlelevelScene* getOwner() const { return m_owner; }
    virtual void setOwner(LittlelevelScene* value) { m_owner = value; }

    void onPress(cc::CCObject* sender);

    cc::CCMenuItemImage* getButton() const { return m_button; }
    cc::CCLabelAtlas* getNumberLabel() const { return m_number; }
    // Star sprite 0-2, null when no stars are shown.
    cc::CCSprite* getStar(int index) const { return (index >= 0 && index < 3) ? m_stars[index] : NULL; }

private:
    int m_levelId;
    LittlelevelScene* m_owner;
    cc::CCSprite* m_stars[3];
    cc::CCMenuItemImage* m_button;
    cc::CCLabelAtlas* m_number;
};
