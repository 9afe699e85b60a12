// One grid cell, path cell or area of a battle map.
#pragma once

#include "engine.h"

class PTMapTileObject : public cc::CCObject {
public:
    PTMapTileObject();
    ~PTMapTileObject() override;
    CREATE_FUNC(PTMapTileObject);

    virtual cc::CCRect getRect() const;
    virtual void setRect(const cc::CCRect& rect);
    virtual cc::CCString* getName() const;
    virtual void setName(cc::CCString* name);
    virtual int getCellCount() const;
    virtual void setCellCount(int count);
    virtual bool isBlocked() const;
    virtual void setBlocked(bool blocked);
    virtual bool init();

    // The value under the key; an empty string when there is none.
    cc::CCString* getProperty(const std::string& key);
    void setProperty(cc::CCString* value, const std::string& key);
    int getPropertyCount();

private:
    cc::CCRect m_rect;
    cc::CCString* m_name;
    int m_cellCount;
    bool m_blocked;
    cc::CCDictionary* m_properties;
};
