/*
 * Defines the application key and the empty virtual destructor of the reporter interface.
 */
#include "AnalyticsReporter.h"

const char* const AnalyticsReporter::kApplicationKey = "5b1e7c0a93d24f6e8a17c3d9";

AnalyticsReporter::~AnalyticsReporter() {}
