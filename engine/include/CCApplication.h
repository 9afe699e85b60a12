// The application: launch and background/foreground handlers, and the run loop.
#pragma once

#include "CCPlatformMacros.h"

NS_CC_BEGIN

class CCApplication {
public:
    CCApplication();
    virtual ~CCApplication();
    static CCApplication* sharedApplication();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Calls the launch handler once; when it returns true, runs the platform loop
    // (installed by the backend) until the program ends. Returns the exit code.
    int run();

    typedef int (*PlatformLoop)(CCApplication* app);
    static void setPlatformLoop(PlatformLoop loop);

private:
    static CCApplication* s_sharedApplication;
};

NS_CC_END
