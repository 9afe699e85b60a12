// The usage-analytics reporter the launch starts. There is no analytics service on the
// desktop: the game runs with NullAnalyticsReporter, and tests put a recording one in its place.
#pragma once

#include <string>

class AnalyticsReporter {
public:
    // The game's application key: 24 lower-case hexadecimal digits.
    static const char* const kApplicationKey;

    virtual ~AnalyticsReporter();

    // Starts reporting for the application key; an empty channel means none.
    virtual void start(const std::string& appKey, const std::string& channel) = 0;
    // Asks for the update prompt with its title and its two button texts.
    virtual void updatePrompt(const std::string& title, const std::string& cancelText,
                              const std::string& confirmText) = 0;
    virtual void onBackground() = 0;
    virtual void onForeground() = 0;
};
