/*
 * Implements each AnalyticsReporter call with an empty body, so start, prompt updates and
 * background or foreground events do nothing.
 */
#include "NullAnalyticsReporter.h"

void NullAnalyticsReporter::start(const std::string&, const std::string&) {}

void NullAnalyticsReporter::updatePrompt(const std::string&, const std::string&, const std::string&) {}

void NullAnalyticsReporter::onBackground() {}

void NullAnalyticsReporter::onForeground() {}
