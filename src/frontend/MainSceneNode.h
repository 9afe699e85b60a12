// The pop-up picture of one big level on the map: pressing it enters the level choice.
#pragma once

#include "engine.h"

class MainScene;

class MainSceneNode : public cc::CCNode {
public:
    MainSceneNode();
    ~MainSceneNode() override;
    static MainSceneNode* create(int bigLevelId);

    bool init() override;

    virtual int getBigLevelId() const { return m_bigLevelId; }
    virtual void setBigLevelId(int value) { m_bigLevelId = value; }
    virtual MainScene* getOwner() const { return m_owner; }
    virtual void setOwner(MainScene* value) { m_owner = value; }
    virtual bool isClosing() const { return m_closing; }
    virtual void setClosing(bool value) { m_closing = value; }

    // Fades the picture in while it grows to full size.
    void show();
    // Closes the picture, then removes the node from the map.
    void hide();
    void onPicture(cc::CCObject* sender);
    cc::CCMenuItem* getPicture() const { return m_picture; }

    // The level the picture opens: the furthest opened level when it lies in this big level,
    // else the big level's first little level.
    static int entryLevel(int bigLevelId, int furthestLevelId);

private:
    void onHidden();

    int m_bigLevelId;
    MainScene* m_owner;
    bool m_closing;
    cc::CCMenuItemImage* m_picture;
};
