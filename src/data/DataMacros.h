// Accessors of the configuration records.
#pragma once

#include "engine.h"

// A string-object field. The record owns one reference to the string it holds: the
// setter stores the pointer without taking a reference (the reader that sets it takes
// one for the record) and gives up the reference to the string it replaces; the
// record's destructor releases the last one.
#define PT_SYNTHESIZE_STRING(varName, funName)                            \
protected:                                                                \
    cc::CCString* varName;                                                \
public:                                                                   \
    virtual cc::CCString* get##funName(void) const { return varName; }    \
    virtual void set##funName(cc::CCString* var) {                        \
        if (varName != var) {                                             \
            CC_SAFE_RELEASE(varName);                                     \
            varName = var;                                                \
        }                                                                 \
    }

// Creates an owned default string for a string field.
inline cc::CCString* ptOwnedString(const char* text) { return new cc::CCString(text); }
