/*
 * Implements a map object holding a rectangle, a name, a cell count, a blocked flag and a
 * dictionary of string properties. The name and the dictionary are retained and given back in the
 * destructor. The constructor only zeroes the fields, and init adds a fixed default name, a cell
 * count of one and a new empty dictionary, so the property methods need init to have run.
 */
#include "PTMapTileObject.h"

USING_NS_CC;

PTMapTileObject::PTMapTileObject() : m_name(NULL), m_cellCount(0), m_blocked(false), m_properties(NULL) {}

PTMapTileObject::~PTMapTileObject() {
    CC_SAFE_RELEASE(m_name);
    CC_SAFE_RELEASE(m_properties);
}

CCRect PTMapTileObject::getRect() const { return m_rect; }
void PTMapTileObject::setRect(const CCRect& rect) { m_rect = rect; }
CCString* PTMapTileObject::getName() const { return m_name; }

void PTMapTileObject::setName(CCString* name) {
    if (name == m_name) return;
    // Retaining the new name before releasing the old one keeps it alive if the same object comes
    // back; a null name clears the field.
    CC_SAFE_RETAIN(name);
    CC_SAFE_RELEASE(m_name);
    m_name = name;
}

int PTMapTileObject::getCellCount() const { return m_cellCount; }
void PTMapTileObject::setCellCount(int count) { m_cellCount = count; }
bool PTMapTileObject::isBlocked() const { return m_blocked; }
void PTMapTileObject::setBlocked(bool blocked) { m_blocked = blocked; }

bool PTMapTileObject::init() {
    m_rect = CCRectMake(0, 0, 0, 0);
    setName(CCString::create("ddd"));
    m_cellCount = 1;
    m_blocked = false;
    // Made with new rather than create, so it holds the one reference the destructor releases.
    m_properties = new CCDictionary();
    return true;
}

CCString* PTMapTileObject::getProperty(const std::string& key) {
    // The dynamic_cast makes a value that is not a string count as missing too.
    CCString* value = dynamic_cast<CCString*>(m_properties->objectForKey(key));
    return value ? value : CCString::create("");
}

void PTMapTileObject::setProperty(CCString* value, const std::string& key) { m_properties->setObject(value, key); }

int PTMapTileObject::getPropertyCount() { return (int)m_properties->count(); }
