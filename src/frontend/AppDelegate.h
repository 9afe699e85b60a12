// The game's application: the launch sequence and the background and foreground handlers.
#pragma once

#include <string>

#include "engine.h"

class AnalyticsReporter;

class AppDelegate : public cc::CCApplication {
public:
    AppDelegate();
    ~AppDelegate() override;

    // Configures the engine, starts the reporter and the hand-off flush, loads the shared
    // state and runs the first scene: the first intro page until the intro has once been
    // seen to its end, else the login screen.
    bool applicationDidFinishLaunching() override;
    // Stops drawing and the sound; the reporter is told.
    void applicationDidEnterBackground() override;
    // Restarts drawing and the sound; the reporter is told.
    void applicationWillEnterForeground() override;

    // The reporter the launch starts (not owned; null means none). Defaults to a no-op one.
    void setReporter(AnalyticsReporter* reporter) { m_reporter = reporter; }
    AnalyticsReporter* getReporter() const { return m_reporter; }
    // The game-server settings file handed to the net layer at launch (empty: conf/server.ini).
    void setServerConfigPath(const std::string& path) { m_serverConfigPath = path; }
    const std::string& getServerConfigPath() const { return m_serverConfigPath; }

    // The reporter's prompt texts.
    static const char* const kPromptTitle;
    static const char* const kPromptCancel;
    static const char* const kPromptConfirm;

private:
    AnalyticsReporter* m_reporter;
    std::string m_serverConfigPath;
};
