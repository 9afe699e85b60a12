// One tower icon of the tower choice: on the strip (chosen false) or in the chosen row.
#pragma once

#include "engine.h"

class ChooseLayer;

class ChooseItem : public cc::CCNode {
public:
    ChooseItem();
    ~ChooseItem() override;
    static ChooseItem* create(int towerId);

    bool init() override;

    virtual int getTowerId() const { return m_towerId; }
    virtual void setTowerId(int value) { m_towerId = value; }
    virtual ChooseLayer* getOwner() const { return m_owner; }
    virtual void setOwner(ChooseLayer* value) { m_owner = value; }
    virtual bool isChosen() const { return m_chosen; }
    virtual void setChosen(bool value) { m_chosen = value; }

    // Enables or disables the icon (a disabled icon shows its grey picture).
    void setUsable(bool usable);
    bool isUsable() const;
    // The small size of a chosen copy.
    void shrink();
    void onPress(cc::CCObject* sender);

    cc::CCMenuItemImage* getButton() const { return m_button; }

private:
    int m_towerId;
    ChooseLayer* m_owner;
    bool m_chosen;
    cc::CCMenuItemImage* m_button;
};
