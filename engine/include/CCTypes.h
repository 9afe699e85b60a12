// Colours and small value types shared by nodes and drawing.
#pragma once

#include "CCPlatformMacros.h"

NS_CC_BEGIN

typedef unsigned char GLubyte;

// One byte per channel, so each of r, g and b ranges 0..255.
struct ccColor3B {
    GLubyte r, g, b;
};
inline ccColor3B ccc3(GLubyte r, GLubyte g, GLubyte b) {
    ccColor3B c = {r, g, b};
    return c;
}
// Compares the three channels one by one; ccColor4B has no such helper here.
inline bool ccc3BEqual(const ccColor3B& a, const ccColor3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

struct ccColor4B {
    GLubyte r, g, b, a;
};
inline ccColor4B ccc4(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
    ccColor4B c = {r, g, b, a};
    return c;
}

// Declared extern so every file shares one definition of each colour.
extern const ccColor3B ccWHITE;
extern const ccColor3B ccBLACK;
extern const ccColor3B ccRED;
extern const ccColor3B ccGREEN;
extern const ccColor3B ccBLUE;
extern const ccColor3B ccYELLOW;

NS_CC_END
