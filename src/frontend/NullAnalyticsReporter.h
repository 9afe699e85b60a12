// The desktop reporter: accepts every call and sends nothing anywhere.
#pragma once

#include "AnalyticsReporter.h"

class NullAnalyticsReporter : public AnalyticsReporter {
public:
    void start(const std::string& appKey, const std::string& channel) override;
    void updatePrompt(const std::string& title, const std::string& cancelText,
                      const std::string& confirmText) override;
    void onBackground() override;
    void onForeground() override;
};
