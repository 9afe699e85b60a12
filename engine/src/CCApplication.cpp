/*
 * Holds the one current application, set by its constructor and cleared by its destructor. run
 * launches the application, then hands control to the installed platform loop.
 */
#include "CCApplication.h"

#include "CCCommon.h"

NS_CC_BEGIN

CCApplication* CCApplication::s_sharedApplication = NULL;

namespace {
CCApplication::PlatformLoop s_loop = NULL;
}

CCApplication::CCApplication() { s_sharedApplication = this; }

CCApplication::~CCApplication() {
    if (s_sharedApplication == this) s_sharedApplication = NULL;
}

CCApplication* CCApplication::sharedApplication() { return s_sharedApplication; }

void CCApplication::setPlatformLoop(PlatformLoop loop) { s_loop = loop; }

int CCApplication::run() {
    // Returns 0 when launching fails, 1 when no loop is set, and otherwise the loop's result.
    if (!applicationDidFinishLaunching()) return 0;
    if (!s_loop) {
        CCLog("CCApplication::run: no platform loop installed");
        return 1;
    }
    return s_loop(this);
}

NS_CC_END
